// The file search of AddFiles: the files a mask names in its own folder, with the attribute word
// and modification time the archive records for each.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace zentri {

struct FoundFile
{
    QString path;                 // absolute
    std::uint32_t attributes = 0; // zip::kAttrArchive, plus zip::kAttrReadOnly when nobody may write it
    QDateTime modified;           // invalid when it cannot be read
    std::uint64_t device = 0;     // with inode: which file this is, whatever path names it
    std::uint64_t inode = 0;
};

// The attribute word of a file of this mode: the archive bit, and the read-only bit when its owner
// may not write it.
std::uint32_t FileAttributes(unsigned mode);

// The attribute word of a regular file this process makes now (mode 0666 less its umask), as the
// search would find it.
std::uint32_t NewFileAttributes();

// The regular files that fileMask names: one path, or a folder and a last part with "*" and "?"
// (any case; "*.*" is any name). Only that folder is searched, symbolic links are never followed
// and folders and special files are never taken. A file is taken when it passes the attribute
// filter and matches none of the exclusion masks (a mask with a folder part is matched against
// the full path, one without against the file name). Ordered by name.
QList<FoundFile> SearchFiles(const QString& fileMask, std::uint32_t searchAttr, const QStringList& exclusionMasks);

// Whether the search takes a file of these attributes: none of its hidden, system and volume bits
// is missing from searchAttr, and it shares a bit with searchAttr other than the folder bit (a file
// without any bit needs the read-only, hidden, system and archive bits in searchAttr).
bool PassesSearchAttributes(std::uint32_t attributes, std::uint32_t searchAttr);

} // namespace zentri
