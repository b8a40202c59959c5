// Taking and releasing the advisory lock of a folder.
#include "FolderLock.h"

#include "SystemCalls.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zentri {
namespace {

constexpr int kRetryMs = 20;
// A folder that keeps vanishing under another holder's hands is given up after this many tries.
constexpr int kMakeAttempts = 100;

} // namespace

FolderLock::~FolderLock()
{
    Release();
}

FolderLock::Outcome FolderLock::Lock(const QString& folder, int waitMs)
{
    Release();
    m_reason.clear();
    m_error = 0;
    // Without the trailing "/", which would make the system follow a link to a folder.
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    m_fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno;
        m_reason = qt_error_string(m_error);
        return Outcome::Failed;
    }
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (System().flock(m_fd, LOCK_EX | LOCK_NB) == 0)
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

FolderLock::Outcome FolderLock::MakeAndLock(const QString& folder, int waitMs)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    for (int attempt = 0;; ++attempt) {
        const int made = ::mkdir(path.constData(), 0777) == 0 ? 0 : errno;
        const Outcome outcome = Lock(folder, waitMs);
        // Gone between being there (made now, or made before) and being opened.
        const bool vanished = outcome == Outcome::Failed && m_error == ENOENT && (made == 0 || made == EEXIST);
        const bool replaced = outcome == Outcome::Locked && !Holds(folder);
        if ((vanished || replaced) && attempt < kMakeAttempts)
            continue;
        if (outcome == Outcome::Failed && made != 0 && made != EEXIST) {
            m_error = made;
            m_reason = qt_error_string(made);
        }
        if (replaced) {
            Release();
            m_error = ENOENT;
            m_reason = qt_error_string(ENOENT);
            return Outcome::Failed;
        }
        return outcome;
    }
}

bool FolderLock::Holds(const QString& folder) const
{
    struct stat held = {};
    struct stat now = {};
    return m_fd >= 0 && ::fstat(m_fd, &held) == 0 &&
           ::lstat(QFile::encodeName(QDir::cleanPath(folder)).constData(), &now) == 0 && held.st_dev == now.st_dev &&
           held.st_ino == now.st_ino;
}

void FolderLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor drops the lock
    m_fd = -1;
}

} // namespace zentri
