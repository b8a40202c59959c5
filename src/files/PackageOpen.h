// Opening a plugin package into the header, the tweak list and the editor.
#pragma once

#include "model/PluginHeader.h"
#include "model/TweakList.h"

#include <QString>
#include <functional>

namespace zentri {

class Prompts;

// Extracts the package into programFolder + "temp/", reads its descriptor into the header and
// its repository file into the tweak list. In replace mode (appendMode false) the list is
// emptied and clearEditor runs just before the entries are appended; in append mode they go
// after the existing ones. Ends with "Файл настроек не найден!" when there is no repository file.
void OpenPackage(const QString& packagePath, const QString& programFolder, PluginHeader& header, TweakList& repos,
                 bool appendMode, const std::function<void()>& clearEditor, Prompts& prompts);

// Deletes everything below the folder, then the folder; "Could NOT delete " + path for each
// file that stays. Symbolic links are removed, never followed.
void DeleteFolderTree(const QString& folder, Prompts& prompts);

} // namespace zentri
