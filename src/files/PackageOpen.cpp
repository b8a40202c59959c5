// The open flow: the package extracted into a working folder of its own, its descriptor and
// repository file read back, the working folder removed.
#include "PackageOpen.h"

#include "PluginDescriptor.h"
#include "RepositoryFileReader.h"
#include "WorkingFolder.h"
#include "archive/TPackwell.h"
#include "base/Error.h"
#include "base/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// Far above any descriptor or repository file the editor writes (1000 entries with 45 choices
// each take about 5 MiB), for one file and for all the files of a package together: a small
// package must not fill the disk, or the memory the repository file is read into.
constexpr std::uint64_t kMaxPluginFileSize = 256u * 1024 * 1024;
constexpr std::uint64_t kMaxPackageSize = 256u * 1024 * 1024;

// Refuses, before anything is extracted, a package that would unpack to more than a plugin can be.
void CheckUnpackedSizes(const TPackwell& packwell, const QString& packagePath)
{
    const QStringList reasons = OversizeReasons(packwell);
    if (!reasons.isEmpty())
        throw Error(u"Пакет «%1» не похож на плагин: %2."_s.arg(packagePath, reasons.front()));
}

} // namespace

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

QStringList OversizeReasons(const TPackwell& packwell)
{
    QStringList reasons;
    std::uint64_t total = 0;
    for (const TZipDirEntry& entry : packwell.Directory()) {
        const std::uint32_t size = entry.record.uncompressedSize;
        if (size > kMaxPluginFileSize)
            reasons.append(u"файл «%1» в нём занимает %2 байт"_s.arg(entry.storedName, QString::number(size)));
        total += size;
    }
    if (total > kMaxPackageSize)
        reasons.append(u"его файлы вместе занимают %1 байт"_s.arg(QString::number(total)));
    return reasons;
}

void OpenPackage(const QString& packagePath, const QString& programFolder, PluginHeader& header, TweakList& repos,
                 bool appendMode, const std::function<void()>& clearEditor, Prompts& prompts, Progress& progress)
{
    const QString notFound = u"Файл настроек не найден!"_s;
    // A path that names no package opens nothing and creates nothing.
    if (!HasExtension(packagePath, u".zrk"_s) || !QFileInfo(packagePath).isFile()) {
        prompts.ShowMessage(notFound);
        return;
    }
    try {
        TPackwell packwell(prompts);
        packwell.SetProgress(progress);
        packwell.FileName = packagePath;
        packwell.OpenArchive();
        CheckUnpackedSizes(packwell, packagePath);
        // The package is extracted into a folder of this open's own and only what it put there is
        // read; the folder goes when the open ends, however it ends.
        WorkingFolder folder(programFolder + u"temp/"_s);
        packwell.BaseDir = folder.Path();
        packwell.ExtractFiles(u"*"_s, kAnyFileAttr, QString());
        DescriptorTarget target;
        TZipSearchRec entry;
        for (bool found = packwell.FindFirst(u"*.*"_s, entry, kAnyEntryButFoldersAttr, QString()); found;
             found = packwell.FindNext(entry)) {
            if (HasExtension(entry.FileName, u".plg"_s))
                target = ReadDescriptor(folder.Path() + entry.FileName, header); // the last descriptor wins
        }
        packwell.CloseArchive();

        if (target.repositoryFilePath.isEmpty() || !IsExtractedFile(target.repositoryFilePath, folder.Path())) {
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
        folder.Remove(prompts);
    } catch (const Cancelled&) {
        // The user stopped the open before anything was read: the plugin stays as it was.
    }
}

} // namespace zentri
