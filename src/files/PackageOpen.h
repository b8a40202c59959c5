// Opening a plugin package into the header, the tweak list and the editor.
#pragma once

#include "base/Progress.h"
#include "model/PluginHeader.h"
#include "model/TweakList.h"

#include <QString>
#include <functional>

namespace zentri {

class Prompts;

// Extracts the package into a folder of its own under programFolder + "temp/", reads its
// descriptor into the header and its repository file into the tweak list, and removes the folder.
// In replace mode (appendMode false) the list is emptied and clearEditor runs just before the
// entries are appended; in append mode they go after the existing ones. Ends with "Файл настроек
// не найден!" when there is no repository file. Reading and extracting the package report to
// progress; when the user cancels there, the open ends quietly with nothing changed.
void OpenPackage(const QString& packagePath, const QString& programFolder, PluginHeader& header, TweakList& repos,
                 bool appendMode, const std::function<void()>& clearEditor, Prompts& prompts,
                 Progress& progress = NoProgress());

// Deletes everything below the folder, then the folder; "Could NOT delete " + path for each
// file that stays. Symbolic links are removed, never followed.
void DeleteFolderTree(const QString& folder, Prompts& prompts);

} // namespace zentri
