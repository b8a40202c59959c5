// Setting values of a text repository source: int, real, string, string8 and binary.
#include "RepositoryTextValueReader.h"

#include "RepositoryRealText.h"
#include "base/HexDigit.h"
#include "base/Utf16Le.h"

#include <string>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// The phone refuses a string or string8 value longer than this many UTF-16 code units, and
// binary data longer than this many bytes.
constexpr qsizetype kMaxTextUnits = 1024;
constexpr qsizetype kMaxBinaryBytes = 2048;

// The string value's units: quoted or up to whitespace, escapes resolved. The closing quote is
// passed over; the whitespace after an unquoted value is not. A value that does not end before
// the end of the text fails it, as the phone fails it.
QString TextUnits(RepositoryTextCursor& cursor)
{
    const qsizetype start = cursor.Position();
    const char16_t first = cursor.Peek();
    const char16_t quote = first == u'"' || first == u'\'' ? first : 0;
    if (quote != 0)
        cursor.Get();
    static const QString kEscaped = u"abfnrvt0"_s;
    static const char16_t kControls[] = {u'\a', u'\b', u'\f', u'\n', u'\r', u'\v', u'\t', u'\0'};
    // The units between escapes are taken a run at a time, as they stand.
    QString units;
    qsizetype run = cursor.Position();
    for (;;) {
        if (cursor.AtEnd())
            cursor.Fail(start, quote != 0 ? u"строка не закрыта кавычкой"_s : u"строка не кончается до конца текста"_s);
        if (quote != 0 ? cursor.Peek() == quote : cursor.PeekIsSpace())
            break;
        if (cursor.Get() != u'\\')
            continue;
        units += cursor.Text().sliced(run, cursor.Position() - 1 - run);
        char16_t c = cursor.Get();
        if (const qsizetype i = kEscaped.indexOf(QChar(c)); i >= 0 && c != 0)
            c = kControls[i];
        units += QChar(c);
        run = cursor.Position();
    }
    units += cursor.Text().sliced(run, cursor.Position() - run);
    if (quote != 0)
        cursor.Get();
    if (units.size() > kMaxTextUnits)
        cursor.Fail(start, u"строка длиннее %1 знаков UTF-16: %2"_s.arg(kMaxTextUnits).arg(units.size()));
    return units;
}

// UTF-8 of the units, whole characters only, no more than twice as many bytes as units.
QByteArray String8Bytes(RepositoryTextCursor& cursor, qsizetype at, QStringView units)
{
    const qsizetype room = 2 * units.size();
    QByteArray out;
    for (qsizetype i = 0; i < units.size(); ++i) {
        char32_t c = units[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < units.size() && units[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(units[i].unicode(), units[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c))
            cursor.Fail(at, u"string8 с непарным суррогатом UTF-16"_s);
        const QByteArray bytes = QString::fromUcs4(&c, 1).toUtf8();
        if (out.size() + bytes.size() > room)
            break;
        out += bytes;
    }
    return out;
}

QByteArray BinaryBytes(RepositoryTextCursor& cursor)
{
    const qsizetype start = cursor.Position();
    cursor.WordAsWritten();
    const qsizetype length = cursor.Position() - start;
    cursor.MoveTo(start);
    if (length == 1 && cursor.Peek() == u'-') {
        cursor.Get();
        return {};
    }
    if (length > 2 * kMaxBinaryBytes)
        cursor.Fail(u"двоичное значение длиннее %1 байт"_s.arg(kMaxBinaryBytes));
    if (length % 2 != 0)
        cursor.Fail(u"нечётное число шестнадцатеричных цифр двоичного значения"_s);
    QByteArray out;
    for (qsizetype i = 0; i < length / 2; ++i) {
        const qsizetype at = cursor.Position();
        const int high = HexDigitValue(cursor.Get());
        const int low = HexDigitValue(cursor.Get());
        if (high < 0)
            cursor.Fail(at, u"ожидалась шестнадцатеричная цифра"_s);
        // The phone reads each pair as a number and takes a lone first digit for the pair.
        out += static_cast<char>(low < 0 ? high : high * 16 + low);
    }
    return out;
}

// The characters of a real as the phone takes them: sign, digits, point, digits, exponent.
std::string RealCharacters(RepositoryTextCursor& cursor)
{
    std::string text;
    const auto take = [&](auto accepts) {
        while (!cursor.AtEnd() && accepts(cursor.Peek()))
            text += static_cast<char>(cursor.Get());
    };
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    if (cursor.Peek() == u'-' || cursor.Peek() == u'+')
        text += static_cast<char>(cursor.Get());
    take(digit);
    if (cursor.Peek() == u'.') {
        text += '.';
        cursor.Get();
        take(digit);
    }
    if (cursor.Peek() == u'e' || cursor.Peek() == u'E') {
        const qsizetype at = cursor.Position();
        const std::size_t kept = text.size();
        text += static_cast<char>(cursor.Get());
        if (cursor.Peek() == u'-' || cursor.Peek() == u'+')
            text += static_cast<char>(cursor.Get());
        const std::size_t before = text.size();
        take(digit);
        if (text.size() == before) { // no exponent after all
            text.resize(kept);
            cursor.MoveTo(at);
        }
    }
    return text;
}

// The value as stored: UTF-16 text the reader keeps as text, other bytes as they are.
Setting::Value StoredString(const QByteArray& bytes)
{
    if (std::optional<QString> text = Utf16TextOf(bytes))
        return *text;
    return bytes;
}

// The same for the UTF-16LE bytes of the units, without making them where they stay text.
Setting::Value StoredUnits(const QString& units)
{
    if (IsUtf16Text(QStringView(units)))
        return units;
    return Utf16LeBytes(units);
}

} // namespace

Setting::Value ReadSettingValue(RepositoryTextCursor& cursor, QStringView type)
{
    const qsizetype at = cursor.Position();
    if (type == u"int") {
        if (cursor.Peek() == u'-') {
            if (const std::optional<std::int32_t> value = cursor.Signed32())
                return *value;
        } else if (const std::optional<std::uint32_t> value = cursor.Number()) {
            return static_cast<std::int32_t>(*value);
        }
        cursor.Fail(at, u"ожидалось целое значение от -2147483648 до 4294967295"_s);
    }
    if (type == u"real") {
        const std::string text = RealCharacters(cursor);
        if (const std::optional<double> value = PhoneReadReal(text))
            return *value;
        cursor.Fail(at, u"ожидалось вещественное значение, которое телефон принимает"_s);
    }
    if (type == u"string")
        return StoredUnits(TextUnits(cursor));
    if (type == u"string8") {
        const QString units = TextUnits(cursor);
        return StoredString(String8Bytes(cursor, at, units));
    }
    return StoredString(BinaryBytes(cursor));
}

} // namespace zentri
