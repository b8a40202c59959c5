// What the command-line companion reads and writes: standard streams, files named on the command
// line ("-" for standard input or output), and the prompts of the core turned into lines.
#pragma once

#include "base/Prompts.h"

#include <QByteArray>
#include <QString>

namespace zentri::cli {

// Exit statuses: done; findings (check) or a failure; the command line or an input unusable.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUnusable = 2;

void WriteOut(const QByteArray& bytes);
void WriteOut(const QString& text);
void WriteErr(const QString& text); // one line, "\n" added

// The whole input file, or standard input for "-". Throws Error with the editor's open message.
QByteArray ReadInput(const QString& path);
// Writes the bytes to standard output for "-", else to what stands at the path: a regular file
// (or none) is replaced in one step, so a failed write leaves the old file and nothing beside
// it; a FIFO, a terminal or a device is written into as it is. Throws Error with the system's
// reason.
void WriteOutput(const QString& path, const QByteArray& bytes);

// The core's messages become lines on standard error; a command judges how it went by the
// outcome the core gives, never by what was said on the way. A file-failure question is
// answered Abort, as nobody is there to answer it, and the questions that guard the user's work
// get the answer that keeps it (the commands never ask them).
class ConsolePrompts final : public Prompts
{
public:
    void ShowMessage(const QString& text, const QString& details = QString()) override;
    void ShowError(const QString& message, const QString& details = QString()) override;
    void ShowSaved(const QString& text, const QString& packagePath) override;
    FileFailureAnswer AskFileFailure(const QString& text) override;
    bool AskReplacePackage(const QString& text, const QString& details) override;
    SaveChangesAnswer AskSaveChanges(const QString& text, const QString& details) override;
};

} // namespace zentri::cli
