// Sets or unsets an environment variable for one test and puts the old value back.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace zentri::test {

class ScopedVariable
{
public:
    ScopedVariable(const char* name, const QByteArray& value) : ScopedVariable(name, std::optional(value)) {}
    // std::nullopt unsets the variable for the scope.
    ScopedVariable(const char* name, const std::optional<QByteArray>& value)
        : m_name(name), m_old(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedVariable()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    QByteArray m_old;
    bool m_wasSet;
};

// A variable's value as a test table writes it: "(unset)" for no variable at all, otherwise the
// text with "<tmp>" standing for the test's folder.
inline std::optional<QByteArray> TableValue(QString text, const QString& tmp = QString())
{
    if (text == QStringLiteral("(unset)"))
        return std::nullopt;
    return QFile::encodeName(text.replace(QStringLiteral("<tmp>"), tmp));
}

} // namespace zentri::test
