// The save flow.
#include "PackageSave.h"

namespace zentri {

void SavePackage(const QString& programFolder, const PluginHeader& header, const TweakList& repos, Prompts& prompts)
{
    Q_UNUSED(programFolder);
    Q_UNUSED(header);
    Q_UNUSED(repos);
    Q_UNUSED(prompts);
}

} // namespace zentri
