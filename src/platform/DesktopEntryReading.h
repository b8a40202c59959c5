// Reading desktop entries: a value of an entry, the program an entry runs, and whether that
// program is gone for good.
#pragma once

#include <QByteArray>
#include <QString>

namespace zentri {

// The value of the key in the entry's [Desktop Entry] group with its string escapes undone; empty
// when it has none.
QString DesktopValue(const QByteArray& entry, const QByteArray& key);

// Whether the program a TryExec names is missing, as the desktop decides it: an absolute path
// that is no executable file, or a name not found on PATH.
bool ProgramIsGone(const QString& tryExec);

// Whether a program that is missing may only be out of reach for now, as a portable copy on a
// stick or a share that is not mounted: its path lies where removable media are mounted, or the
// nearest of its folders that still exists is a mount point.
bool MayComeBack(const QString& programPath);

// The program file a desktop entry runs, as its TryExec names it (else the first word of its
// Exec, when unquoted), found on PATH when it is a bare name; empty when it cannot be told.
QString EntryProgram(const QByteArray& entry);

// Whether the entry at the path is a regular file that runs the executable itself.
bool EntryRuns(const QString& entryPath, const QString& executablePath);

} // namespace zentri
