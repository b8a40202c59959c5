// The save flow: descriptor and repository file written into the plugin folder, packed under a
// temporary name, and only a complete package renamed over the old one, all while the plugin
// folder is held against other editors.
#include "PackageSave.h"

#include "PackageLimits.h"
#include "PluginDescriptor.h"
#include "PluginFolder.h"
#include "archive/FileSearch.h"
#include "archive/ZipArchive.h"
#include "base/ElidedText.h"
#include "base/Error.h"
#include "base/Prompts.h"
#include "platform/SystemCalls.h"
#include "platform/TemporaryFile.h"
#include "platform/WholeFile.h"
#include "repository/RepositoryFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// rename(2) replaces the target in one step, so the old package stays whole until the new one is.
bool ReplaceFile(const QString& from, const QString& to)
{
    return System().rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A second descriptor of the package part, taken while the archive holds it: the archive's lock
// then lasts past the archive's close until the rename, so a cleanup of ended temporary files
// never takes the part of a save still running.
class PartHold
{
public:
    explicit PartHold(int handle) : m_fd(handle >= 0 ? ::dup(handle) : -1) {}
    ~PartHold()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PartHold(const PartHold&) = delete;
    PartHold& operator=(const PartHold&) = delete;

    int Handle() const { return m_fd; }

private:
    int m_fd;
};

// Why the plugin cannot be saved under a plugin name whose package would hold a file that the open
// skips (the archive's own rule for the entries it extracts and lists decides); empty when it can.
QString EntryNamesRefusal(const QString& packageName, const QStringList& entryNames)
{
    for (const QString& name : entryNames) {
        if (!ZipArchive::TakesEntryName(name, u"*"_s, QString()) ||
            !ZipArchive::TakesEntryName(name, u"*.*"_s, QString()))
            return u"Недопустимое имя плагина: «%1». Пакет с файлом «%2» редактор не откроет."_s.arg(
                ElidedText(packageName), ElidedText(name));
    }
    return QString();
}

SaveOutcome Refused(const QString& message, const QString& details = QString())
{
    return {SaveOutcome::Kind::Refused, QString(), {Refusal::Box::Error, message, details}};
}

// The package's two files, made and checked as the save makes them before anything touches the disk.
struct PackageFiles
{
    QString descriptorName;
    QByteArray descriptorBytes;
    QString repositoryName;
    QByteArray repositoryBytes;
};

// Every text converted and every limit of the open checked, so a bad field or a package the open
// would refuse leaves no trace: the refusal, naming the package packagePath, or nothing with the files made.
std::optional<SaveOutcome> MakePackageFiles(const PluginHeader& header, const QList<TweakEntry>& entries,
                                            const QString& packagePath, PackageFiles& files)
{
    try {
        CheckFileNamePart(header.packageName);
        files.repositoryBytes = RepositoryFileBytes(header.uidDigits, entries);
    } catch (const Error& error) {
        return Refused(error.Message(), error.Details());
    }
    files.descriptorName = DescriptorFileName(header.packageName);
    files.repositoryName = RepositoryFileName(header.uidDigits);
    if (const QString refusal = EntryNamesRefusal(header.packageName, {files.descriptorName, files.repositoryName});
        !refusal.isEmpty())
        return Refused(refusal);
    const QString baseName = u"fac"_s + header.uidDigits;
    const QString oversize =
        OversizeReason({{files.descriptorName, DescriptorSize(header.title, header.description, baseName)},
                        {files.repositoryName, static_cast<std::uint64_t>(files.repositoryBytes.size())}});
    if (!oversize.isEmpty())
        return Refused(
            u"Плагин не сохранён: редактор не откроет пакет «%1»: %2."_s.arg(ElidedText(packagePath), oversize));
    files.descriptorBytes = DescriptorBytes(header.title, header.description, baseName);
    return std::nullopt;
}

} // namespace

QString SavedPackagePath(const QString& pluginsFolder, const QString& packageName)
{
    return pluginsFolder + packageName + u'/' + packageName + u".zrk"_s;
}

SaveOutcome SavePackage(const QString& pluginsFolder, const PluginHeader& header, const TweakList& entries,
                        Prompts& prompts, const MayReplacePackage& mayReplace, FileDurability durability)
{
    if (entries.IsEmpty())
        return {SaveOutcome::Kind::NothingToSave, QString(), {}};

    const QString packagePath = SavedPackagePath(pluginsFolder, header.packageName);
    PackageFiles files;
    if (std::optional<SaveOutcome> refused = MakePackageFiles(header, entries.Entries(), packagePath, files))
        return std::move(*refused);

    const QString folder = pluginsFolder + header.packageName + u'/';
    const QString descriptorPath = folder + files.descriptorName;
    const QString repositoryPath = folder + files.repositoryName;
    // The package is written under a short hidden name, which fits wherever the package's own does.
    const QString partPath = folder + TemporaryFileName();
    const bool folderExisted = QFileInfo::exists(QDir::cleanPath(folder));
    FolderLock lock;
    // A plugin folder that another editor keeps, or a link where the save would write, refuses the save.
    if (const QString refusal = HoldPluginFolder(lock, folder, descriptorPath); !refusal.isEmpty())
        return Refused(refusal);
    for (const QString& path : {descriptorPath, repositoryPath}) {
        if (const QString refusal = LinkRefusal(path); !refusal.isEmpty())
            return Refused(refusal);
    }
    if (mayReplace && QFileInfo::exists(packagePath) && !mayReplace(packagePath))
        return {SaveOutcome::Kind::Declined, QString(), {}};
    // The lock keeps every other save of this plugin out: what such saves left is theirs no more.
    RemoveSaveLeftovers(folder, header.packageName);

    // A save that fails leaves the folder as it found it: no loose file of its own, no package
    // part, and no folder when it made the folder for nothing.
    bool descriptorWritten = false;
    bool repositoryWritten = false;
    const auto removeWhatWasWritten = [&] {
        QFile::remove(partPath);
        if (descriptorWritten)
            QFile::remove(descriptorPath);
        if (repositoryWritten)
            QFile::remove(repositoryPath);
        if (!folderExisted)
            QDir().rmdir(QDir::cleanPath(folder));
    };
    bool complete = false;
    try {
        WriteWholeFile(descriptorPath, files.descriptorBytes, durability);
        descriptorWritten = true;
        // The loose repository file is packed and removed: only the package needs to reach the device.
        WriteWholeFile(repositoryPath, files.repositoryBytes, FileDurability::Cached);
        repositoryWritten = true;

        ZipArchive zipArchive(prompts);
        zipArchive.FileName = partPath;
        // Both files are packed from the bytes just written into them.
        const QHash<QString, QByteArray> written{
            {QDir::cleanPath(QFileInfo(descriptorPath).absoluteFilePath()), files.descriptorBytes},
            {QDir::cleanPath(QFileInfo(repositoryPath).absoluteFilePath()), files.repositoryBytes}};
        zipArchive.KnownSources = &written;
        zipArchive.OpenArchive(kCreateMode);
        const PartHold partHold(zipArchive.Handle());
        // Only the package with both files has to reach the device, before it takes its name.
        zipArchive.SyncCommits = false;
        zipArchive.AddFiles(descriptorPath, kAnyFileAttr, QString());
        zipArchive.SyncCommits = durability == FileDurability::Synced;
        zipArchive.AddFiles(repositoryPath, kAnyFileAttr, QString());
        // An entry the user skipped or aborted in the file-failure prompt leaves the package
        // without it; such a package must not replace a good one.
        complete = zipArchive.Directory().size() == 2;
        zipArchive.CloseArchive();
        if (complete && !ReplaceFile(partPath, packagePath))
            throw CannotCreateFileError(packagePath, qt_error_string(errno));
    } catch (...) {
        removeWhatWasWritten();
        throw;
    }
    if (!complete) {
        removeWhatWasWritten();
        return Refused(u"Плагин не сохранён: не все его файлы попали в пакет «%1»."_s.arg(ElidedText(packagePath)));
    }

    QFile::remove(descriptorPath);
    QFile::remove(repositoryPath);
    lock.Release();
    return {SaveOutcome::Kind::Written, QFileInfo(packagePath).absoluteFilePath(), {}};
}

SaveOutcome PackPlugin(const PluginHeader& header, const QList<TweakEntry>& entries, const QString& packagePath,
                       QList<QByteArray>& package)
{
    if (entries.isEmpty())
        return {SaveOutcome::Kind::NothingToSave, QString(), {}};
    PackageFiles files;
    if (std::optional<SaveOutcome> refused = MakePackageFiles(header, entries, packagePath, files))
        return std::move(*refused);
    // The files as the save's loose files would be: made now by this process.
    const QDateTime now = QDateTime::currentDateTime();
    const std::uint32_t attributes = NewFileAttributes();
    package = ArchiveOfFiles({{files.descriptorName, files.descriptorBytes, attributes, now},
                              {files.repositoryName, std::move(files.repositoryBytes), attributes, now}});
    return {SaveOutcome::Kind::Written, packagePath, {}};
}

} // namespace zentri
