// Writing a whole output file named on a command line, as a shell redirection would reach it,
// but replacing a regular file only in one step.
#pragma once

#include <QByteArrayView>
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

} // namespace zentri
