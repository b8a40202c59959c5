// Standard streams, whole input and output files, and the prompts of the command line.
#include "ConsoleIo.h"

#include "base/ElidedText.h"
#include "base/Error.h"
#include "platform/OutputFile.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace zentri::cli {

void WriteOut(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void WriteOut(const QString& text)
{
    WriteOut(text.toUtf8());
}

// Every message goes out with the user's text in it cut to a readable length.
void WriteErr(const QString& text)
{
    const QByteArray line = ElidedMessage(text).toUtf8() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

QByteArray ReadInput(const QString& path)
{
    QFile file;
    if (path == u"-"_s) {
        if (!file.open(stdin, QIODevice::ReadOnly))
            throw CannotOpenFileError(u"-"_s, file.errorString());
        return file.readAll();
    }
    QString reason;
    if (!OpenRegularFile(file, path, &reason))
        throw CannotOpenFileError(path, reason);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw CannotOpenFileError(path, file.errorString());
    return bytes;
}

void WriteOutput(const QString& path, const QByteArray& bytes)
{
    // Standard output is the program's own descriptor, written after whatever is still buffered.
    const bool standard = path == u"-"_s;
    if (standard)
        std::fflush(stdout);
    if (const int error = WriteOutputFile(standard ? u"/dev/stdout"_s : path, bytes))
        throw CannotCreateFileError(path, qt_error_string(error));
}

void ConsolePrompts::ShowMessage(const QString& text, const QString& details)
{
    WriteErr(text);
    if (!details.isEmpty())
        WriteErr(details);
}

void ConsolePrompts::ShowError(const QString& message, const QString& details)
{
    WriteErr(ErrorDisplayText(message));
    if (!details.isEmpty())
        WriteErr(details);
}

// The saved package is the command's own business (it moves it into place): only the text counts.
void ConsolePrompts::ShowSaved(const QString& text, const QString&)
{
    ShowMessage(text);
}

FileFailureAnswer ConsolePrompts::AskFileFailure(const QString& text)
{
    WriteErr(text);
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
