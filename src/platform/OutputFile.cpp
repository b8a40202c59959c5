// Writing an output file: in place into what is not a regular file, in one step over what is.
#include "OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

const QString kSiblingSuffix = u".new"_s;
// "." + name + "." + up to 13 base-36 digits of a 64-bit number + ".new".
constexpr qsizetype kSiblingExtra = 1 + 1 + 13 + 4;
constexpr int kAttempts = 100;

// Writes all the bytes, going on after a short write; false with errno set when one fails.
bool WriteAll(int fd, QByteArrayView bytes)
{
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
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

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The start of every sibling name of the file, before its random part.
QString SiblingPrefix(const QString& fileName)
{
    // Cut by whole characters until the name with its additions fits in a folder entry.
    QString kept = fileName;
    while (!kept.isEmpty() && QFile::encodeName(kept).size() + kSiblingExtra > NAME_MAX)
        kept.chop(kept.size() >= 2 && kept.at(kept.size() - 1).isLowSurrogate() ? 2 : 1);
    return u'.' + kept + u'.';
}

// Removes the siblings of the file left by writes that ended without finishing: a sibling whose
// lock can be taken has no writer any more. Only the user's own regular files are touched.
void RemoveEndedSiblings(const QString& folder, const QString& fileName)
{
    const QString prefix = SiblingPrefix(fileName);
    const QRegularExpression random(u"^[0-9a-z]{1,13}$"_s);
    // Compared by hand: the name may hold characters that a name filter takes for wildcards.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (!name.startsWith(prefix) || !name.endsWith(kSiblingSuffix) ||
            !random.match(name.mid(prefix.size(), name.size() - prefix.size() - kSiblingSuffix.size())).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held = {};
        struct stat now = {};
        // The name still leads to the file locked: a writer that renamed it away is not robbed.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.constData(), &now) == 0 && SameFile(held, now))
            ::unlink(path.constData());
        ::close(fd); // drops the lock
    }
}

// A new file beside the target, made under a name no other writer picks and locked for as long
// as it is open; -1 with errno set when none can be had.
int CreateSibling(const QString& folder, const QString& fileName, QByteArray& siblingPath)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        siblingPath =
            QFile::encodeName(folder + u'/' + OutputSiblingName(fileName, QRandomGenerator::system()->generate64()));
        const int fd = ::open(siblingPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        struct stat made = {};
        struct stat now = {};
        int locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR)
            locked = ::flock(fd, LOCK_EX);
        // A file system without locks still gets the file; one that another write removed as
        // ended between its making and its locking is made again.
        if (::fstat(fd, &made) == 0 && ::lstat(siblingPath.constData(), &now) == 0 && SameFile(made, now))
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Replaces the regular file at the path (or makes it) in one step; 0 or the error number.
int WriteReplacing(const QString& path, QByteArrayView bytes)
{
    const QFileInfo target(path);
    const QString folder = target.absolutePath();
    RemoveEndedSiblings(folder, target.fileName());
    QByteArray sibling;
    const int fd = CreateSibling(folder, target.fileName(), sibling);
    if (fd < 0)
        return errno;
    const QByteArray targetPath = QFile::encodeName(path);
    struct stat old = {};
    if (::lstat(targetPath.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        // The owner first: changing it clears the set-user and set-group bits the mode restores.
        // An ordinary user may keep only the group, or nothing: the file is then the writer's.
        [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
        ::fchmod(fd, old.st_mode & 07777);
    }
    int error = 0;
    if (!WriteAll(fd, bytes) || ::fsync(fd) != 0 || ::rename(sibling.constData(), targetPath.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(sibling.constData()); // still locked, so no other write takes it meanwhile
    ::close(fd);
    if (error == 0) {
        // The new name reaches the device as well; a folder that cannot be synced still holds it.
        const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return error;
}

// An already open descriptor named as a file: "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1";
// -1 for any other path.
int NamedDescriptor(const QString& path)
{
    if (path == u"/dev/stdout"_s)
        return STDOUT_FILENO;
    if (path == u"/dev/stderr"_s)
        return STDERR_FILENO;
    static const QRegularExpression fdPath(u"^(?:/dev/fd|/proc/self/fd)/([0-9]{1,9})$"_s);
    const QRegularExpressionMatch match = fdPath.match(path);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

QString OutputSiblingName(const QString& fileName, quint64 random)
{
    return SiblingPrefix(fileName) + QString::number(random, 36) + kSiblingSuffix;
}

int WriteOutputFile(const QString& path, QByteArrayView bytes)
{
    if (const int fd = NamedDescriptor(path); fd >= 0) {
        if (::fcntl(fd, F_GETFD) < 0)
            return errno;
        return WriteAll(fd, bytes) ? 0 : errno;
    }
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        struct stat st = {};
        if (::stat(name.constData(), &st) != 0) {
            if (errno != ENOENT)
                return errno;
            // A link whose target is missing: nothing is made where it points.
            if (::lstat(name.constData(), &st) == 0)
                return ENOENT;
            return WriteReplacing(path, bytes);
        }
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (S_ISREG(st.st_mode)) {
            // Through links, the file itself is replaced in its own folder and the links stay.
            const QString real = QFileInfo(path).canonicalFilePath();
            if (real.isEmpty())
                continue; // gone meanwhile
            return WriteReplacing(real, bytes);
        }
        // Opened without creating or truncating, so nothing is made or cut if a regular file
        // took the place meanwhile: that one is replaced instead.
        int fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        while (fd < 0 && errno == EINTR)
            fd = ::open(name.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT)
                continue;
            return errno;
        }
        struct stat opened = {};
        if (::fstat(fd, &opened) != 0) {
            const int error = errno;
            ::close(fd);
            return error;
        }
        if (S_ISREG(opened.st_mode)) {
            ::close(fd);
            continue;
        }
        int error = WriteAll(fd, bytes) ? 0 : errno;
        if (::close(fd) != 0 && error == 0 && errno != EINTR)
            error = errno;
        return error;
    }
    return EAGAIN;
}

} // namespace zentri
