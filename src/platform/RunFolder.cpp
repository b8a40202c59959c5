// Making a run's own locked folder, and removing the folders of ended runs.
#include "RunFolder.h"

#include "FolderTree.h"
#include "base/SilentPrompts.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

constexpr int kAttempts = 100;
// Another run holds a fresh folder's lock only while it finds the folder to be its own.
constexpr int kLockWaitMs = 2000;

// Removes the user's own folders "<prefix>…" whose lock can be taken: their run has ended. A
// running one's lock cannot, and a folder whose file system keeps no locks is never touched.
void RemoveEndedRuns(const QString& parent, const QString& prefix)
{
    // Files that stay are tried again by the next run, and nobody is asked about them.
    SilentPrompts unheard(FileFailureAnswer::Ignore);
    const QStringList names = QDir(parent).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!name.startsWith(prefix))
            continue;
        const QString path = parent + u'/' + name;
        struct stat st = {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        FolderLock probe;
        if (probe.Lock(path, 0) == FolderLock::Outcome::Locked && probe.Holds(path))
            DeleteFolderTree(path, unheard); // while locked, so no run takes it meanwhile
    }
}

} // namespace

RunFolder::RunFolder(const QString& parent, const QString& prefix)
{
    const QString root = QDir::cleanPath(parent);
    RemoveEndedRuns(root, prefix);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString path = root + u'/' + prefix + QString::number(QRandomGenerator::system()->generate64(), 36);
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            m_reason = qt_error_string(errno);
            return;
        }
        // Another run may take the fresh, still unlocked folder for an ended one and remove it:
        // then a new one is made.
        const FolderLock::Outcome outcome = m_lock.Lock(path, kLockWaitMs);
        if ((outcome == FolderLock::Outcome::Locked && m_lock.Holds(path)) ||
            outcome == FolderLock::Outcome::Unsupported) {
            m_path = path;
            return;
        }
        m_lock.Release();
    }
    m_reason = qt_error_string(EEXIST);
}

RunFolder::~RunFolder()
{
    if (m_path.isEmpty())
        return;
    SilentPrompts unheard(FileFailureAnswer::Ignore);
    DeleteFolderTree(m_path, unheard);
    m_lock.Release();
}

} // namespace zentri
