// The folder of one open's own, where its package is extracted and read, and nothing else is.
#pragma once

#include "platform/FolderLock.h"

#include <QString>

namespace zentri {

class Prompts;

// Opens share one opens folder (ProgramFolders::opens), and each gets a fresh folder
// "open-…" under it that no other open, save or process uses. The folder is locked for as long
// as it lives, so an open in another editor can tell it from one left by a program that ended.
class WorkingFolder
{
public:
    // Makes the opens folder when it is missing (a symbolic link in its place is removed, never
    // followed), removes the folders left by opens whose program has ended, and makes a fresh
    // folder. Throws Error when no folder of its own can be had.
    explicit WorkingFolder(const QString& opensFolder);
    // Removes the folder with everything in it, without a word, unless Remove already did.
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    // Ends in "/".
    const QString& Path() const { return m_path; }
    // Removes the folder now, "Could NOT delete " + path for each file that stays, and the opens
    // folder too when nothing else is left in it.
    void Remove(Prompts& prompts);

private:
    QString m_opensFolder;
    QString m_path;
    FolderLock m_lock;
};

} // namespace zentri
