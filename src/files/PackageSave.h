// Saving the open plugin as a package: the descriptor and the repository file packed into
// program folder + PluginName + "/" + PluginName + ".zrk".
#pragma once

#include "model/PluginHeader.h"
#include "model/TweakList.h"

#include <QString>

namespace zentri {

class Prompts;

// Does nothing at all for an empty tweak list; otherwise ends with the message "Готово!".
void SavePackage(const QString& programFolder, const PluginHeader& header, const TweakList& repos, Prompts& prompts);

} // namespace zentri
