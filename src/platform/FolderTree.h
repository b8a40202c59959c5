// Deleting a folder with everything in it, never through a symbolic link.
#pragma once

#include <QString>

namespace zentri {

class Prompts;

// Deletes everything below the folder, then the folder; "Could NOT delete " + path for each
// file that stays. Symbolic links are removed, never followed; a folder that is a link is left.
void DeleteFolderTree(const QString& folder, Prompts& prompts);

} // namespace zentri
