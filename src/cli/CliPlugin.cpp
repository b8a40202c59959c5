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
#include "platform/OutputFile.h"
#include "platform/RunFolder.h"
#include "platform/TemporaryFile.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFileInfo>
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

// The prompts of a save that is tried once without a word: nothing is shown, a file failure ends
// the save, and whether the save had anything to say is kept.
class QuietPrompts final : public Prompts
{
public:
    bool Told() const { return m_told; }

    void ShowMessage(const QString&, const QString&) override { m_told = true; }
    void ShowError(const QString&, const QString&) override { m_told = true; }
    void ShowSaved(const QString&, const QString&) override { m_told = true; }
    FileFailureAnswer AskFileFailure(const QString&) override
    {
        m_told = true;
        return FileFailureAnswer::Abort;
    }
    bool AskReplacePackage(const QString&, const QString&) override
    {
        m_told = true;
        return false;
    }
    SaveChangesAnswer AskSaveChanges(const QString&, const QString&) override
    {
        m_told = true;
        return SaveChangesAnswer::Cancel;
    }

private:
    bool m_told = false;
};

// The editor's save with its package packed straight beside the output, when that is a regular
// file or nothing yet, and put in the output's place as WriteOutput puts a file: the package's
// bytes are written once, where they stay. True when the package is there. False, having said
// nothing and leaving the output as it was, when this way fails anywhere (a refusal of the save,
// a folder where nothing can be made, a disk that is full): the save's usual way in the run's own
// folder then says what is wrong, as it always has.
bool SaveBesideOutput(const QString& pluginsFolder, const PluginJson& plugin, const TweakList& entries,
                      const QString& output)
{
    const QString target = output == u"-"_s ? QString() : ReplacedOutputFile(output);
    if (target.isEmpty())
        return false;
    const QString folder = QFileInfo(target).absolutePath();
    PackagePlacement placement{folder + u'/', target, [&](const QString& partPath, int partHandle) {
                                   // As every write of an output file there, it takes away what
                                   // writes that were killed left; the part itself is still held.
                                   RemoveEndedTemporaryFiles(folder);
                                   if (const int error = PutInPlace(partHandle, QFile::encodeName(partPath), target))
                                       throw CannotCreateFileError(output, qt_error_string(error));
                               }};
    QuietPrompts quiet;
    try {
        const SaveOutcome outcome =
            SavePackage(pluginsFolder, plugin.header, entries, quiet, {}, FileDurability::Cached, placement);
        return outcome.kind == SaveOutcome::Kind::Written && !quiet.Told();
    } catch (const Error&) {
        return false;
    }
}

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
    PluginJson plugin;
    try {
        plugin = PluginFromJson(std::exchange(text, QByteArray()));
        CheckPluginNumbers(plugin);
    } catch (const Error& error) {
        throw Error(InputName(json) + u": "_s + error.Message(), error.Details());
    }
    if (plugin.entries.isEmpty()) {
        WriteErr(InputName(json) + u": Создайте репы!"_s);
        return kExitFailed;
    }
    // The editor's own save, in a plugins folder of this run's own. Its package goes straight to
    // the output's place where it can; else it takes the output's place in one step once made.
    // Only that copy has to reach the device, so the save leaves its own files in the system's cache.
    ConsolePrompts prompts(json);
    const RunFolder pluginsFolder(QDir::tempPath(), QString::fromUtf16(kRunFolderPrefix));
    if (!HasFolder(pluginsFolder, u"Плагин не сохранён: не удалось создать рабочую папку."_s, prompts))
        return kExitFailed;
    TweakList entries;
    for (const TweakEntry& entry : plugin.entries)
        entries.Append(entry);
    if (SaveBesideOutput(pluginsFolder.Path() + u'/', plugin, entries, parser.value(output))) {
        WarnOfLineBreaks(json, plugin.header);
        return kExitOk;
    }
    const SaveOutcome outcome =
        SavePackage(pluginsFolder.Path() + u'/', plugin.header, entries, prompts, {}, FileDurability::Cached);
    switch (outcome.kind) {
    case SaveOutcome::Kind::Written: break;
    case SaveOutcome::Kind::Refused: ShowRefusal(outcome.refusal, prompts); return kExitFailed;
    // Neither comes from a save with entries into a folder of its own; nothing is written.
    case SaveOutcome::Kind::NothingToSave:
    case SaveOutcome::Kind::Declined: return kExitFailed;
    }
    WarnOfLineBreaks(json, plugin.header);
    WriteOutput(parser.value(output), ReadWholeFile(outcome.packagePath));
    return kExitOk;
}

} // namespace zentri::cli
