// The open flow: the package extracted into a working folder of its own, its descriptor and
// repository file read back, the working folder removed.
#include "PackageOpen.h"

#include "ExtractedPackage.h"
#include "PackageLimits.h"
#include "PluginDescriptor.h"
#include "archive/ZipArchive.h"
#include "base/Error.h"
#include "base/Prompts.h"
#include "repository/RepositoryFileReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// How far the open has got, in thousandths: opening the archive, extracting it, reading the
// descriptor, then reading and decoding the repository file (for a large plugin as long as extraction).
constexpr qint64 kOpenSteps = 1000;
constexpr qint64 kOpenedAt = 50;
constexpr qint64 kExtractedAt = 550;
constexpr qint64 kDescribedAt = 560;

// The informative text under an open's message: which file, and why it is no plugin package.
QString PackageDetails(const QString& packagePath, const QString& reason)
{
    return u"«%1»: %2."_s.arg(packagePath, reason);
}

OpenOutcome Refused(Refusal::Box box, const QString& message, const QString& details = QString())
{
    return {OpenOutcome::Kind::Refused, {box, message, details}};
}

// "Файл настроек не найден!": there is no plugin at the path to open.
OpenOutcome NotFound(const QString& packagePath, const QString& reason)
{
    return Refused(Refusal::Box::Notice, u"Файл настроек не найден!"_s, PackageDetails(packagePath, reason));
}

// A package that would unpack to more than a plugin can be is refused before anything is extracted.
std::optional<Refusal> OversizeRefusal(const ZipArchive& zipArchive, const QString& packagePath)
{
    const QStringList reasons = OversizeReasons(zipArchive);
    if (reasons.isEmpty())
        return std::nullopt;
    return Refusal{Refusal::Box::Error, u"Пакет «%1» не похож на плагин: %2."_s.arg(packagePath, reasons.front()), {}};
}

// What ends the open for a file of the package that could not be extracted: damaged data is named
// as such, a working folder that could not be written to as that.
Refusal ExtractionRefusal(const QString& packagePath, const ExtractFailure& failure, const QString& folder)
{
    const QString name = failure.storedName;
    const auto error = [&](const QString& message, const QString& reason) {
        return Refusal{Refusal::Box::Error, message, PackageDetails(packagePath, reason)};
    };
    switch (failure.fault) {
    case ExtractFault::Truncated:
        return error(u"Пакет повреждён!"_s, u"пакет обрезан: файл «%1» в нём обрывается на его конце"_s.arg(name));
    case ExtractFault::Corrupt:
        return error(u"Пакет повреждён!"_s, u"данные файла «%1» в нём испорчены: они не сходятся с его размером "
                                            u"или контрольной суммой"_s.arg(name));
    case ExtractFault::Unsupported:
        return error(u"Пакет не открыт!"_s, u"файл «%1» в нём сжат способом, которого редактор не знает"_s.arg(name));
    case ExtractFault::CannotCreate:
    case ExtractFault::Write: break;
    }
    return error(u"Пакет не открыт!"_s,
                 u"файл «%1» не удалось записать в рабочую папку «%2» (%3)"_s.arg(name, folder, failure.message));
}

// Why a path given to open is not a package, or an empty text when it names a file to try.
QString NotAPackageReason(const QString& packagePath)
{
    const QFileInfo info(packagePath);
    if (!info.exists())
        return u"такого файла нет"_s;
    if (!info.isFile())
        return u"это не файл"_s;
    if (!HasExtension(packagePath, u".zrk"_s))
        return u"имя пакета не оканчивается на «.zrk»"_s;
    return QString();
}

} // namespace

QString PackageEntryName(const QString& packagePath, const QString& entryName)
{
    return u"«%1» › %2"_s.arg(packagePath, entryName);
}

bool HasExtension(const QString& path, const QString& extension)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && name.mid(dot) == extension;
}

bool IsExtractedFile(const QString& path, const QString& workingFolder)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink() && QDir(info.absolutePath()) == QDir(workingFolder);
}

QStringList OversizeReasons(const ZipArchive& zipArchive)
{
    QStringList reasons;
    std::uint64_t total = 0;
    for (const ZipDirEntry& entry : zipArchive.Directory()) {
        const std::uint32_t size = entry.record.uncompressedSize;
        if (size > kMaxPluginFileSize)
            reasons.append(u"файл «%1» в нём занимает %2 байт"_s.arg(entry.storedName, QString::number(size)));
        total += size;
    }
    if (total > kMaxPackageSize)
        reasons.append(u"его файлы вместе занимают %1 байт"_s.arg(QString::number(total)));
    return reasons;
}

namespace {

// The open flow, with the package extracted into the place makePlace gives once the package is
// known to fit.
OpenOutcome OpenExtracted(const QString& packagePath,
                          const std::function<std::unique_ptr<ExtractedPackage>()>& makePlace, PluginHeader& header,
                          TweakList& entries, bool appendMode, const std::function<void()>& clearEditor,
                          Prompts& prompts, Progress& progress)
{
    // A path that names no package opens nothing and creates nothing.
    if (const QString reason = NotAPackageReason(packagePath); !reason.isEmpty())
        return NotFound(packagePath, reason);
    // The descriptor is read into a copy: the header takes it when the open ends, whether the
    // package replaces the plugin or the open fails after the descriptor, never when it is cancelled.
    PluginHeader read = header;
    const auto refuse = [&](const OpenOutcome& outcome) {
        header = read; // the header fields the descriptor set before the refusal keep their values
        return outcome;
    };
    try {
        ZipArchive zipArchive(prompts);
        ProgressStage opening(progress, 0, kOpenedAt, kOpenSteps);
        zipArchive.SetProgress(opening);
        zipArchive.FileName = packagePath;
        try {
            zipArchive.OpenArchive();
        } catch (const Error& error) {
            const QString reason = QFileInfo(packagePath).isReadable() ? u"это не архив ZIP, или архив повреждён"_s
                                                                       : u"файл закрыт для чтения"_s;
            return refuse(Refused(Refusal::Box::Error, error.Message(), PackageDetails(packagePath, reason)));
        }
        if (const std::optional<Refusal> oversize = OversizeRefusal(zipArchive, packagePath))
            return refuse({OpenOutcome::Kind::Refused, *oversize});
        // The package is extracted into a place of this open's own and only what it put there is
        // read; the place goes when the open ends, however it ends.
        const std::unique_ptr<ExtractedPackage> files = makePlace();
        files->Receive(zipArchive);
        ProgressStage extracting(progress, kOpenedAt, kExtractedAt, kOpenSteps);
        zipArchive.SetProgress(extracting);
        const ExtractOutcome extracted = zipArchive.ExtractFiles(u"*"_s, kAnyFileAttr, QString());
        zipArchive.SetProgress(NoProgress());
        // The user stopped at a file the package could not give: the package is not read on.
        if (extracted.aborted)
            return refuse({OpenOutcome::Kind::Refused,
                           ExtractionRefusal(packagePath, extracted.failures.constLast(), files->Place())});
        DescriptorTarget target;
        bool described = false;
        ZipSearchResult entry;
        for (bool found = zipArchive.FindFirst(u"*.*"_s, entry, kAnyEntryButFoldersAttr, QString()); found;
             found = zipArchive.FindNext(entry)) {
            if (HasExtension(entry.FileName, u".plg"_s)) {
                AdvanceOrCancel(progress, kExtractedAt, kOpenSteps);
                // the last descriptor wins
                target =
                    ReadDescriptor(entry.FileName, read, [&files](const QString& name) { return files->Bytes(name); });
                described = true;
            }
        }
        const QList<ExtractFailure>& failures = extracted.failures;
        const bool hasCentralDirectory = zipArchive.HasCentralDirectory();
        zipArchive.CloseArchive();
        AdvanceOrCancel(progress, kDescribedAt, kOpenSteps);

        if (target.repositoryFilePath.isEmpty() || !files->Holds(target.repositoryFilePath)) {
            // A file the user skipped in the file-failure prompt, or a directory lost with the
            // archive's end, may be what is missing: the package is damaged, not without settings.
            if (!failures.isEmpty())
                return refuse(
                    {OpenOutcome::Kind::Refused, ExtractionRefusal(packagePath, failures.constLast(), files->Place())});
            const QString missing =
                described ? u"файла настроек «%1.cre»"_s.arg(target.baseName) : u"описания плагина (файла «.plg»)"_s;
            if (!hasCentralDirectory)
                return refuse(
                    Refused(Refusal::Box::Error, u"Пакет повреждён!"_s,
                            PackageDetails(packagePath, u"у него нет оглавления (пакет обрезан или испорчен в конце), "
                                                        u"а в том, что от него осталось, нет "_s +
                                                            missing)));
            return refuse(NotFound(
                packagePath,
                described
                    ? u"в пакете нет файла настроек «%1.cre», который называет описание плагина"_s.arg(target.baseName)
                    : u"в пакете нет описания плагина (файла «.plg»)"_s));
        }
        // Taking the header and emptying the list in replace mode is the moment the package
        // replaces the open plugin: a cancel before it changes nothing, and nothing after it fails.
        const auto replace = [&] {
            header = read;
            if (appendMode)
                return;
            entries.Clear();
            clearEditor();
        };
        ProgressStage reading(progress, kDescribedAt, kOpenSteps, kOpenSteps);
        // The working folder goes with the open: messages name the package and its entry instead.
        const QString shownName = PackageEntryName(packagePath, QFileInfo(target.repositoryFilePath).fileName());
        AdvanceOrCancel(reading, 0, kOpenSteps);
        ReadRepositoryBytes(files->Bytes(target.repositoryFilePath), target.baseName, replace, entries, prompts,
                            reading, shownName);
        files->Remove(prompts);
        return {OpenOutcome::Kind::Opened, {}};
    } catch (const Cancelled&) {
        // The user stopped the open before the package replaced the plugin: it stays as it was.
        return {OpenOutcome::Kind::Cancelled, {}};
    } catch (const Error&) {
        header = read; // the header fields the descriptor set before the failure keep their values
        throw;
    }
}

} // namespace

OpenOutcome OpenPackage(const QString& packagePath, const QString& opensFolder, PluginHeader& header,
                        TweakList& entries, bool appendMode, const std::function<void()>& clearEditor, Prompts& prompts,
                        Progress& progress)
{
    return OpenExtracted(
        packagePath, [&opensFolder] { return std::make_unique<ExtractedToFolder>(opensFolder); }, header, entries,
        appendMode, clearEditor, prompts, progress);
}

OpenOutcome OpenPackageInMemory(const QString& packagePath, PluginHeader& header, TweakList& entries, bool appendMode,
                                const std::function<void()>& clearEditor, Prompts& prompts, Progress& progress)
{
    return OpenExtracted(
        packagePath, [&packagePath] { return std::make_unique<ExtractedToMemory>(packagePath); }, header, entries,
        appendMode, clearEditor, prompts, progress);
}

} // namespace zentri
