// export and import: a package to its JSON form and back, through the editor's own open and save.
#include "CliCommands.h"
#include "ConsoleIo.h"
#include "base/Error.h"
#include "base/LeftToRunEnd.h"
#include "package/PackageOpen.h"
#include "package/PackageOutcome.h"
#include "package/PackageSave.h"
#include "package/PluginDescriptor.h"
#include "platform/HeapReuse.h"
#include "platform/RunFolder.h"

#include <QDir>
#include <utility>

using namespace Qt::StringLiterals;

namespace zentri::cli {

namespace {

// Qt's help names the program by its path; the usage line names the program and the command.
QString CommandHelp(const QCommandLineParser& parser, const QString& command)
{
    QString help = parser.helpText();
    const qsizetype start = help.indexOf(u"Usage: "_s);
    const qsizetype end = help.indexOf(u" [options]"_s);
    if (start == 0 && end > start)
        help.replace(7, end - 7, u"zentri-deviza-cli "_s + command);
    return help;
}

// Whether the run has its folder; when not, tells `failure` and the system's reason through the
// prompts, which name the file the command was given.
bool HasFolder(const RunFolder& folder, const QString& failure, ConsolePrompts& prompts)
{
    if (!folder.IsValid())
        prompts.ShowError(failure + u' ' + folder.FailureReason());
    return folder.IsValid();
}

// From this size of JSON text on, import sets its memory aside in large pages: below it, the
// first touch of a large page costs more than the small pages it spares.
constexpr qsizetype kLargeJsonText = 1 << 20;

// The descriptor holds the title and the description on one line each: what the save took out of
// them is said, as the JSON text is not what the package now holds.
void WarnOfLineBreaks(const QString& json, const PluginHeader& header)
{
    const std::pair<QString, QString> lines[] = {{u"title"_s, header.title}, {u"description"_s, header.description}};
    for (const auto& [key, value] : lines) {
        if (!KeptByDescriptor(value))
            WriteErr(u"%1: warning: field \"%2\": line breaks removed, the package holds it on one line."_s.arg(
                InputName(json), key));
    }
}

} // namespace

std::optional<int> ParseCommand(QCommandLineParser& parser, const QStringList& words, qsizetype positionals)
{
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"Show this help."_s);
    parser.addOption(help);
    const QString& command = words.first();
    if (!parser.parse(words)) {
        WriteErr(command + u": "_s + parser.errorText());
        WriteUsage(CommandHelp(parser, command).trimmed());
        return kExitUnusable;
    }
    if (parser.isSet(help)) {
        WriteOut(CommandHelp(parser, command));
        return kExitOk;
    }
    if (positionals >= 0 ? parser.positionalArguments().size() != positionals
                         : parser.positionalArguments().isEmpty()) {
        WriteErr(u"%1: wrong number of arguments."_s.arg(command));
        WriteUsage(CommandHelp(parser, command).trimmed());
        return kExitUnusable;
    }
    return std::nullopt;
}

std::optional<PluginJson> OpenPlugin(const QString& packagePath, ConsolePrompts& prompts)
{
    // The package's bytes are freed before the output is made, which then takes their place.
    KeepFreedMemoryForTheRun();
    // The package is read in memory, with nothing written; the run has its folder all the same,
    // as every run that opens or saves does, and making it takes away those of killed runs.
    const RunFolder run(QDir::tempPath(), QString::fromUtf16(kRunFolderPrefix));
    if (!HasFolder(run, u"Пакет не открыт: не удалось создать рабочую папку."_s, prompts))
        return std::nullopt;
    PluginJson plugin;
    TweakList entries;
    // What the open says on the way (a UID that does not agree) is printed as a warning, as the
    // window shows it; the command goes on as the window does, with a plugin the open took in.
    const OpenOutcome outcome = OpenPackageInMemory(
        packagePath, plugin.header, entries, false, [] {}, prompts);
    switch (outcome.kind) {
    case OpenOutcome::Kind::Opened: plugin.entries = entries.Entries(); return plugin;
    case OpenOutcome::Kind::Refused: ShowRefusal(outcome.refusal, prompts); return std::nullopt;
    case OpenOutcome::Kind::Cancelled: break; // nobody is there to cancel
    }
    return std::nullopt;
}

int RunExport(const QStringList& words)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Writes a plugin package as JSON: the header's four texts and every "
                                     u"tweak entry's fields, as the editor holds them."_s);
    parser.addPositionalArgument(u"PACKAGE"_s, u"The .zrk package (\"-\": standard input)."_s);
    const QCommandLineOption output({u"o"_s, u"output"_s}, u"Write to FILE (\"-\": standard output, the default)."_s,
                                    u"FILE"_s, u"-"_s);
    parser.addOption(output);
    if (const auto exit = ParseCommand(parser, words, 1))
        return *exit;
    const QString package = parser.positionalArguments().first();
    const InputPackage input(package);
    ConsolePrompts prompts(package, input.Path());
    std::optional<PluginJson> plugin = OpenPlugin(input.Path(), prompts);
    if (!plugin)
        return kExitFailed;
    WriteOutput(parser.value(output), PluginToJson(plugin->header, plugin->entries));
    LeaveToRunEnd(plugin->entries);
    return kExitOk;
}

int RunImport(const QStringList& words)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Builds a plugin package from its JSON form, as the editor saves it."_s);
    parser.addPositionalArgument(u"JSON"_s, u"The JSON form (\"-\": standard input)."_s);
    const QCommandLineOption output({u"o"_s, u"output"_s}, u"The package to write (\"-\": standard output)."_s,
                                    u"PACKAGE"_s);
    parser.addOption(output);
    if (const auto exit = ParseCommand(parser, words, 1))
        return *exit;
    if (!parser.isSet(output)) {
        WriteErr(u"import: the package to write is missing: -o PACKAGE."_s);
        return kExitUnusable;
    }
    const QString json = parser.positionalArguments().first();
    // The JSON text is freed once read, and the repository file the save makes then takes its place.
    KeepFreedMemoryForTheRun();
    QByteArray text = ReadInput(json);
    // Making the package of a large plugin fills fresh memory a few times the size of its JSON
    // text (its entries, then the repository file), which takes far fewer faults in large pages.
    if (text.size() >= kLargeJsonText)
        SetAsideHeapInLargePages(4 * static_cast<std::size_t>(text.size()));
    PluginJson plugin;
    try {
        plugin = PluginFromJson(std::exchange(text, QByteArray()));
    } catch (const Error& error) {
        throw Error(InputName(json) + u": "_s + error.Message(), error.Details());
    }
    // A number that does not convert is told by its tweak and field before anything else the
    // import has to say. The package converts every number again as it is made, and is made only
    // when they all convert: so they are checked on their own only when the import goes no further.
    const auto checkNumbers = [&] {
        try {
            CheckPluginNumbers(plugin);
        } catch (const Error& error) {
            throw Error(InputName(json) + u": "_s + error.Message(), error.Details());
        }
    };
    if (plugin.entries.isEmpty()) {
        checkNumbers();
        WriteErr(InputName(json) + u": Создайте репы!"_s);
        return kExitFailed;
    }
    // The run has its folder, as every run that saves: making it takes away the folders of killed
    // runs, and a temporary folder where none can be made fails the import as it fails the others.
    ConsolePrompts prompts(json);
    const RunFolder runFolder(QDir::tempPath(), QString::fromUtf16(kRunFolderPrefix));
    if (!runFolder.IsValid()) {
        checkNumbers();
        HasFolder(runFolder, u"Плагин не сохранён: не удалось создать рабочую папку."_s, prompts);
        return kExitFailed;
    }
    // The package the editor's save writes, made in memory and written once to the output, so
    // that what cannot be written is told of the output the user named.
    const QString target = parser.value(output);
    QList<QByteArray> package;
    const SaveOutcome outcome =
        PackPlugin(plugin.header, plugin.entries, target == u"-"_s ? u"standard output"_s : target, package);
    if (outcome.kind != SaveOutcome::Kind::Written)
        checkNumbers();
    switch (outcome.kind) {
    case SaveOutcome::Kind::Written: break;
    case SaveOutcome::Kind::Refused: ShowRefusal(outcome.refusal, prompts); return kExitFailed;
    // Neither comes from a plugin with entries; nothing is written.
    case SaveOutcome::Kind::NothingToSave:
    case SaveOutcome::Kind::Declined: return kExitFailed;
    }
    WarnOfLineBreaks(json, plugin.header);
    WriteOutput(target, package);
    return kExitOk;
}

} // namespace zentri::cli
