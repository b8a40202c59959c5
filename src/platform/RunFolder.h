// A folder of one run's own, in a shared folder such as the system's temporary folder, and the
// removal of those left by runs that ended without removing theirs.
#pragma once

#include "FolderLock.h"

#include <QString>

namespace zentri {

// The folder is locked for as long as it lives, so a later run can tell it from one left by a
// run that was killed: that one's lock can be taken, and it goes with everything in it.
class RunFolder
{
public:
    // Removes the folders "<prefix>…" in `parent` that are the user's own and whose run has
    // ended, then makes a fresh one, readable by the user only. Invalid, with the system's
    // reason, when none can be made.
    RunFolder(const QString& parent, const QString& prefix);
    // Removes the folder with everything in it.
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    bool IsValid() const { return !m_path.isEmpty(); }
    // Without a trailing "/"; empty when invalid.
    const QString& Path() const { return m_path; }
    const QString& FailureReason() const { return m_reason; }

private:
    QString m_path;
    QString m_reason;
    FolderLock m_lock;
};

} // namespace zentri
