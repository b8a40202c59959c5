// The save flow: descriptor and repository file written into the plugin folder, packed under a
// temporary name, and only a complete package renamed over the old one, all while the plugin
// folder is held against other editors.
#include "PackageSave.h"

#include "PluginDescriptor.h"
#include "PluginFolder.h"
#include "RepositoryFileWriter.h"
#include "WholeFile.h"
#include "archive/TPackwell.h"
#include "base/Error.h"
#include "base/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// rename(2) replaces the target in one step, so the old package stays whole until the new one is.
bool ReplaceFile(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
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

    // Every text is converted before anything touches the disk, so a bad field leaves no trace.
    CheckFileNamePart(header.PluginName);
    const QByteArray repositoryBytes = RepositoryFileBytes(header.SetUID, repos.Entries());

    const QString folder = programFolder + header.PluginName + u'/';
    const QString descriptorPath = folder + DescriptorFileName(header.PluginName);
    const QString repositoryPath = folder + RepositoryFileName(header.SetUID);
    const QString packagePath = folder + header.PluginName + u".zrk"_s;
    const QString partPath = packagePath + u".part"_s;
    FolderLock lock;
    HoldPluginFolder(lock, folder, descriptorPath);
    RefuseLink(descriptorPath);
    RefuseLink(repositoryPath);
    if (mayReplace && QFileInfo::exists(packagePath) && !mayReplace(packagePath))
        return;

    WriteDescriptor(descriptorPath, header.SetName, header.SetDescr, u"fac"_s + header.SetUID);
    // The loose repository file is packed and removed: only the package needs to reach the device.
    WriteWholeFile(repositoryPath, repositoryBytes, FileDurability::Cached);

    QFile::remove(partPath);
    bool complete = false;
    try {
        TPackwell packwell(prompts);
        packwell.FileName = partPath;
        packwell.OpenArchive(kCreateMode);
        packwell.AddFiles(descriptorPath, kAnyFileAttr, QString());
        packwell.AddFiles(repositoryPath, kAnyFileAttr, QString());
        // An entry the user skipped or aborted in the file-failure prompt leaves the package
        // without it; such a package must not replace a good one.
        complete = packwell.Directory().size() == 2;
        packwell.CloseArchive();
    } catch (...) {
        QFile::remove(partPath);
        throw;
    }
    if (!complete) {
        QFile::remove(partPath);
        throw Error(u"Плагин не сохранён: не все его файлы попали в пакет «%1»."_s.arg(packagePath));
    }
    if (!ReplaceFile(partPath, packagePath)) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(partPath);
        throw Error(u"Cannot create file \"%1\". %2"_s.arg(packagePath, reason));
    }

    QFile::remove(descriptorPath);
    QFile::remove(repositoryPath);
    lock.Release();
    prompts.ShowSaved(u"Готово!"_s, QFileInfo(packagePath).absoluteFilePath());
}

} // namespace zentri
