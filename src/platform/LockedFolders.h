// Private locked folders under a shared parent: making a fresh one, and removing those whose
// holder has ended.
#pragma once

#include "FolderLock.h"

#include <QString>

namespace zentri {

// A folder is locked for as long as its holder uses it, so a later run can tell it from one left
// by a run that was killed: that one's lock can be taken, and it goes with everything in it.

struct LockedFolder
{
    enum class Outcome
    {
        Made,
        Busy,  // someone else held the fresh folder's lock for the whole wait; the folder is gone
        Failed // no folder could be made or opened: `reason` says why
    };
    Outcome outcome = Outcome::Failed;
    QString path; // without a trailing "/"; empty unless made
    QString reason;
};

// What to do when someone else holds a fresh folder's lock: make another one, or give up.
enum class WhenBusy
{
    TryAnother,
    GiveUp
};

// Makes a fresh folder "<prefix>" + a random name in `parent`, readable by the user only (0700,
// whatever the umask), and locks it with `lock`, waiting up to lockWaitMs for another holder. A
// folder that another run removes meanwhile, taking it for an ended one, is replaced by a new one;
// on a file system without locks the folder is made unlocked.
LockedFolder MakeLockedFolder(const QString& parent, const QString& prefix, FolderLock& lock, int lockWaitMs,
                              WhenBusy whenBusy);

// Removes the folders "<prefix>…" in `parent` that are the user's own, no symbolic link, and whose
// lock can be taken: their holder has ended. A running holder's folder is never touched, nor one
// whose file system keeps no locks. Files that stay are tried again next time, and nobody is asked
// about them.
void RemoveEndedFolders(const QString& parent, const QString& prefix);

} // namespace zentri
