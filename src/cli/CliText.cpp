// source and dump: the text repository source of a package, and of any repository file.
#include "CliCommands.h"
#include "ConsoleIo.h"
#include "base/Error.h"
#include "base/LeftToRunEnd.h"
#include "repository/RepositorySource.h"
#include "repository/RepositoryText.h"

using namespace Qt::StringLiterals;

namespace zentri::cli {

int RunSource(const QStringList& words)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Prints the text repository source of a plugin package, as the "
                                     u"editor's source window shows it."_s);
    parser.addPositionalArgument(u"PACKAGE"_s, u"The .zrk package (\"-\": standard input)."_s);
    // The command takes exactly one package.
    if (const auto exit = ParseCommand(parser, words, 1))
        return *exit;
    const QString package = parser.positionalArguments().first();
    const InputPackage input(package);
    ConsolePrompts prompts(package, input.Path());
    std::optional<PluginJson> plugin = OpenPlugin(input.Path(), prompts);
    // OpenPlugin has already told on standard error why the package did not open.
    if (!plugin)
        return kExitFailed;
    const QByteArray text = RepositorySourceUtf8(plugin->entries);
    // A plugin whose source comes out empty prints nothing and still exits with kExitOk.
    if (!text.isEmpty())
        WriteOutput(u"-"_s, text);
    LeaveToRunEnd(plugin->entries);
    return kExitOk;
}

int RunDump(const QStringList& words)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Prints binary Central Repository files (versions 0 to 3) as text repository sources; several "
        u"files each after a line \"==> FILE <==\". A file that cannot be read is told on standard error, "
        u"the others are printed, and the exit status is 1."_s);
    parser.addPositionalArgument(u"FILE..."_s, u"The .cre files (\"-\": standard input)."_s);
    // A count of -1 asks for at least one file, with no upper bound.
    if (const auto exit = ParseCommand(parser, words, -1))
        return *exit;
    const QStringList files = parser.positionalArguments();
    int status = kExitOk;
    bool first = true;
    for (const QString& file : files) {
        // The file is decoded whole before its first piece is written: a damaged one prints nothing.
        bool started = false;
        const RepositoryTextSink write = [&](QByteArrayView piece) {
            // The header goes out only when there are several files, just before a file's first
            // piece; it begins with a blank line unless no file has printed yet, so after "a"
            // succeeds and "bad" fails, "c" still gets "\n==> c <==".
            const bool header = !started && files.size() > 1;
            started = true;
            if (header)
                WriteOut(((first ? QString() : u"\n"_s) + u"==> %1 <==\n"_s.arg(InputName(file))).toUtf8());
            WriteOut(QByteArray::fromRawData(piece.data(), piece.size()));
        };
        try {
            if (file == u"-"_s)
                DumpRepositoryBytes(ReadInput(file, kMaxDumpedFileBytes), InputName(file), write);
            else
                DumpRepositoryFile(file, write);
        } catch (const Error& error) {
            // Once a piece has gone out, an error can only come from writing, so it ends the run
            // instead of being told as one file's failure.
            if (started) // the output itself failed
                throw;
            WriteErr(ErrorDisplayText(error.Message()));
            if (!error.Details().isEmpty())
                WriteErr(error.Details());
            // The status stays failed for the rest of the run while the remaining files are still
            // printed.
            status = kExitFailed;
            continue;
        }
        first = false;
    }
    return status;
}

} // namespace zentri::cli
