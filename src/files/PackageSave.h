// Saving the open plugin as a package: the descriptor and the repository file packed into
// program folder + PluginName + "/" + PluginName + ".zrk".
#pragma once

#include "model/PluginHeader.h"
#include "model/TweakList.h"

#include <QString>
#include <functional>

namespace zentri {

class Prompts;

// Whether the save may replace the package already at packagePath; without it, it may.
using MayReplacePackage = std::function<bool(const QString& packagePath)>;

// Does nothing at all for an empty tweak list; otherwise ends with the message "Готово!". When a
// package is already where this one goes, mayReplace is asked (with the plugin folder held, before
// anything is written); when it answers false the save ends there, writing and saying nothing.
void SavePackage(const QString& programFolder, const PluginHeader& header, const TweakList& repos, Prompts& prompts,
                 const MayReplacePackage& mayReplace = {});

// Where the package of the plugin named pluginName is saved: programFolder + pluginName + "/" +
// pluginName + ".zrk".
QString SavedPackagePath(const QString& programFolder, const QString& pluginName);

} // namespace zentri
