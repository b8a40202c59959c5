// Registering the editor with the desktop as the program that opens ".zrk" plugin packages.
#pragma once

#include <QString>

namespace zentri {

// The Exec value of a desktop entry that opens one file with the executable: its path, quoted
// and escaped by the Desktop Entry rules when it holds a reserved character, then "%f".
QString DesktopExecValue(const QString& executablePath);

// Registers the executable, for the current user, as the program that opens plugin packages:
// the MIME type for *.zrk in $XDG_DATA_HOME/mime/packages/zentri-deviza.xml (then
// update-mime-database), the desktop entry $XDG_DATA_HOME/applications/zentri-deviza.desktop
// (then update-desktop-database on its folder, when that tool is installed) and the default in
// $XDG_CONFIG_HOME/mimeapps.list, every other line of which is kept. Each file is replaced whole,
// atomically. The folders are those of XdgDataHome() and XdgConfigHome().
//
// Any failure throws "Failed to set data for ''" with details that name the step, the file or
// tool and the system's reason: a missing data or config folder and a mimeapps.list that is not
// a regular file before anything is written; a file that cannot be written, a database tool that
// is missing (update-mime-database) or fails, after which every file written so far gets back its
// earlier content (or is removed), the folders made are removed and the MIME database is rebuilt
// from the definitions as they were. Running it again leaves the same single registration.
//
// The entry carries TryExec with the executable's path, so the desktop drops it from its menus
// once that program is gone.
//
// When the first entry of that name installed with the system ($XDG_DATA_DIRS) runs this very
// executable (its TryExec, else its Exec, found on PATH), the system's package already brought the
// entry and the MIME type: only the default in mimeapps.list is set, and what an earlier
// registration of the same executable left (the user's entry, and the user's MIME type when
// update-mime-database is there to rebuild the database) is removed, so nothing of the user's own
// but the default outlives the package.
void AssociatePackages(const QString& executablePath);

// Removes the user's zentri-deviza.desktop when the program its TryExec names is gone (a copy of
// the editor deleted after it registered itself; not one on media or a share that is only not
// mounted now) and an entry installed with the system is found
// in $XDG_DATA_DIRS: the stale entry would otherwise stand in front of it, as an entry in the
// user's folder hides one of the same name in the system's. The defaults in mimeapps.list name
// the entry, not the program, and then lead to the system's. True when it removed the entry.
bool DropStaleDesktopEntry();

} // namespace zentri
