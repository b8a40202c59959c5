// Entry names as the writer stores them: the 8-bit name of the headers and the Unicode name field.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace zentri {

struct EncodedEntryName
{
    QByteArray bytes;        // the 8-bit name of the local header and the central record
    std::uint16_t flags = 0; // zip::kFlagUtf8Name when the bytes are UTF-8, else 0
};

// The 8-bit form of a stored name: its OEM bytes (CP866) when the name survives the way through
// the ANSI code page (CP1251) and the OEM code page unchanged, otherwise UTF-8 with flag bit 11.
// Printable ASCII names are the same bytes either way.
EncodedEntryName EncodeEntryName(const QString& storedName);

// The Unicode name extra block, header included: ID 0x554E, data size 2n + 8, "NUCX", n, and the
// n UTF-16LE code units of the stored name.
QByteArray UnicodeNameBlock(const QString& storedName);

} // namespace zentri
