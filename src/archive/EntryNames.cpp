// Decoding entry names and keeping extraction inside its folder.
#include "EntryNames.h"

#include "ZipRecords.h"
#include "base/ByteReader.h"
#include "platform/CodePages.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace zentri {

QString DecodeEntryName(QByteArrayView name8, std::uint16_t flags)
{
    // Flagged bytes are kept as they are; unflagged ones are OEM and are first recoded to ANSI
    // bytes.
    QByteArray ansi =
        (flags & zip::kFlagUtf8Name) ? name8.toByteArray() : ConvertCodePage(name8, CodePage::Oem, CodePage::Ansi);
    const bool highByte =
        std::any_of(ansi.cbegin(), ansi.cend(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // Valid UTF-8 holding a high byte wins whether or not the flag was set, while a flagged name
    // that is not valid UTF-8 falls back to ANSI.
    if (highByte && IsValidUtf8(ansi))
        return QString::fromUtf8(ansi);
    return DecodeCodePage(ansi, CodePage::Ansi);
}

std::optional<QString> UnicodeNameField(QByteArrayView data)
{
    ByteReader in(data);
    const std::uint32_t tag = in.U32();
    // Widened to 64 bits, 2 * count cannot wrap: a count of 0xFFFFFFFF is simply larger than any
    // block and refused.
    const std::uint64_t count = in.U32();
    if (!in.Ok() || tag != zip::kUnicodeNameTag || 8 + 2 * count > static_cast<std::uint64_t>(data.size()))
        return std::nullopt;
    QString name;
    // The size check above keeps each of the count U16 reads inside data.
    for (std::uint64_t i = 0; i < count; ++i)
        name.append(QChar(in.U16()));
    return name;
}

bool IsSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name == u"."_s || name == u".."_s || name.contains(QChar(u'\0')))
        return false;
    const auto isSeparator = [](QChar c) { return c == u'/' || c == u'\\'; };
    if (isSeparator(name.front()))
        return false;
    // A letter then a colon ("C:x") is a drive-qualified path.
    if (name.size() >= 2 && name[1] == u':' && name[0].isLetter())
        return false;
    // The file name part is what reaches the target folder: "." and ".." there would name the
    // folder itself or its parent.
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const QString fileName = name.mid(slash + 1);
    return fileName != u"."_s && fileName != u".."_s;
}

} // namespace zentri
