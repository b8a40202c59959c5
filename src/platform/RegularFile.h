// Opening a file for reading only when it is a regular file, without ever blocking on the open.
#pragma once

#include <QFile>
#include <QString>

namespace zentri {

// Opens the file at the path read-only into `file` when it is a regular file (or a symbolic
// link to one). A FIFO, a device, a socket or a folder in its place is refused without
// waiting for a writer or reading endlessly: false, with the system's reason in `reason`.
bool OpenRegularFile(QFile& file, const QString& path, QString* reason = nullptr);

} // namespace zentri
