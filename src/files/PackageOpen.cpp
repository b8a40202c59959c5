// The open flow: the package extracted into the temp folder, its descriptor and repository file
// read back, the temp folder deleted.
#include "PackageOpen.h"

#include "PluginDescriptor.h"
#include "RepositoryFileReader.h"
#include "archive/TPackwell.h"
#include "base/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// Far above any descriptor or repository file the editor writes (1000 entries with 45 choices
// each take about 5 MiB).
constexpr std::uint32_t kMaxPluginFileSize = 256u * 1024 * 1024;

// The extension of a file name from its last "." on, compared exactly (".ZRK" is not ".zrk").
bool HasExtension(const QString& path, const QString& extension)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && name.mid(dot) == extension;
}

// The repository file must be one the package put into the temp folder: a descriptor line such
// as "../x" must not send the reader anywhere else.
bool IsExtractedFile(const QString& path, const QString& tempFolder)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink() && QDir(info.absolutePath()) == QDir(tempFolder);
}

} // namespace

void OpenPackage(const QString& packagePath, const QString& programFolder, PluginHeader& header, TweakList& repos,
                 bool appendMode, const std::function<void()>& clearEditor, Prompts& prompts)
{
    const QString notFound = u"Файл настроек не найден!"_s;
    const QString tempFolder = programFolder + u"temp/"_s;
    DescriptorTarget target;

    if (HasExtension(packagePath, u".zrk"_s)) {
        // A path that names no package opens nothing and creates nothing.
        if (!QFileInfo(packagePath).isFile()) {
            prompts.ShowMessage(notFound);
            return;
        }
        TPackwell packwell(prompts);
        packwell.FileName = packagePath;
        packwell.OpenArchive();
        // A plugin's files are small; an entry that would unpack to more is no plugin, and could
        // fill the disk from a small package.
        for (const TZipDirEntry& entry : packwell.Directory()) {
            if (entry.record.uncompressedSize > kMaxPluginFileSize)
                throw Error(u"Пакет «%1» не похож на плагин: файл «%2» в нём занимает %3 байт."_s.arg(
                    packagePath, entry.storedName, QString::number(entry.record.uncompressedSize)));
        }
        // Files left by an earlier open that stopped early must not pass for this package's; a
        // link in the temp folder's place is removed, so nothing is extracted where it points.
        DeleteFolderTree(tempFolder, prompts);
        if (QFileInfo(QDir::cleanPath(tempFolder)).isSymLink())
            QFile::remove(QDir::cleanPath(tempFolder));
        QDir().mkdir(tempFolder);
        packwell.BaseDir = tempFolder;
        packwell.ExtractFiles(u"*"_s, kAnyFileAttr, QString());
        TZipSearchRec entry;
        for (bool found = packwell.FindFirst(u"*.*"_s, entry, kAnyEntryButFoldersAttr, QString()); found;
             found = packwell.FindNext(entry)) {
            if (HasExtension(entry.FileName, u".plg"_s))
                target = ReadDescriptor(tempFolder + entry.FileName, header); // the last descriptor wins
        }
        packwell.CloseArchive();
    }

    if (target.repositoryFilePath.isEmpty() || !IsExtractedFile(target.repositoryFilePath, tempFolder)) {
        prompts.ShowMessage(notFound);
        return;
    }
    const auto reset = [&] {
        if (appendMode)
            return;
        repos.Clear();
        clearEditor();
    };
    ReadRepositoryFile(target.repositoryFilePath, target.baseName, reset, repos, prompts);
    DeleteFolderTree(tempFolder, prompts);
}

void DeleteFolderTree(const QString& folder, Prompts& prompts)
{
    // Without the trailing "/" a link to a folder is seen as the link it is.
    const QString path = QDir::cleanPath(folder);
    const QDir dir(path);
    const QFileInfo folderInfo(path);
    if (!folderInfo.isDir() || folderInfo.isSymLink())
        return;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString entryPath = entry.absoluteFilePath();
        if (entry.isDir() && !entry.isSymLink()) {
            DeleteFolderTree(entryPath, prompts);
            continue;
        }
        // A link is removed as a link; what it points to is never touched.
        if (!QFile::remove(entryPath))
            prompts.ShowMessage(u"Could NOT delete "_s + entryPath);
    }
    dir.rmdir(dir.absolutePath());
}

} // namespace zentri
