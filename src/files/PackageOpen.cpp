// The open flow.
#include "PackageOpen.h"

namespace zentri {

void OpenPackage(const QString& packagePath, const QString& programFolder, PluginHeader& header, TweakList& repos,
                 bool appendMode, const std::function<void()>& clearEditor, Prompts& prompts)
{
    Q_UNUSED(packagePath);
    Q_UNUSED(programFolder);
    Q_UNUSED(header);
    Q_UNUSED(repos);
    Q_UNUSED(appendMode);
    Q_UNUSED(clearEditor);
    Q_UNUSED(prompts);
}

void DeleteFolderTree(const QString& folder, Prompts& prompts)
{
    Q_UNUSED(folder);
    Q_UNUSED(prompts);
}

} // namespace zentri
