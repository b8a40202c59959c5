// Making a private locked folder under a shared parent, and removing the folders of ended holders.
#include "LockedFolders.h"

#include "FolderTree.h"
#include "base/SilentPrompts.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

constexpr int kAttempts = 100;

bool IsGone(const QByteArray& path)
{
    struct stat st = {};
    return ::lstat(path.constData(), &st) != 0 && errno == ENOENT;
}

LockedFolder Failure(LockedFolder::Outcome outcome, const QString& reason)
{
    return {outcome, QString(), reason};
}

} // namespace

LockedFolder MakeLockedFolder(const QString& parent, const QString& prefix, FolderLock& lock, int lockWaitMs,
                              WhenBusy whenBusy)
{
    const QString folder = QDir::cleanPath(parent);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString path = folder + u'/' + prefix + QString::number(QRandomGenerator::system()->generate64(), 36);
        const QByteArray encoded = QFile::encodeName(path);
        if (::mkdir(encoded.constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            return Failure(LockedFolder::Outcome::Failed, qt_error_string(errno));
        }
        const FolderLock::Outcome outcome = lock.Lock(path, lockWaitMs);
        if ((outcome == FolderLock::Outcome::Locked && lock.Holds(path)) || outcome == FolderLock::Outcome::Unsupported)
            return {LockedFolder::Outcome::Made, path, QString()};
        // Another run took the fresh, still unlocked folder for an ended one and removed it: a new
        // one is made.
        if (outcome == FolderLock::Outcome::Locked || (outcome == FolderLock::Outcome::Failed && IsGone(encoded))) {
            lock.Release();
            continue;
        }
        // A lock that another holder has comes with no reason of the system's own.
        const QString reason = lock.FailureReason();
        lock.Release();
        ::rmdir(encoded.constData());
        if (outcome == FolderLock::Outcome::Busy) {
            if (whenBusy == WhenBusy::TryAnother)
                continue;
            return Failure(LockedFolder::Outcome::Busy, QString());
        }
        return Failure(LockedFolder::Outcome::Failed, reason);
    }
    return Failure(LockedFolder::Outcome::Failed, qt_error_string(EEXIST));
}

void RemoveEndedFolders(const QString& parent, const QString& prefix)
{
    SilentPrompts unheard(FileFailureAnswer::Ignore);
    const QString folder = QDir::cleanPath(parent);
    // The names are read as the folder lists them, and only those with the prefix looked at: a
    // shared parent (the system's temporary folder) holds many others, which cost nothing then.
    const QByteArray encodedPrefix = QFile::encodeName(prefix);
    QStringList names;
    if (DIR* const listing = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* entry = ::readdir(listing)) {
            const bool dots = std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0;
            if (!dots &&
                std::strncmp(entry->d_name, encodedPrefix.constData(), static_cast<size_t>(encodedPrefix.size())) == 0)
                names.append(QFile::decodeName(entry->d_name));
        }
        ::closedir(listing);
    }
    for (const QString& name : std::as_const(names)) {
        if (!name.startsWith(prefix))
            continue;
        const QString path = folder + u'/' + name;
        struct stat st = {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        FolderLock probe;
        if (probe.Lock(path, 0) == FolderLock::Outcome::Locked && probe.Holds(path))
            DeleteFolderTree(path, unheard); // while locked, so no run takes it meanwhile
    }
}

} // namespace zentri
