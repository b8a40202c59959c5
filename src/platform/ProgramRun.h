// Starting an outside program (the SDK's converter, a desktop tool) and waiting for it.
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

// Runs a command-line tool by its name, looked up on PATH, with its own argument list, and waits
// for it up to the time limit (a tool that outlives it is killed); what it prints is discarded.
// Empty when it ran and exited with code 0; otherwise why not, in the user's words, with the
// first line the tool wrote to its error output.
QString RunTool(const QString& program, const QStringList& arguments, int timeoutMs);

} // namespace zentri
