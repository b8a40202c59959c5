// source and dump: the text repository source of a package, and of any repository file.
#include "CliCommands.h"
#include "ConsoleIo.h"
#include "repository/RepositorySource.h"
#include "repository/RepositoryText.h"

using namespace Qt::StringLiterals;

namespace zentri::cli {

int RunSource(const QStringList& words)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Prints the text repository source of a plugin package, as the "
                                     u"editor's source window shows it."_s);
    parser.addPositionalArgument(u"PACKAGE"_s, u"The .zrk package."_s);
    if (const auto exit = ParseCommand(parser, words, 1))
        return *exit;
    const QString package = parser.positionalArguments().first();
    ConsolePrompts prompts(package);
    const std::optional<PluginJson> plugin = OpenPlugin(package, prompts);
    if (!plugin)
        return kExitFailed;
    QStringList lines;
    RenderRepositorySource(plugin->entries, lines);
    if (!lines.isEmpty())
        WriteOutput(u"-"_s, (lines.join(u'\n') + u'\n').toUtf8());
    return kExitOk;
}

int RunDump(const QStringList& words)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Prints any binary Central Repository file (versions 0 to 3) as a "
                                     u"text repository source."_s);
    parser.addPositionalArgument(u"FILE"_s, u"The .cre file."_s);
    if (const auto exit = ParseCommand(parser, words, 1))
        return *exit;
    QString text = DumpRepositoryFile(parser.positionalArguments().first());
    if (!text.endsWith(u'\n'))
        text += u'\n';
    WriteOutput(u"-"_s, text.toUtf8());
    return kExitOk;
}

} // namespace zentri::cli
