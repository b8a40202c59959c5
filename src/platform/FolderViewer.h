// Whether the desktop can show a folder: the program that opens it and the one it would open.
#pragma once

#include <QString>

namespace zentri {

// Empty when the desktop has a program to show the folder with: xdg-open is installed and
// xdg-mime names a default for folders (inode/directory). Otherwise why not, in the user's words.
QString NoFolderViewerReason();

} // namespace zentri
