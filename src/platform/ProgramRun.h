// Starting an outside program (the SDK's converter) and waiting for it.
#pragma once

#include <QString>
#include <QStringList>

namespace zentri {

// Whether the file is a Windows program (it starts with the "MZ" of an executable's header),
// which has to be started through Wine.
bool IsWindowsProgram(const QString& path);

// Starts the program with its own argument list, never through a shell: directly when it is a
// native executable, through "wine" when it is a Windows program. Waits for it without a time
// limit. False when it cannot be started; its exit code is not looked at.
bool RunProgramAndWait(const QString& program, const QStringList& arguments);

} // namespace zentri
