// Where the program keeps its working folders (saved plugins, the temp folder).
#pragma once

#include <QString>

namespace zentri {

// The folder of the executable, with a trailing "/", when it can be written and lies outside
// /usr and /opt (a build folder, an unpacked copy); otherwise, for an installed program, the
// per-user data folder (XdgDataHome()) + "zentri-deviza/", created when missing. Throws Error
// when there is nowhere to work: no per-user data folder, or one that cannot be created.
QString ProgramFolder(const QString& executablePath);

} // namespace zentri
