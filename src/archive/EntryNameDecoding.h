// Entry names read from an archive: the 8-bit name, the Unicode name field, and which names are safe to extract.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace zentri {

// Whether an 8-bit name without flag bit 11 is UTF-8 as the ZIP tools of Linux write it: valid
// UTF-8 with at least one multi-byte sequence, unless it is also a plain OEM name of lower-case
// Cyrillic letters.
bool IsUnflaggedUtf8Name(QByteArrayView name8);

// Where an 8-bit name was read, which decides what its unflagged bytes are taken for. A central
// record's name is OEM; so is a local header's found behind an end record, which says the archive
// was written with OEM names. A local header scanned with no end record at all gives no such sign:
// its bytes are read as ANSI. Only the central directory looks for UTF-8 in the ANSI bytes an OEM
// name turns into; a scanned name keeps the ANSI reading.
enum class EntryNameSource
{
    CentralRecord,
    LocalHeaderBehindEndRecord,
    LocalHeaderAlone,
};

// The stored name of an 8-bit name: a flagged name, or an unflagged one as Linux writes them
// (IsUnflaggedUtf8Name), is taken as it is (UTF-8); any other name is read as its source says:
// OEM bytes are first turned into ANSI bytes; from a central record, bytes that then form valid
// UTF-8 with at least one byte of 0x80 or more are UTF-8; anything else is ANSI.
QString DecodeEntryName(QByteArrayView name8, std::uint16_t flags,
                        EntryNameSource source = EntryNameSource::CentralRecord);

// The UTF-16 name a 0x554E block carries ("NUCX", a count n, n UTF-16LE code units), or nothing
// when the block's data is not such a field or its count does not fit the data.
std::optional<QString> UnicodeNameField(QByteArrayView data);

// The UTF-8 name of Info-ZIP's Unicode path field (header ID 0x7075: version 1, the CRC-32 of the
// 8-bit name as stored, the name in UTF-8), or nothing when the field is not of that version,
// its CRC belongs to another 8-bit name, or its name is not valid UTF-8.
std::optional<QString> UnicodePathField(QByteArrayView data, QByteArrayView name8);

// Whether an entry of this stored name may be extracted into a folder at all: it must not be
// empty, ".", "..", hold a NUL, or start with a drive letter or a separator, and its file name
// part must not be "." or "..".
// "\" separates folders as "/" does, whichever tool wrote the archive.
bool IsSafeEntryName(const QString& name);

} // namespace zentri
