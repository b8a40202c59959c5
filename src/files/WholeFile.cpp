// Whole-file reads and atomic whole-file writes.
#include "WholeFile.h"

#include "base/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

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

// A new file beside the target, made exclusively under a name no other writer picks; -1 with
// errno set when none can be made.
int CreateSibling(const QString& path, QByteArray& siblingName)
{
    const QFileInfo target(path);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = target.path() + u"/."_s + target.fileName() + u'.' +
                             QString::number(QRandomGenerator::system()->generate64(), 36) + u".tmp"_s;
        siblingName = QFile::encodeName(name);
        const int fd = ::open(siblingName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

// The bytes go to a new file beside the target, reach the device, and are then renamed over the
// target in one step. rename(2) replaces whatever stands at the path, a symbolic link included,
// so nothing is ever written through a link to a file elsewhere.
void WriteWholeFile(const QString& path, QByteArrayView bytes, FileDurability durability)
{
    const auto fail = [&path](int error) {
        return Error(u"Cannot create file \"%1\". %2"_s.arg(path, SystemReason(error)));
    };
    QByteArray sibling;
    const int fd = CreateSibling(path, sibling);
    if (fd < 0)
        throw fail(errno);
    // A file that is replaced keeps its permissions, as it would if it were written in place.
    struct stat old = {};
    const QByteArray target = QFile::encodeName(path);
    if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    if (!WriteAll(fd, bytes) || (durability == FileDurability::Synced && ::fsync(fd) != 0)) {
        const int error = errno;
        ::close(fd);
        ::unlink(sibling.constData());
        throw fail(error);
    }
    if (::close(fd) != 0 || ::rename(sibling.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(sibling.constData());
        throw fail(error);
    }
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"Cannot open file \"%1\". %2"_s.arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(u"Cannot open file \"%1\". %2"_s.arg(path, file.errorString()));
    return bytes;
}

} // namespace zentri
