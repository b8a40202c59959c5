// Making, finding stale, and removing the working folders of opens.
#include "WorkingFolder.h"

#include "base/Error.h"
#include "base/SilentPrompts.h"
#include "platform/FolderTree.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

const QString kFolderPrefix = u"open-"_s;
// Another editor holds the root while it makes its folder and removes ended ones, or while it
// saves (or converts) a plugin that happens to be called like the root; an open waits that long
// at most, then says the folder is taken.
constexpr int kRootWaitMs = 5000;
constexpr int kAttempts = 100;
const QString kBusyReason = u"Папку занимает другая копия редактора."_s;

// Folders of ended opens are removed as well as can be; what cannot go is tried again next time,
// and nobody is asked about it.
SilentPrompts Unheard()
{
    return SilentPrompts(FileFailureAnswer::Ignore);
}

Error NoFolderError(const QString& root, const QString& reason)
{
    return Error(u"Пакет не открыт: не удалось создать рабочую папку в «%1». %2"_s.arg(root, reason));
}

// A symbolic link in the root's place is removed, so nothing is ever extracted where it points.
void RemoveLinkAt(const QByteArray& root)
{
    struct stat st = {};
    if (::lstat(root.constData(), &st) == 0 && S_ISLNK(st.st_mode))
        ::unlink(root.constData());
}

// Removes every folder of an open whose program has ended: its lock can be taken. The lock of a
// running open's folder cannot, and a folder whose file system keeps no locks is never touched.
void RemoveEndedOpens(const QString& root)
{
    const QFileInfoList entries = QDir(root).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    SilentPrompts unheard = Unheard();
    for (const QFileInfo& entry : entries) {
        if (!entry.fileName().startsWith(kFolderPrefix) || entry.isSymLink())
            continue;
        FolderLock probe;
        if (probe.Lock(entry.absoluteFilePath(), 0) == FolderLock::Outcome::Locked)
            DeleteFolderTree(entry.absoluteFilePath(), unheard);
    }
}

} // namespace

WorkingFolder::WorkingFolder(const QString& root) : m_root(QDir::cleanPath(root))
{
    RemoveLinkAt(QFile::encodeName(m_root));
    FolderLock rootLock;
    const FolderLock::Outcome outcome = rootLock.MakeAndLock(m_root, kRootWaitMs);
    if (outcome == FolderLock::Outcome::Failed)
        throw NoFolderError(m_root, rootLock.FailureReason());
    if (outcome == FolderLock::Outcome::Busy)
        throw NoFolderError(m_root, kBusyReason);

    RemoveEndedOpens(m_root);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString path =
            m_root + u'/' + kFolderPrefix + QString::number(QRandomGenerator::system()->generate64(), 36);
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            throw NoFolderError(m_root, qt_error_string(errno));
        }
        const FolderLock::Outcome own = m_lock.Lock(path, 0);
        if (own != FolderLock::Outcome::Locked && own != FolderLock::Outcome::Unsupported) {
            // A lock that another holder has comes with no reason of the system's own.
            const QString reason = own == FolderLock::Outcome::Busy ? kBusyReason : m_lock.FailureReason();
            ::rmdir(QFile::encodeName(path).constData());
            throw NoFolderError(m_root, reason);
        }
        m_path = path + u'/';
        return;
    }
    throw NoFolderError(m_root, qt_error_string(EEXIST));
}

WorkingFolder::~WorkingFolder()
{
    SilentPrompts unheard = Unheard();
    Remove(unheard);
}

void WorkingFolder::Remove(Prompts& prompts)
{
    if (m_path.isEmpty())
        return;
    // The folder goes while its lock is held, so no other open ever takes it for an ended one.
    DeleteFolderTree(m_path, prompts);
    m_lock.Release();
    m_path.clear();
    // The root goes when it is empty; the root's lock keeps this from pulling it away under an
    // open that is making its folder there.
    FolderLock rootLock;
    if (rootLock.Lock(m_root, 0) == FolderLock::Outcome::Locked)
        ::rmdir(QFile::encodeName(m_root).constData());
}

} // namespace zentri
