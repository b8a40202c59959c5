// Holding a plugin folder while its loose files are written, and refusing links among them.
#pragma once

#include "platform/FolderLock.h"

#include <QString>

namespace zentri {

// A save or a conversion never writes through a symbolic link: it would change a file outside
// the plugin folder. "Плагин не сохранён: «…» — символическая ссылка."
void RefuseLink(const QString& path);

// Makes the plugin folder when it is missing and takes its lock, waiting a moment while another
// editor holds it, so two editors writing one plugin never mix one's descriptor with the other's
// repository file. Refuses a folder that is a link or that another editor keeps; "Cannot create
// file" naming firstFile, the first file to be written there, with the system's reason when the
// folder cannot be made.
void HoldPluginFolder(FolderLock& lock, const QString& folder, const QString& firstFile);

// Removes from a plugin folder what saves that ended without finishing left there: their hidden
// temporary files (those of a write still going on are kept), the plugin's loose descriptor, the
// loose repository files "fac" + five hexadecimal digits + ".cre" (whatever their UID), and the
// hidden temporary files and ".zrk.part" that earlier versions of the save wrote for this plugin
// name. Files of any other name are never touched. The caller holds the folder's lock, so no save
// of the plugin is running.
void RemoveSaveLeftovers(const QString& folder, const QString& pluginName);

} // namespace zentri
