// Entry names read from an archive: the 8-bit name, the Unicode name field, and which names are safe to extract.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace zentri {

// The stored name of an 8-bit name from a central record: without flag bit 11 the bytes are OEM
// and are first turned into ANSI bytes; bytes that then form valid UTF-8 with at least one byte
// of 0x80 or more are UTF-8, anything else is ANSI.
QString DecodeEntryName(QByteArrayView name8, std::uint16_t flags);

// The UTF-16 name a 0x554E block carries ("NUCX", a count n, n UTF-16LE code units), or nothing
// when the block's data is not such a field or its count does not fit the data.
std::optional<QString> UnicodeNameField(QByteArrayView data);

// Whether an entry of this stored name may be extracted into a folder at all: it must not be
// empty, ".", "..", hold a NUL, or start with a drive letter or a separator, and its file name
// part must not be "." or "..".
// "\" separates folders as "/" does, whichever tool wrote the archive.
bool IsSafeEntryName(const QString& name);

} // namespace zentri
