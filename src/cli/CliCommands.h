// The commands of the command-line companion, each with its own options and --help. Each gets
// the words after the program's name, its own name first, and gives the exit status.
#pragma once

#include "package/PluginJson.h"

#include <QCommandLineParser>
#include <QStringList>
#include <optional>

namespace zentri::cli {

class ConsolePrompts;

int RunCheck(const QStringList& words);
int RunExport(const QStringList& words);
int RunImport(const QStringList& words);
int RunSource(const QStringList& words);
int RunDump(const QStringList& words);
int RunCompile(const QStringList& words);

// Parses a command's words with its options. Prints the help to standard output (exit status
// 0) or the mistake and the usage to standard error (exit status 2) and gives that status;
// nothing when the command goes on.
std::optional<int> ParseCommand(QCommandLineParser& parser, const QStringList& words, qsizetype positionals);

// The plugin of a package as the editor opens it (in replace mode, its files extracted into
// memory, in a run with a folder of its own); nothing, after the editor's message on standard
// error, when it does not open or the run has no folder.
std::optional<PluginJson> OpenPlugin(const QString& packagePath, ConsolePrompts& prompts);

} // namespace zentri::cli
