// Resolving the per-user XDG base folders from the environment, without guessing a home.
#include "XdgFolders.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// A relative value in the variable is ignored, as the desktop tools ignore it. QDir::homePath()
// is not used for the fallback: it answers "/" when HOME is unset.
QString XdgBaseFolder(const char* variable, const QString& homeSuffix)
{
    const QString value = qEnvironmentVariable(variable);
    if (QDir::isAbsolutePath(value))
        return value;
    const QString home = qEnvironmentVariable("HOME");
    if (QDir::isAbsolutePath(home))
        return home + homeSuffix;
    return {};
}

} // namespace

QString XdgDataHome()
{
    return XdgBaseFolder("XDG_DATA_HOME", u"/.local/share"_s);
}

QString XdgConfigHome()
{
    return XdgBaseFolder("XDG_CONFIG_HOME", u"/.config"_s);
}

} // namespace zentri
