// Making a run's own locked folder, and removing the folders of ended runs.
#include "RunFolder.h"

#include "FolderTree.h"
#include "LockedFolders.h"
#include "base/SilentPrompts.h"

namespace zentri {
namespace {

// Another run holds a fresh folder's lock only while it finds the folder to be its own.
constexpr int kLockWaitMs = 2000;

} // namespace

RunFolder::RunFolder(const QString& parent, const QString& prefix)
{
    RemoveEndedFolders(parent, prefix);
    const LockedFolder made = MakeLockedFolder(parent, prefix, m_lock, kLockWaitMs, WhenBusy::TryAnother);
    m_path = made.path;
    m_reason = made.reason;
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
