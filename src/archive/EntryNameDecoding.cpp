// Decoding entry names and keeping extraction inside its folder.
#include "EntryNameDecoding.h"

#include "ZipRecords.h"
#include "base/ByteReader.h"
#include "base/Utf16Le.h"
#include "platform/CodePages.h"

#include <algorithm>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace zentri {

// One shape of valid UTF-8 is also a plain OEM name: lower-case Cyrillic letters that happen to
// form only three- and four-byte sequences of "р"…"я", "ё" followed by "а"…"п" ("сон", "тип");
// those stay OEM names, as they always read. Names from Linux break that shape at once: Cyrillic
// there is two-byte sequences, and other scripts' continuation bytes spread over the whole range.
bool IsUnflaggedUtf8Name(QByteArrayView name8)
{
    if (!IsValidUtf8(name8))
        return false;
    bool multiByte = false;
    bool oemShape = true;
    for (qsizetype i = 0; i < name8.size(); ++i) {
        const auto b = static_cast<unsigned char>(name8[i]);
        if (b < 0x80)
            continue;
        multiByte = true;
        const bool lead = b >= 0xC0;
        if ((lead && b < 0xE0) || (!lead && (b < 0xA0 || b > 0xAF)))
            oemShape = false;
    }
    return multiByte && !oemShape;
}

QString DecodeEntryName(QByteArrayView name8, std::uint16_t flags, EntryNameSource source)
{
    const bool flagged = flags & zip::kFlagUtf8Name;
    if (!flagged && IsUnflaggedUtf8Name(name8))
        return QString::fromUtf8(name8);
    if (!flagged && source == EntryNameSource::LocalHeaderAlone)
        return DecodeCodePage(name8, CodePage::Ansi);
    const QByteArray ansi = flagged ? name8.toByteArray() : ConvertCodePage(name8, CodePage::Oem, CodePage::Ansi);
    const bool highByte =
        std::any_of(ansi.cbegin(), ansi.cend(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // A flagged name that is not valid UTF-8 after all falls back to ANSI as well.
    if ((flagged || source == EntryNameSource::CentralRecord) && highByte && IsValidUtf8(ansi))
        return QString::fromUtf8(ansi);
    return DecodeCodePage(ansi, CodePage::Ansi);
}

std::optional<QString> UnicodeNameField(QByteArrayView data)
{
    ByteReader in(data);
    const std::uint32_t tag = in.U32();
    const std::uint64_t count = in.U32();
    if (!in.Ok() || tag != zip::kUnicodeNameTag || 8 + 2 * count > static_cast<std::uint64_t>(data.size()))
        return std::nullopt;
    return Utf16LeText(data.sliced(8, static_cast<qsizetype>(2 * count)));
}

std::optional<QString> UnicodePathField(QByteArrayView data, QByteArrayView name8)
{
    ByteReader in(data);
    const std::uint8_t version = in.U8();
    const std::uint32_t nameCrc = in.U32();
    if (!in.Ok() || version != 1)
        return std::nullopt;
    const QByteArrayView utf8 = data.sliced(5);
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(name8.data()), static_cast<uInt>(name8.size())));
    // A field whose CRC belongs to another name was left behind when the name was changed.
    if (nameCrc != crc || !IsValidUtf8(utf8))
        return std::nullopt;
    return QString::fromUtf8(utf8);
}

bool IsSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name == u"."_s || name == u".."_s || name.contains(QChar(u'\0')))
        return false;
    const auto isSeparator = [](QChar c) { return c == u'/' || c == u'\\'; };
    if (isSeparator(name.front()))
        return false;
    if (name.size() >= 2 && name[1] == u':' && name[0].isLetter())
        return false;
    // The file name part is what reaches the target folder: "." and ".." there would name the
    // folder itself or its parent.
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const QString fileName = name.mid(slash + 1);
    return fileName != u"."_s && fileName != u".."_s;
}

} // namespace zentri
