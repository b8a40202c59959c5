// Reading and writing a small file whole, with the file errors the user sees.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zentri {

// Whether a written file must be on the device before it takes its name, or may stay in the
// system's cache: a working file that is packed and removed protects nothing once on the device.
enum class FileDurability
{
    Synced,
    Cached
};

// Writes the bytes in place of any file of that name, atomically: a write that fails leaves the
// old file as it was, and a symbolic link of that name is replaced, never written through. The
// bytes first fill a temporary file beside it (CreateTemporaryFile), locked until it has the name.
// "Cannot create file "%s". %s" with the system's reason when the file cannot be written.
void WriteWholeFile(const QString& path, QByteArrayView bytes, FileDurability durability = FileDurability::Synced);

// "Cannot open file "%s". %s" when the file cannot be opened or read.
QByteArray ReadWholeFile(const QString& path);

} // namespace zentri
