// Finding the files AddFiles takes: one folder, no symbolic links, the attribute filter, the exclusions.
#include "FileSearch.h"

#include "Wildcard.h"
#include "ZipRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

bool HasWildcard(QStringView text)
{
    return text.contains(u'*') || text.contains(u'?');
}

// lstat, so a symbolic link is seen as itself and never as what it points to.
std::optional<FoundFile> RegularFile(const QString& path)
{
    struct stat st = {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    FoundFile file;
    file.path = path;
    file.attributes = FileAttributes(st.st_mode);
    file.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
    file.device = st.st_dev;
    file.inode = st.st_ino;
    return file;
}

bool Excluded(const FoundFile& file, const QStringList& exclusionMasks)
{
    const QString name = QFileInfo(file.path).fileName();
    return std::any_of(exclusionMasks.begin(), exclusionMasks.end(), [&](const QString& mask) {
        return mask.contains(u'/') ? MatchesWildcard(file.path, QDir::cleanPath(QFileInfo(mask).absoluteFilePath()))
                                   : MatchesWildcard(name, mask);
    });
}

} // namespace

std::uint32_t FileAttributes(unsigned mode)
{
    // A file its owner may not write is what the archive calls read-only.
    return zip::kAttrArchive | ((mode & S_IWUSR) ? 0U : zip::kAttrReadOnly);
}

std::uint32_t NewFileAttributes()
{
    // The system tells the umask in the process's status; setting it to read it would leave the
    // other threads of the editor a moment with another one.
    QFile status(u"/proc/self/status"_s);
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool octal = false;
            const unsigned mask = line.sliced(6).trimmed().toUInt(&octal, 8);
            if (octal)
                return FileAttributes(0666U & ~mask);
        }
    }
    // Without it (no /proc) the umask is read by setting it, and set back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return FileAttributes(0666U & ~static_cast<unsigned>(mask));
}

bool PassesSearchAttributes(std::uint32_t attributes, std::uint32_t searchAttr)
{
    constexpr std::uint32_t kMustBeAsked = zip::kAttrHidden | zip::kAttrSystem | zip::kAttrVolume;
    constexpr std::uint32_t kPlainFileSet =
        zip::kAttrReadOnly | zip::kAttrHidden | zip::kAttrSystem | zip::kAttrArchive;
    if ((attributes & kMustBeAsked & ~searchAttr) != 0)
        return false;
    if ((attributes & searchAttr & ~zip::kAttrFolder) != 0)
        return true;
    return attributes == 0 && (searchAttr & kPlainFileSet) == kPlainFileSet;
}

QList<FoundFile> SearchFiles(const QString& fileMask, std::uint32_t searchAttr, const QStringList& exclusionMasks)
{
    const QFileInfo maskInfo(fileMask);
    QString namePart = maskInfo.fileName();
    const QString folder = maskInfo.absolutePath();
    if (namePart.isEmpty())
        return {};

    QStringList candidates;
    if (!HasWildcard(namePart)) {
        candidates.append(QDir::cleanPath(maskInfo.absoluteFilePath()));
    } else {
        if (namePart == u"*.*"_s)
            namePart = u"*"_s; // as the system's own search reads it: names without a dot too
        QStringList names = QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        std::sort(names.begin(), names.end());
        for (const QString& name : std::as_const(names)) {
            if (MatchesWildcard(name, namePart))
                candidates.append(QDir::cleanPath(folder + u'/' + name));
        }
    }

    QList<FoundFile> found;
    for (const QString& path : std::as_const(candidates)) {
        std::optional<FoundFile> file = RegularFile(path);
        if (file && PassesSearchAttributes(file->attributes, searchAttr) && !Excluded(*file, exclusionMasks))
            found.append(std::move(*file));
    }
    return found;
}

} // namespace zentri
