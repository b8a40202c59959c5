// Encoding stored names for the headers: OEM bytes or UTF-8, and the Unicode name field.
#include "EntryNameEncoding.h"

#include "ZipRecords.h"
#include "base/ByteWriter.h"
#include "platform/CodePages.h"

namespace zentri {

EncodedEntryName EncodeEntryName(const QString& storedName)
{
    const QByteArray ansi = EncodeCodePage(storedName, CodePage::Ansi);
    if (DecodeCodePage(ansi, CodePage::Ansi) == storedName) {
        // A few ANSI letters (Serbian, Macedonian, typographic signs) have no OEM byte; their
        // OEM name would read back as "?", so such names go out as UTF-8 like any other name
        // the 8-bit code pages cannot hold.
        QByteArray oem = ConvertCodePage(ansi, CodePage::Ansi, CodePage::Oem);
        if (DecodeCodePage(oem, CodePage::Oem) == storedName)
            return {std::move(oem), 0};
    }
    return {storedName.toUtf8(), zip::kFlagUtf8Name};
}

QByteArray UnicodeNameBlock(const QString& storedName)
{
    const auto units = static_cast<std::uint32_t>(storedName.size());
    QByteArray block;
    block.reserve(12 + 2 * storedName.size());
    ByteWriter out(block);
    out.U16(zip::kUnicodeNameId);
    out.U16(static_cast<std::uint16_t>(2 * units + 8));
    out.U32(zip::kUnicodeNameTag);
    out.U32(units);
    out.Utf16(storedName);
    return block;
}

} // namespace zentri
