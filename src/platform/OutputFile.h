// Writing a whole output file named on a command line, as a shell redirection would reach it,
// but replacing a regular file only in one step.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace zentri {

// Writes the bytes to what stands at the path and gives 0, or the system's error number when it
// cannot be written.
// - Nothing there, or a regular file: the bytes go to a new file beside it, reach the device and
//   then take its name in one step; a failed write leaves the old file as it was and no new one.
//   The replaced file's permissions (and owner, where the system allows) are kept.
// - A FIFO, a terminal, a device or a socket: written into as it is, never replaced. Like a shell
//   redirection, opening a FIFO waits for its reader.
// - "/dev/stdout", "/dev/stderr", "/dev/fd/N" and "/proc/self/fd/N": the program's own open
//   descriptor, written as it is (a file the shell opened for appending is appended to).
// - A symbolic link: followed; the link stays, and what it leads to is written as above (a
//   regular file is replaced beside itself). A link that leads nowhere is refused (ENOENT), and a
//   folder gives EISDIR.
// New files beside a regular file are hidden temporary files (TemporaryFileName), locked while
// they are written; those left in the folder by writes that ended without finishing (a killed
// program) are removed by the next write of a file there.
int WriteOutputFile(const QString& path, QByteArrayView bytes);
// The same with the bytes given in pieces, written one after the other as one file.
int WriteOutputFile(const QString& path, const QList<QByteArray>& pieces);

// The regular file that WriteOutputFile replaces for the path: the file itself, through links, or
// the path as given when nothing is there. Empty when the path names anything else (a FIFO, a
// device, a folder, an open descriptor, a link that leads nowhere) or cannot be looked at.
QString ReplacedOutputFile(const QString& path);

// Puts a complete new file in the place of the regular file at target (or where nothing is), as
// WriteOutputFile does with the file it writes: fd is the new file, open for writing, and sibling
// its path, in target's folder. It takes the replaced file's permissions (and owner, where the
// system allows), reaches the device, takes target's name in one step, and the folder's new
// name reaches the device too. 0, or the system's error number with sibling still there.
int PutInPlace(int fd, const QByteArray& sibling, const QString& target);

} // namespace zentri
