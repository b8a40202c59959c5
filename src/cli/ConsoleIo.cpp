// Standard streams, whole input and output files, and the prompts of the command line.
#include "ConsoleIo.h"

#include "base/ElidedText.h"
#include "base/Error.h"
#include "platform/OutputFile.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace zentri::cli {

void WriteOut(const QByteArray& bytes)
{
    WriteOutput(u"-"_s, bytes);
}

void WriteOut(const QString& text)
{
    WriteOut(text.toUtf8());
}

namespace {

void WriteStandardError(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

// Every message goes out with the user's text in it cut to a readable length, each line
// prefixed so that it stands on its own among a pipeline's other messages.
void WriteErr(const QString& text)
{
    const QString prefix = QString::fromUtf16(kProgramName) + u": "_s;
    QString lines;
    for (const QString& line : ElidedMessage(text).split(u'\n'))
        lines += prefix + line + u'\n';
    WriteStandardError(lines.toUtf8());
}

void WriteUsage(const QString& text)
{
    WriteStandardError(text.toUtf8() + '\n');
}

QString CloseStandardOutput()
{
    // Everything went out through the descriptor itself; what the system still holds back (a
    // delayed write of a network file system) shows when it is closed. A standard output the
    // run was started without is no failure of the run.
    if (std::fclose(stdout) != 0 && errno != EBADF)
        return qt_error_string(errno);
    return QString();
}

QString InputName(const QString& path)
{
    return path == u"-"_s ? u"standard input"_s : path;
}

QByteArray ReadInput(const QString& path, qint64 limit)
{
    QFile file;
    if (path == u"-"_s) {
        if (!file.open(stdin, QIODevice::ReadOnly))
            throw CannotOpenFileError(InputName(path), file.errorString());
        if (limit < 0) {
            QByteArray bytes = file.readAll();
            if (file.error() != QFileDevice::NoError)
                throw CannotOpenFileError(InputName(path), file.errorString());
            return bytes;
        }
        // Read a piece at a time: a read for the whole limit would reserve all of it at once.
        QByteArray bytes;
        while (bytes.size() <= limit) {
            const QByteArray piece = file.read(std::min<qint64>(limit + 1 - bytes.size(), 1 << 20));
            if (file.error() != QFileDevice::NoError)
                throw CannotOpenFileError(InputName(path), file.errorString());
            if (piece.isEmpty())
                break;
            bytes += piece;
        }
        return bytes;
    }
    QString reason;
    if (!OpenRegularFile(file, path, &reason))
        throw CannotOpenFileError(path, reason);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw CannotOpenFileError(path, file.errorString());
    return bytes;
}

InputPackage::InputPackage(const QString& argument) : m_path(argument)
{
    if (argument != u"-"_s)
        return;
    m_folder = std::make_unique<RunFolder>(QDir::tempPath(), QString::fromUtf16(kRunFolderPrefix));
    if (!m_folder->IsValid())
        throw CannotOpenFileError(InputName(argument), m_folder->FailureReason());
    m_path = m_folder->Path() + u"/standard-input.zrk"_s;
    // Copied a piece at a time: a package may be larger than is worth holding in memory.
    QFile in;
    QFile out(m_path);
    if (!in.open(stdin, QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        throw CannotOpenFileError(InputName(argument), in.isOpen() ? out.errorString() : in.errorString());
    for (;;) {
        const QByteArray piece = in.read(1 << 20);
        if (in.error() != QFileDevice::NoError)
            throw CannotOpenFileError(InputName(argument), in.errorString());
        if (piece.isEmpty())
            break;
        if (out.write(piece) != piece.size())
            throw CannotOpenFileError(InputName(argument), out.errorString());
    }
    if (!out.flush())
        throw CannotOpenFileError(InputName(argument), out.errorString());
}

QString InputPackage::AsNamed(QString text) const
{
    if (m_folder)
        text.replace(m_path, InputName(u"-"_s));
    return text;
}

void WriteOutput(const QString& path, const QByteArray& bytes)
{
    WriteOutput(path, QList<QByteArray>{bytes});
}

void WriteOutput(const QString& path, const QList<QByteArray>& pieces)
{
    // Standard output is the program's own descriptor, written after whatever is still buffered.
    const bool standard = path == u"-"_s;
    if (standard)
        std::fflush(stdout);
    if (const int error = WriteOutputFile(standard ? u"/dev/stdout"_s : path, pieces)) {
        if (standard)
            throw Error(u"Cannot write to standard output. %1"_s.arg(qt_error_string(error)));
        throw CannotCreateFileError(path, qt_error_string(error));
    }
}

void ConsolePrompts::Tell(const QString& text, const QString& details) const
{
    // The copy of standard input is named as the user named it.
    const auto named = [this](QString line) {
        return m_opened.isEmpty() ? line : line.replace(m_opened, InputName(m_file));
    };
    WriteErr(named(m_file.isEmpty() ? text : InputName(m_file) + u": "_s + text));
    if (!details.isEmpty())
        WriteErr(named(details));
}

void ConsolePrompts::ShowMessage(const QString& text, const QString& details)
{
    Tell(text, details);
}

void ConsolePrompts::ShowError(const QString& message, const QString& details)
{
    Tell(ErrorDisplayText(message), details);
}

// The saved package is the command's own business (it moves it into place): only the text counts.
void ConsolePrompts::ShowSaved(const QString& text, const QString&)
{
    ShowMessage(text);
}

FileFailureAnswer ConsolePrompts::AskFileFailure(const QString& text)
{
    Tell(text, QString());
    return FileFailureAnswer::Abort;
}

bool ConsolePrompts::AskReplacePackage(const QString& text, const QString& details)
{
    ShowMessage(text, details);
    return false;
}

SaveChangesAnswer ConsolePrompts::AskSaveChanges(const QString& text, const QString& details)
{
    ShowMessage(text, details);
    return SaveChangesAnswer::Cancel;
}

} // namespace zentri::cli
