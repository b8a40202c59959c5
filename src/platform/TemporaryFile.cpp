// Temporary files beside a write's target: their names, their making under a lock, and the
// removal of those whose write ended.
#include "TemporaryFile.h"

#include "SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

constexpr QStringView kTemporaryPrefix = u".zentri-";
constexpr QStringView kTemporarySuffix = u".tmp";
constexpr qsizetype kTemporaryRandomLength = 12;
constexpr int kAttempts = 100;

bool IsRandomCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z');
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

QString TemporaryFileName()
{
    QString name = kTemporaryPrefix.toString();
    QRandomGenerator* random = QRandomGenerator::system();
    for (qsizetype i = 0; i < kTemporaryRandomLength; ++i) {
        const auto digit = static_cast<int>(random->bounded(36));
        name += QChar(digit < 10 ? u'0' + digit : u'a' + digit - 10);
    }
    name += kTemporarySuffix;
    return name;
}

bool IsTemporaryFileName(const QString& name)
{
    if (name.size() != kTemporaryPrefix.size() + kTemporaryRandomLength + kTemporarySuffix.size() ||
        !name.startsWith(kTemporaryPrefix) || !name.endsWith(kTemporarySuffix))
        return false;
    const QStringView random = QStringView(name).sliced(kTemporaryPrefix.size(), kTemporaryRandomLength);
    return std::all_of(random.cbegin(), random.cend(), IsRandomCharacter);
}

int CreateTemporaryFile(const QString& folder, QByteArray& path)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        path = QFile::encodeName(folder + u'/' + TemporaryFileName());
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        struct stat made = {};
        struct stat now = {};
        int locked = System().flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR)
            locked = System().flock(fd, LOCK_EX);
        // A file system without locks still gets the file; one that a cleanup removed as ended
        // between its making and its locking is made again.
        if (::fstat(fd, &made) == 0 && ::lstat(path.constData(), &now) == 0 && SameFile(made, now))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

bool RemoveEndedTemporaryFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat held = {};
    struct stat now = {};
    // A write still going on holds its file's lock. The name must still lead to the file locked:
    // a writer that gave its file the target's name meanwhile is not robbed of it.
    const bool ended = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
                       System().flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(name.constData(), &now) == 0 &&
                       SameFile(held, now);
    const bool removed = ended && ::unlink(name.constData()) == 0;
    ::close(fd); // drops the lock
    return removed;
}

void RemoveEndedTemporaryFiles(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (IsTemporaryFileName(name))
            RemoveEndedTemporaryFile(dir.filePath(name));
    }
}

bool WriteAll(int fd, QByteArrayView bytes)
{
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = System().write(fd, data, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

} // namespace zentri
