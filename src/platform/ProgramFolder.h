// Where the program keeps its working folders (saved plugins, the temp folder).
#pragma once

#include <QString>

namespace zentri {

// The folder of the executable, with a trailing "/", when it can be written and lies outside
// /usr and /opt (a build folder, an unpacked copy); otherwise, for an installed program, the
// per-user data folder $XDG_DATA_HOME/zentri-deviza/, created when missing.
QString ProgramFolder(const QString& executablePath);

} // namespace zentri
