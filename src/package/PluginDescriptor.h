// The plugin descriptor ".plg": the three-line UTF-16 text file that carries the plugin's title and
// description and names the binary repository file beside it in the package.
#pragma once

#include "model/PluginHeader.h"
#include "platform/WholeFile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

namespace zentri {

// What a descriptor points the open flow to: its third line as it stands, which the repository
// file's UID is checked against, and that file's path next to the descriptor.
struct DescriptorTarget
{
    QString baseName;
    QString repositoryFilePath;
};

// The package name + ".plg".
QString DescriptorFileName(const QString& packageName);

// Refuses a plugin name that would put the plugin's files outside its own folder or be taken for
// a file mask: ".", "..", or a name holding "/", "\", "*", "?" or NUL; and the empty name, which
// would save a hidden ".zrk" straight into the plugins folder.
void CheckFileNamePart(const QString& name);

// Writes the lines title, description and base name in place of any file of that name. Line
// breaks (CR LF, a lone CR or LF) and NULs are removed from the title and the description, so
// the file always reads back as the three lines it was written from. The caller creates the
// folder. "Cannot create file "%s". %s" when the file cannot be written. Synced: the file is on
// the device before it takes its name.
void WriteDescriptor(const QString& path, const QString& title, const QString& description, const QString& baseName,
                     FileDurability durability = FileDurability::Synced);

// The bytes WriteDescriptor writes for these texts.
QByteArray DescriptorBytes(const QString& title, const QString& description, const QString& baseName);
// Whether WriteDescriptor writes the text as it is, holding no line break and no NUL it removes.
bool KeptByDescriptor(const QString& text);

// The size in bytes of the file WriteDescriptor writes from these texts, told without building it.
std::uint64_t DescriptorSize(const QString& title, const QString& description, const QString& baseName);

// Fills the header from the descriptor at path, in this order: packageName from the file's own
// name (less its last four characters), then title, description and uidDigits (line 3 less a leading
// "fac") from its lines. A failure leaves the fields set before it with their new values:
// "Cannot open file "%s". %s", or "List index out of bounds (%d)" naming the first missing line.
DescriptorTarget ReadDescriptor(const QString& path, PluginHeader& header);
// The same with the file's bytes given by readBytes(path), which throws as ReadWholeFile does: a
// descriptor extracted into memory. A path without a folder gives a repositoryFilePath without one.
DescriptorTarget ReadDescriptor(const QString& path, PluginHeader& header,
                                const std::function<QByteArray(const QString&)>& readBytes);

} // namespace zentri
