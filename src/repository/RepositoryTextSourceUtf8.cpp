// The bytes of a text repository source as the UTF-8 its reader goes through.
#include "RepositoryTextSourceUtf8.h"

#include "base/Error.h"
#include "base/Utf16Le.h"
#include "base/Utf8Output.h"
#include "platform/CodePages.h"

#include <QChar>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// The UTF-8 of UTF-16 units, a lone surrogate in its three-byte form (which no valid UTF-8
// holds): the parser then counts and reads each unit as the phone reads it.
QByteArray Utf8OfUnits(QStringView units)
{
    QByteArray out(3 * units.size(), Qt::Uninitialized);
    char* at = out.data();
    const auto* unit = reinterpret_cast<const char16_t*>(units.utf16());
    const qsizetype size = units.size();
    const auto threeBytes = [](char* to, char16_t c) {
        *to++ = static_cast<char>(0xE0 | (c >> 12));
        *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (c & 0x3F));
        return to;
    };
    for (qsizetype i = 0; i < size; ++i)
        at = PutUtf8(at, unit, i, size, threeBytes);
    out.truncate(at - out.constData());
    return out;
}

} // namespace

QByteArrayView RepositorySourceUtf8(QByteArrayView bytes, const QString& sourceName, QByteArray& converted)
{
    const auto fail = [&](const QString& what) { throw Error(u"%1:1:1: %2"_s.arg(sourceName, what)); };
    if (bytes.startsWith("\xFF\xFE")) {
        if (bytes.size() % 2 != 0)
            fail(u"текст в UTF-16LE из нечётного числа байт"_s);
        converted = Utf8OfUnits(Utf16LeText(bytes.sliced(2)));
        return converted;
    }
    // A second mark right after the first goes too, as a decoder of UTF-8 leaves out a mark at
    // the start of what it is given.
    QByteArrayView utf8 = bytes;
    if (utf8.startsWith("\xEF\xBB\xBF")) {
        utf8 = utf8.sliced(3);
        if (utf8.startsWith("\xEF\xBB\xBF"))
            utf8 = utf8.sliced(3);
    }
    if (bytes.startsWith("\xFE\xFF") || !IsValidUtf8(utf8))
        fail(u"текст не в UTF-8 и не в UTF-16LE с меткой порядка байт"_s);
    return utf8;
}

} // namespace zentri
