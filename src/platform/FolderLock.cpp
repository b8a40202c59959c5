// Taking and releasing the advisory lock of a folder.
#include "FolderLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentri {
namespace {

constexpr int kRetryMs = 20;

} // namespace

FolderLock::~FolderLock()
{
    Release();
}

FolderLock::Outcome FolderLock::Lock(const QString& folder, int waitMs)
{
    Release();
    m_reason.clear();
    const QByteArray path = QFile::encodeName(folder);
    m_fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0) {
        m_reason = QString::fromLocal8Bit(std::strerror(errno));
        return Outcome::Failed;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
            return Outcome::Locked;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return Outcome::Unsupported;
        if (waited.elapsed() >= waitMs) {
            Release();
            return Outcome::Busy;
        }
        QThread::msleep(kRetryMs);
    }
}

bool FolderLock::Holds(const QString& folder) const
{
    struct stat held = {};
    struct stat now = {};
    return m_fd >= 0 && ::fstat(m_fd, &held) == 0 && ::lstat(QFile::encodeName(folder).constData(), &now) == 0 &&
           held.st_dev == now.st_dev && held.st_ino == now.st_ino;
}

void FolderLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor drops the lock
    m_fd = -1;
}

} // namespace zentri
