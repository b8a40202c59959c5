// The one exception type of the program: an unexpected failure carrying the text the user sees.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace zentri {

class Error : public std::exception
{
public:
    explicit Error(QString message, QString details = QString())
        : m_message(std::move(message)), m_details(std::move(details)), m_utf8(m_message.toUtf8())
    {}

    const QString& Message() const noexcept { return m_message; }
    // What the box shows under the message: which file, which step, the system's reason.
    const QString& Details() const noexcept { return m_details; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QString m_details;
    QByteArray m_utf8;
};

// The text of the general error box: the message, with a full stop added when its last
// character sorts after "." (so "…value" gets one; "…!", "…)" and "…''" do not).
QString ErrorDisplayText(const QString& message);

// "Cannot open file "<path>". <reason>": a file that cannot be opened or read.
Error CannotOpenFileError(const QString& path, const QString& reason);

// "Cannot create file "<path>". <reason>": a file that cannot be created or written.
Error CannotCreateFileError(const QString& path, const QString& reason);

// "List index out of bounds (%d)": the error of a list read or changed at an index it does not have.
Error ListIndexError(qsizetype index);

} // namespace zentri
