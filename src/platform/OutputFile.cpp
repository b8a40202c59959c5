// Writing an output file: in place into what is not a regular file, in one step over what is.
#include "OutputFile.h"

#include "SystemCalls.h"
#include "TemporaryFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

constexpr int kAttempts = 100;

// Writes every piece in turn; false with errno set when one fails.
bool WriteAllPieces(int fd, const QList<QByteArray>& pieces)
{
    for (const QByteArray& piece : pieces) {
        if (!WriteAll(fd, piece))
            return false;
    }
    return true;
}

// Replaces the regular file at the path (or makes it) in one step; 0 or the error number.
int WriteReplacing(const QString& path, const QList<QByteArray>& pieces)
{
    const QString folder = QFileInfo(path).absolutePath();
    RemoveEndedTemporaryFiles(folder);
    QByteArray sibling;
    const int fd = CreateTemporaryFile(folder, sibling);
    if (fd < 0)
        return errno;
    const int error = WriteAllPieces(fd, pieces) ? PutInPlace(fd, sibling, path) : errno;
    if (error != 0)
        ::unlink(sibling.constData()); // still locked, so no other write takes it meanwhile
    ::close(fd);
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

int PutInPlace(int fd, const QByteArray& sibling, const QString& target)
{
    const QByteArray targetPath = QFile::encodeName(target);
    struct stat old = {};
    if (::lstat(targetPath.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
        // The owner first: changing it clears the set-user and set-group bits the mode restores.
        // An ordinary user may keep only the group, or nothing: the file is then the writer's.
        [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
        ::fchmod(fd, old.st_mode & 07777);
    }
    if (System().fsync(fd) != 0 || System().rename(sibling.constData(), targetPath.constData()) != 0)
        return errno;
    // The new name reaches the device as well; a folder that cannot be synced still holds it.
    const int dir =
        ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        System().fsync(dir);
        ::close(dir);
    }
    return 0;
}

QString ReplacedOutputFile(const QString& path)
{
    if (NamedDescriptor(path) >= 0)
        return QString();
    const QByteArray name = QFile::encodeName(path);
    struct stat st = {};
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT && ::lstat(name.constData(), &st) != 0 ? path : QString();
    return S_ISREG(st.st_mode) ? QFileInfo(path).canonicalFilePath() : QString();
}

int WriteOutputFile(const QString& path, QByteArrayView bytes)
{
    return WriteOutputFile(path, QList<QByteArray>{QByteArray::fromRawData(bytes.data(), bytes.size())});
}

int WriteOutputFile(const QString& path, const QList<QByteArray>& pieces)
{
    if (const int fd = NamedDescriptor(path); fd >= 0) {
        if (::fcntl(fd, F_GETFD) < 0)
            return errno;
        return WriteAllPieces(fd, pieces) ? 0 : errno;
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
            return WriteReplacing(path, pieces);
        }
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (S_ISREG(st.st_mode)) {
            // Through links, the file itself is replaced in its own folder and the links stay.
            const QString real = QFileInfo(path).canonicalFilePath();
            if (real.isEmpty())
                continue; // gone meanwhile
            return WriteReplacing(real, pieces);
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
        int error = WriteAllPieces(fd, pieces) ? 0 : errno;
        if (::close(fd) != 0 && error == 0 && errno != EINTR)
            error = errno;
        return error;
    }
    return EAGAIN;
}

} // namespace zentri
