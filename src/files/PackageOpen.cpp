// The open flow: the package extracted into a working folder of its own, its descriptor and
// repository file read back, the working folder removed.
#include "PackageOpen.h"

#include "PackageLimits.h"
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

// Refuses, before anything is extracted, a package that would unpack to more than a plugin can be.
void CheckUnpackedSizes(const TPackwell& packwell, const QString& packagePath)
{
    const QStringList reasons = OversizeReasons(packwell);
    if (!reasons.isEmpty())
        throw Error(u"Пакет «%1» не похож на плагин: %2."_s.arg(packagePath, reasons.front()));
}

// The informative text under an open's message: which file, and why it is no plugin package.
QString PackageDetails(const QString& packagePath, const QString& reason)
{
    return u"«%1»: %2."_s.arg(packagePath, reason);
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

void OpenPackage(const QString& packagePath, const QString& workingRoot, PluginHeader& header, TweakList& repos,
                 bool appendMode, const std::function<void()>& clearEditor, Prompts& prompts, Progress& progress)
{
    const QString notFound = u"Файл настроек не найден!"_s;
    // A path that names no package opens nothing and creates nothing.
    if (const QString reason = NotAPackageReason(packagePath); !reason.isEmpty()) {
        prompts.ShowMessage(notFound, PackageDetails(packagePath, reason));
        return;
    }
    try {
        TPackwell packwell(prompts);
        packwell.SetProgress(progress);
        packwell.FileName = packagePath;
        try {
            packwell.OpenArchive();
        } catch (const Error& error) {
            const QString reason = QFileInfo(packagePath).isReadable() ? u"это не архив ZIP, или архив повреждён"_s
                                                                       : u"файл закрыт для чтения"_s;
            throw Error(error.Message(), PackageDetails(packagePath, reason));
        }
        CheckUnpackedSizes(packwell, packagePath);
        // The package is extracted into a folder of this open's own and only what it put there is
        // read; the folder goes when the open ends, however it ends.
        WorkingFolder folder(workingRoot);
        packwell.BaseDir = folder.Path();
        packwell.ExtractFiles(u"*"_s, kAnyFileAttr, QString());
        DescriptorTarget target;
        bool described = false;
        TZipSearchRec entry;
        for (bool found = packwell.FindFirst(u"*.*"_s, entry, kAnyEntryButFoldersAttr, QString()); found;
             found = packwell.FindNext(entry)) {
            if (HasExtension(entry.FileName, u".plg"_s)) {
                target = ReadDescriptor(folder.Path() + entry.FileName, header); // the last descriptor wins
                described = true;
            }
        }
        packwell.CloseArchive();

        if (target.repositoryFilePath.isEmpty() || !IsExtractedFile(target.repositoryFilePath, folder.Path())) {
            const QString reason =
                described
                    ? u"в пакете нет файла настроек «%1.cre», который называет описание плагина"_s.arg(target.baseName)
                    : u"в пакете нет описания плагина (файла «.plg»)"_s;
            prompts.ShowMessage(notFound, PackageDetails(packagePath, reason));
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
