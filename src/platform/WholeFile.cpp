// Whole-file reads and atomic whole-file writes.
#include "WholeFile.h"

#include "SystemCalls.h"
#include "TemporaryFile.h"
#include "base/Error.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zentri {
// The bytes go to a new file beside the target, reach the device, and are then renamed over the
// target in one step. rename(2) replaces whatever stands at the path, a symbolic link included,
// so nothing is ever written through a link to a file elsewhere.
void WriteWholeFile(const QString& path, QByteArrayView bytes, FileDurability durability)
{
    const auto fail = [&path](int error) { return CannotCreateFileError(path, qt_error_string(error)); };
    QByteArray sibling;
    const int fd = CreateTemporaryFile(QFileInfo(path).path(), sibling);
    if (fd < 0)
        throw fail(errno);
    // A file that is replaced keeps its permissions, as it would if it were written in place.
    struct stat old = {};
    const QByteArray target = QFile::encodeName(path);
    if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    if (!WriteAll(fd, bytes) || (durability == FileDurability::Synced && System().fsync(fd) != 0)) {
        const int error = errno;
        ::close(fd);
        ::unlink(sibling.constData());
        throw fail(error);
    }
    // A second descriptor of the same open file keeps its lock until the file has its name, so a
    // cleanup never takes the file for one whose write ended.
    const int holder = ::dup(fd);
    if (::close(fd) != 0 || System().rename(sibling.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(sibling.constData());
        if (holder >= 0)
            ::close(holder);
        throw fail(error);
    }
    if (holder >= 0)
        ::close(holder);
}

QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw CannotOpenFileError(path, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw CannotOpenFileError(path, file.errorString());
    return bytes;
}

} // namespace zentri
