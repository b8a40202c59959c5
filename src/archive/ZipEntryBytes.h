// The bytes of an entry the archive writes, stored uncompressed: its local header, its central
// record and the central directory with its end record. Shared by the archive's update and by
// the archive made whole in memory.
#pragma once

#include "EntryNameEncoding.h"
#include "ZipArchive.h"
#include "ZipRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>

namespace zentri {

// Without Zip64 every size and offset is 32 bits, and 0xFFFFFFFF itself tells readers to look
// for Zip64 fields: an entry must end below it.
inline constexpr qint64 kArchiveLimit = 0xFFFFFFFF;
// The placeholder CRC of a local header whose data is still being copied.
inline constexpr std::uint32_t kCrcPlaceholder = 0xFFFFFFFF;

// A new entry of that name, attributes and time (the present moment when the time has no DOS form).
ZipDirEntry NewEntry(const QString& storedName, std::uint32_t attributes, const QDateTime& modified);

// An entry's name as its headers hold it: the 8-bit name and the Unicode name block.
struct EntryName
{
    EncodedEntryName encoded;
    QByteArray extra;
};

EntryName NameOf(const ZipDirEntry& entry);

// Whether an entry of that length at offset would end where a 32-bit size or offset no longer holds.
bool PastArchiveLimit(qint64 offset, const EntryName& name, qint64 length);

// The local header of an entry of `length` bytes; with `complete`, as it stands once its data is
// written (CRC-32, sizes and extra block), else with the placeholder CRC and without them.
zip::LocalHeader LocalHeaderOf(const ZipDirEntry& entry, const EntryName& name, qint64 length, bool complete,
                               std::uint32_t crc = 0);

// The local header followed by the entry's name and its Unicode name block.
QByteArray LocalHeadBytes(const zip::LocalHeader& header, const EntryName& name);

// The entry's central record once its data, described by its complete local header, is written at offset.
void FinishEntry(ZipDirEntry& entry, const EntryName& name, const zip::LocalHeader& header, qint64 offset);

// The central directory of the entries, starting at offset `start`, and the end record behind it.
void CentralDirectoryBytes(const QList<ZipDirEntry>& directory, qint64 start, QByteArray& records,
                           QByteArray& endRecord);

} // namespace zentri
