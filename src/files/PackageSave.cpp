// The save flow: descriptor and repository file written into the plugin folder, packed under a
// temporary name, and only a complete package renamed over the old one, all while the plugin
// folder is held against other editors.
#include "PackageSave.h"

#include "PackageLimits.h"
#include "PluginDescriptor.h"
#include "PluginFolder.h"
#include "RepositoryFileWriter.h"
#include "WholeFile.h"
#include "archive/TPackwell.h"
#include "base/ElidedText.h"
#include "base/Error.h"
#include "base/Prompts.h"
#include "platform/TemporaryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// rename(2) replaces the target in one step, so the old package stays whole until the new one is.
bool ReplaceFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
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

private:
    int m_fd;
};

// Refuses a plugin name under which the package would hold a file that the open skips: the
// archive's own rule for the entries it extracts and lists decides.
void CheckEntryNames(const QString& pluginName, const QStringList& entryNames)
{
    for (const QString& name : entryNames) {
        if (!TPackwell::TakesEntryName(name, u"*"_s, QString()) ||
            !TPackwell::TakesEntryName(name, u"*.*"_s, QString()))
            throw Error(u"Недопустимое имя плагина: «%1». Пакет с файлом «%2» редактор не откроет."_s.arg(
                ElidedText(pluginName), ElidedText(name)));
    }
}

} // namespace

QString SavedPackagePath(const QString& programFolder, const QString& pluginName)
{
    return programFolder + pluginName + u'/' + pluginName + u".zrk"_s;
}

void SavePackage(const QString& programFolder, const PluginHeader& header, const TweakList& repos, Prompts& prompts,
                 const MayReplacePackage& mayReplace)
{
    if (repos.IsEmpty())
        return;

    // Every text is converted and every limit of the open checked before anything touches the
    // disk, so a bad field or a package the open would refuse leaves no trace.
    CheckFileNamePart(header.PluginName);
    const QByteArray repositoryBytes = RepositoryFileBytes(header.SetUID, repos.Entries());
    const QString descriptorName = DescriptorFileName(header.PluginName);
    const QString repositoryName = RepositoryFileName(header.SetUID);
    CheckEntryNames(header.PluginName, {descriptorName, repositoryName});
    const QString baseName = u"fac"_s + header.SetUID;
    const QString packagePath = programFolder + header.PluginName + u'/' + header.PluginName + u".zrk"_s;
    const QString oversize =
        OversizeReason({{descriptorName, DescriptorSize(header.SetName, header.SetDescr, baseName)},
                        {repositoryName, static_cast<std::uint64_t>(repositoryBytes.size())}});
    if (!oversize.isEmpty())
        throw Error(
            u"Плагин не сохранён: редактор не откроет пакет «%1»: %2."_s.arg(ElidedText(packagePath), oversize));

    const QString folder = programFolder + header.PluginName + u'/';
    const QString descriptorPath = folder + descriptorName;
    const QString repositoryPath = folder + repositoryName;
    // The package is written under a short hidden name, which fits wherever the package's own does.
    const QString partPath = folder + TemporaryFileName();
    const bool folderExisted = QFileInfo::exists(QDir::cleanPath(folder));
    FolderLock lock;
    HoldPluginFolder(lock, folder, descriptorPath);
    RefuseLink(descriptorPath);
    RefuseLink(repositoryPath);
    if (mayReplace && QFileInfo::exists(packagePath) && !mayReplace(packagePath))
        return;
    // The lock keeps every other save of this plugin out: what such saves left is theirs no more.
    RemoveSaveLeftovers(folder, header.PluginName);

    bool descriptorWritten = false;
    bool repositoryWritten = false;
    try {
        WriteDescriptor(descriptorPath, header.SetName, header.SetDescr, baseName);
        descriptorWritten = true;
        // The loose repository file is packed and removed: only the package needs to reach the device.
        WriteWholeFile(repositoryPath, repositoryBytes, FileDurability::Cached);
        repositoryWritten = true;

        TPackwell packwell(prompts);
        packwell.FileName = partPath;
        packwell.OpenArchive(kCreateMode);
        const PartHold partHold(packwell.Handle());
        packwell.AddFiles(descriptorPath, kAnyFileAttr, QString());
        packwell.AddFiles(repositoryPath, kAnyFileAttr, QString());
        // An entry the user skipped or aborted in the file-failure prompt leaves the package
        // without it; such a package must not replace a good one.
        const bool complete = packwell.Directory().size() == 2;
        packwell.CloseArchive();
        if (!complete)
            throw Error(u"Плагин не сохранён: не все его файлы попали в пакет «%1»."_s.arg(ElidedText(packagePath)));
        if (!ReplaceFile(partPath, packagePath)) {
            throw CannotCreateFileError(packagePath, qt_error_string(errno));
        }
    } catch (...) {
        // A save that fails leaves the folder as it found it: no loose file of its own, no
        // package part, and no folder when it made the folder for nothing.
        QFile::remove(partPath);
        if (descriptorWritten)
            QFile::remove(descriptorPath);
        if (repositoryWritten)
            QFile::remove(repositoryPath);
        if (!folderExisted)
            QDir().rmdir(QDir::cleanPath(folder));
        throw;
    }

    QFile::remove(descriptorPath);
    QFile::remove(repositoryPath);
    lock.Release();
    prompts.ShowSaved(u"Готово!"_s, QFileInfo(packagePath).absoluteFilePath());
}

} // namespace zentri
