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

// The program's name, which starts every line it writes to standard error.
inline constexpr char16_t kProgramName[] = u"zentri-deviza-cli";

// Standard output, every byte of it written or Error with the system's reason (a full disk, a
// closed pipe): a pipeline never takes a cut output for a whole one.
void WriteOut(const QByteArray& bytes);
void WriteOut(const QString& text);
// A message on standard error: each of its lines starts with "zentri-deviza-cli: ", "\n" added.
void WriteErr(const QString& text);
// The usage text on standard error as it is, after a message that says what was wrong.
void WriteUsage(const QString& text);
// Closes standard output at the end of a run and gives the system's reason when what was written
// to it did not all arrive; an empty text when it did (or when the run had no standard output).
QString CloseStandardOutput();

// How a message names an input file: its path, or "standard input" for "-".
QString InputName(const QString& path);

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
//
// Each message names the file it is about (the package opened, the JSON text imported): its first
// line starts with "<file>: ".
class ConsolePrompts final : public Prompts
{
public:
    explicit ConsolePrompts(QString file = QString()) : m_file(std::move(file)) {}
    void ShowMessage(const QString& text, const QString& details = QString()) override;
    void ShowError(const QString& message, const QString& details = QString()) override;
    void ShowSaved(const QString& text, const QString& packagePath) override;
    FileFailureAnswer AskFileFailure(const QString& text) override;
    bool AskReplacePackage(const QString& text, const QString& details) override;
    SaveChangesAnswer AskSaveChanges(const QString& text, const QString& details) override;

private:
    void Tell(const QString& text, const QString& details) const;

    QString m_file;
};

} // namespace zentri::cli
