// Holding a plugin folder while its loose files are written, and refusing links among them.
#pragma once

#include "platform/FolderLock.h"

#include <QString>

namespace zentri {

// A save or a conversion never writes through a symbolic link: it would change a file outside
// the plugin folder. Why a path is refused, "Плагин не сохранён: «…» — символическая ссылка.",
// or an empty text when it is no link.
QString LinkRefusal(const QString& path);
// Throws Error with the LinkRefusal of a link.
void RefuseLink(const QString& path);

// Makes the plugin folder when it is missing and takes its lock, waiting a moment while another
// editor holds it, so two editors writing one plugin never mix one's descriptor with the other's
// repository file. Gives why a folder that is a link or that another editor keeps is refused, an
// empty text once the folder is held; throws Error "Cannot create file" naming firstFile, the
// first file to be written there, with the system's reason when the folder cannot be made.
[[nodiscard]] QString HoldPluginFolder(FolderLock& lock, const QString& folder, const QString& firstFile);

// Removes from a plugin folder what saves that ended without finishing left there: their hidden
// temporary files (those of a write still going on are kept), the plugin's loose descriptor, the
// loose repository files "fac" + five hexadecimal digits + ".cre" (whatever their UID), and the
// hidden temporary files and ".zrk.part" that earlier versions of the save wrote for this plugin
// name. Files of any other name are never touched. The caller holds the folder's lock, so no save
// of the plugin is running.
void RemoveSaveLeftovers(const QString& folder, const QString& packageName);

} // namespace zentri
