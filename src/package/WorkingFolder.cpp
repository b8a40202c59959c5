// Making, finding stale, and removing the working folders of opens.
#include "WorkingFolder.h"

#include "base/Error.h"
#include "base/SilentPrompts.h"
#include "platform/FolderTree.h"
#include "platform/LockedFolders.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

const QString kFolderPrefix = u"open-"_s;
// Another editor holds the opens folder while it makes its folder and removes ended ones, or
// while it saves (or converts) a plugin that happens to be called like the opens folder; an open
// waits that long at most, then says the folder is taken.
constexpr int kOpensFolderWaitMs = 5000;
const QString kBusyReason = u"Папку занимает другая копия редактора."_s;

Error NoFolderError(const QString& opensFolder, const QString& reason)
{
    return Error(u"Пакет не открыт: не удалось создать рабочую папку в «%1». %2"_s.arg(opensFolder, reason));
}

// A symbolic link in the opens folder's place is removed, so nothing is ever extracted where it
// points.
void RemoveLinkAt(const QByteArray& opensFolder)
{
    struct stat st = {};
    if (::lstat(opensFolder.constData(), &st) == 0 && S_ISLNK(st.st_mode))
        ::unlink(opensFolder.constData());
}

} // namespace

WorkingFolder::WorkingFolder(const QString& opensFolder) : m_opensFolder(QDir::cleanPath(opensFolder))
{
    RemoveLinkAt(QFile::encodeName(m_opensFolder));
    FolderLock opensFolderLock;
    const FolderLock::Outcome outcome = opensFolderLock.MakeAndLock(m_opensFolder, kOpensFolderWaitMs);
    if (outcome == FolderLock::Outcome::Failed)
        throw NoFolderError(m_opensFolder, opensFolderLock.FailureReason());
    if (outcome == FolderLock::Outcome::Busy)
        throw NoFolderError(m_opensFolder, kBusyReason);

    // While the opens folder is locked no other open makes or removes a folder in it, so a fresh
    // folder's lock that someone else holds is a failure, not a race.
    RemoveEndedFolders(m_opensFolder, kFolderPrefix);
    const LockedFolder made = MakeLockedFolder(m_opensFolder, kFolderPrefix, m_lock, 0, WhenBusy::GiveUp);
    switch (made.outcome) {
    case LockedFolder::Outcome::Made: m_path = made.path + u'/'; return;
    case LockedFolder::Outcome::Busy: throw NoFolderError(m_opensFolder, kBusyReason);
    case LockedFolder::Outcome::Failed: break;
    }
    throw NoFolderError(m_opensFolder, made.reason);
}

WorkingFolder::~WorkingFolder()
{
    // What cannot go is tried again by the next open, and nobody is asked about it.
    SilentPrompts unheard(FileFailureAnswer::Ignore);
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
    // The opens folder goes when it is empty; its lock keeps this from pulling it away under an
    // open that is making its folder there.
    FolderLock opensFolderLock;
    if (opensFolderLock.Lock(m_opensFolder, 0) == FolderLock::Outcome::Locked)
        ::rmdir(QFile::encodeName(m_opensFolder).constData());
}

} // namespace zentri
