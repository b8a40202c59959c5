// Whole-file reads and atomic whole-file writes.
#include "WholeFile.h"

#include "base/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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

// ".zentri-", twelve random letters and digits, ".tmp": short enough to fit beside any target
// whose own name fits, and hidden.
constexpr QStringView kTemporaryPrefix = u".zentri-";
constexpr QStringView kTemporarySuffix = u".tmp";
constexpr qsizetype kTemporaryRandomLength = 12;

bool IsRandomCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z');
}

// A new file beside the target, made exclusively under a name no other writer picks and locked
// for as long as the write holds it open, so a cleanup can tell it from the file of a write that
// ended; -1 with errno set when none can be made.
int CreateSibling(const QString& path, QByteArray& siblingName)
{
    const QString folder = QFileInfo(path).path() + u'/';
    for (int attempt = 0; attempt < 100; ++attempt) {
        siblingName = QFile::encodeName(folder + TemporaryFileName());
        const int fd = ::open(siblingName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST)
            return fd;
    }
    return -1;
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

bool RemoveEndedTemporaryFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st = {};
    // A write still going on holds its file's lock; a file system without locks tells nothing
    // either way, and its files are left alone.
    const bool ended = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    const bool removed = ended && ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed;
}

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
    // A second descriptor of the same open file keeps its lock until the file has its name, so a
    // cleanup never takes the file for one whose write ended.
    const int holder = ::dup(fd);
    if (::close(fd) != 0 || ::rename(sibling.constData(), target.constData()) != 0) {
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
        throw Error(u"Cannot open file \"%1\". %2"_s.arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(u"Cannot open file \"%1\". %2"_s.arg(path, file.errorString()));
    return bytes;
}

} // namespace zentri
