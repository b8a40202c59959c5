// Conversions between UTF-16 and the 8-bit code pages of entry names in ZIP archives: CP1251
// stands for the ANSI code page and CP866 for the OEM code page, as on a Russian system.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace zentri {

enum class CodePage
{
    Ansi,
    Oem
};

// Each character the code page lacks becomes "?".
QByteArray EncodeCodePage(const QString& text, CodePage codePage);
// Each byte the code page does not define becomes "?".
QString DecodeCodePage(QByteArrayView bytes, CodePage codePage);
// Byte for byte from one code page to the other (OEM names to ANSI and back).
QByteArray ConvertCodePage(QByteArrayView bytes, CodePage from, CodePage to);
// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(QByteArrayView bytes);
// The text of such bytes, decoded in the same pass (a byte order mark at the start left out, as
// QString::fromUtf8 leaves it out); none for other bytes.
std::optional<QString> ValidUtf8Text(QByteArrayView bytes);

} // namespace zentri
