// The hidden temporary files that whole-file writes fill beside their target before the file takes
// the target's name, and the cleanup of those left by writes that ended without finishing.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zentri {

// The name of a temporary file: ".zentri-", twelve random letters and digits, ".tmp" — 24 bytes,
// so it fits in any folder where the target's own name fits.
QString TemporaryFileName();

// Whether a file name has the shape TemporaryFileName gives.
bool IsTemporaryFileName(const QString& name);

// Makes a new temporary file in the folder under a name no other writer picks, and locks it for as
// long as it is open, so a cleanup can tell it from the file of a write that ended. Gives its
// descriptor and sets `path` to its path, or gives -1 with errno set when none can be made.
int CreateTemporaryFile(const QString& folder, QByteArray& path);

// Removes the temporary file at path when no write holds it any more: only a regular file of the
// user's own whose lock can be taken; whether it was removed. A file system without locks tells
// nothing either way, and its files are left alone.
bool RemoveEndedTemporaryFile(const QString& path);

// Removes, as RemoveEndedTemporaryFile, every file in the folder whose name has the shape
// TemporaryFileName gives.
void RemoveEndedTemporaryFiles(const QString& folder);

// Writes all the bytes, going on after a short write; false with errno set when one fails.
bool WriteAll(int fd, QByteArrayView bytes);

} // namespace zentri
