// Fuzz target for the archive reader: opens, lists and extracts whatever bytes it is given.
#include "archive/ZipArchive.h"
#include "base/Error.h"
#include "base/SilentPrompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir work;
    const QString archivePath = work.filePath(u"input.zrk"_s);
    const QString target = work.filePath(u"out"_s);
    {
        QFile::remove(archivePath);
        QFile file(archivePath);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    QDir(target).removeRecursively();
    QDir().mkpath(target);

    // Ignore, never Retry, so a failing entry cannot keep the extraction going round.
    zentri::SilentPrompts prompts(zentri::FileFailureAnswer::Ignore);
    zentri::ZipArchive zipArchive(prompts);
    zipArchive.FileName = archivePath;
    try {
        zipArchive.OpenArchive();
        zentri::ZipSearchResult rec;
        for (bool found = zipArchive.FindFirst(u"*.*"_s, rec, zentri::kAnyEntryButFoldersAttr, {}); found;
             found = zipArchive.FindNext(rec)) {
        }
        zipArchive.BaseDir = target;
        zipArchive.ExtractFiles(u"*"_s, zentri::kAnyFileAttr, {});
    } catch (const zentri::Error&) {
    }
    zipArchive.CloseArchive();

    // Reading never writes to an existing archive, and nothing may land anywhere but the target folder.
    QFile archive(archivePath);
    if (archive.open(QIODevice::ReadOnly) && size > 0 &&
        archive.readAll() != QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))
        __builtin_trap();
    const QStringList left = QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& name : left) {
        if (name != u"input.zrk"_s && name != u"out"_s)
            __builtin_trap();
    }
    return 0;
}
