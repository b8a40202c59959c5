// Registering the editor with the desktop as the program that opens ".zrk" plugin packages.
#pragma once

#include <QString>

namespace zentri {

// The Exec value of a desktop entry that opens one file with the executable: its path, quoted
// and escaped by the Desktop Entry rules when it holds a reserved character, then "%f".
QString DesktopExecValue(const QString& executablePath);

// Registers the executable, for the current user, as the program that opens plugin packages:
// the MIME type for *.zrk in $XDG_DATA_HOME/mime/packages/zentri-deviza.xml (then
// update-mime-database), the desktop entry $XDG_DATA_HOME/applications/zentri-deviza.desktop and
// the default in $XDG_CONFIG_HOME/mimeapps.list, every other line of which is kept. Each file is
// replaced whole, atomically. The folders are those of XdgDataHome() and XdgConfigHome(). A file
// that cannot be written or a failed database update throws "Failed to set data for ''"; so do a
// missing data or config folder and a mimeapps.list that is not a regular file, and then nothing
// is written. Running it again leaves the same single registration.
void AssociatePackages(const QString& executablePath);

} // namespace zentri
