// An advisory lock on a folder, held by one process at a time, and released when its holder ends.
#pragma once

#include <QString>

namespace zentri {

// The lock is taken on the folder itself (flock on the folder's own descriptor), so it leaves no
// file behind, and the system drops it when the holding process ends, however it ends.
class FolderLock
{
public:
    enum class Outcome
    {
        Locked,      // held until Release or the end of the object
        Busy,        // another holder kept it for the whole wait
        Unsupported, // the folder is open, but its file system keeps no locks
        Failed       // the folder cannot be opened: missing, not a folder, or a link in its place
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Opens the folder without following a symbolic link in its place and takes the lock, trying
    // again for up to waitMs while another holder has it.
    Outcome Lock(const QString& folder, int waitMs);
    // The system's reason when Lock failed.
    const QString& FailureReason() const { return m_reason; }
    // Makes the folder when it is missing, then locks it as Lock does. A folder that another
    // holder removes or replaces meanwhile (an empty opens folder goes when its last open ends)
    // is made and locked again, so the lock is always on the folder at that path. When the
    // folder cannot be made, the failure's reason is why.
    Outcome MakeAndLock(const QString& folder, int waitMs);
    // Whether the folder now at that path is the one locked: false when it has been removed or
    // replaced since Lock opened it.
    bool Holds(const QString& folder) const;
    void Release();

private:
    int m_fd = -1;
    int m_error = 0;
    QString m_reason;
};

} // namespace zentri
