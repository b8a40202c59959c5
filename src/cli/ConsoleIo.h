// What the command-line companion reads and writes: standard streams, files named on the command
// line ("-" for standard input or output), and the prompts of the core turned into lines.
#pragma once

#include "base/Prompts.h"
#include "platform/RunFolder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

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

// A command that opens or saves works in a folder of its run's own in the system's temporary
// folder ("<prefix>…"); making one removes first those of runs that were killed.
inline constexpr char16_t kRunFolderPrefix[] = u"zentri-deviza-cli-";

// The whole input file, or standard input for "-" (of standard input no more than limit + 1 bytes
// when a limit is given, so the caller can refuse what is too large without holding all of it).
// Throws Error with the editor's open message.
QByteArray ReadInput(const QString& path, qint64 limit = -1);

// A package named on the command line as a file the core opens by its path: the path itself, or
// for "-" standard input copied into a file "standard-input.zrk" in a run folder of its own,
// removed with it. Throws Error with the reason when standard input cannot be copied.
class InputPackage
{
public:
    explicit InputPackage(const QString& argument);

    const QString& Path() const { return m_path; }
    // The text with the copy's path put back as the user named it ("standard input").
    QString AsNamed(QString text) const;

private:
    std::unique_ptr<RunFolder> m_folder; // for "-" only
    QString m_path;
};

// Writes the bytes to standard output for "-", else to what stands at the path: a regular file
// (or none) is replaced in one step, so a failed write leaves the old file and nothing beside
// it; a FIFO, a terminal or a device is written into as it is. Throws Error with the system's
// reason ("Cannot write to standard output. <reason>" for "-").
void WriteOutput(const QString& path, const QByteArray& bytes);
// The same with the bytes given in pieces, written one after the other as one file.
void WriteOutput(const QString& path, const QList<QByteArray>& pieces);

// The core's messages become lines on standard error; a command judges how it went by the
// outcome the core gives, never by what was said on the way. A file-failure question is
// answered Abort, as nobody is there to answer it, and the questions that guard the user's work
// get the answer that keeps it (the commands never ask them).
//
// Each message names the file it is about (the package opened, the JSON text imported): its first
// line starts with "<file>: ", and a copy of standard input is named as standard input.
class ConsolePrompts final : public Prompts
{
public:
    // file: what the user named; opened: the path the core opened it by, when another.
    explicit ConsolePrompts(QString file = QString(), QString opened = QString())
        : m_file(std::move(file)), m_opened(std::move(opened))
    {}
    void ShowMessage(const QString& text, const QString& details = QString()) override;
    void ShowError(const QString& message, const QString& details = QString()) override;
    void ShowSaved(const QString& text, const QString& packagePath) override;
    FileFailureAnswer AskFileFailure(const QString& text) override;
    bool AskReplacePackage(const QString& text, const QString& details) override;
    SaveChangesAnswer AskSaveChanges(const QString& text, const QString& details) override;

private:
    void Tell(const QString& text, const QString& details) const;

    QString m_file;
    QString m_opened;
};

} // namespace zentri::cli
