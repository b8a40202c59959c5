// Setting values of a text repository source: int, real, string, string8 and binary.
#include "RepositoryTextValueReader.h"

#include "AnyRepositoryFileWriter.h"
#include "RepositoryFileLayout.h"
#include "RepositoryRealText.h"
#include "base/HexDigit.h"

#include <QChar>
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

namespace rf = repository_file;

// The phone refuses a string or string8 value longer than this many UTF-16 code units, and
// binary data longer than this many bytes.
constexpr qsizetype kMaxTextUnits = 1024;
constexpr qsizetype kMaxBinaryBytes = 2048;

void AddUnits(std::vector<char16_t>& units, char32_t c)
{
    if (c > 0xFFFF) {
        units.push_back(QChar::highSurrogate(c));
        units.push_back(QChar::lowSurrogate(c));
    } else {
        units.push_back(static_cast<char16_t>(c));
    }
}

// The string value's units: quoted or up to whitespace, escapes resolved. The closing quote is
// passed over; the whitespace after an unquoted value is not. A value that does not end before
// the end of the text fails it, as the phone fails it. The phone takes the unit after a
// backslash as it is; the character after it here, whose units are the same.
void TextUnits(RepositoryTextCursor& cursor, std::vector<char16_t>& units)
{
    const qsizetype start = cursor.Position();
    const char first = cursor.Peek();
    const char quote = first == '"' || first == '\'' ? first : '\0';
    if (quote != '\0')
        cursor.Get();
    static constexpr char kEscaped[] = "abfnrvt0";
    static constexpr char16_t kControls[] = {u'\a', u'\b', u'\f', u'\n', u'\r', u'\v', u'\t', u'\0'};
    const QByteArrayView text = cursor.Text();
    const char* const bytes = text.data();
    const qsizetype size = text.size();
    units.clear();
    qsizetype at = cursor.Position();
    for (;;) {
        if (at >= size) {
            cursor.MoveTo(at);
            cursor.Fail(start,
                        quote != '\0' ? u"строка не закрыта кавычкой"_s : u"строка не кончается до конца текста"_s);
        }
        const char c = bytes[at];
        const auto byte = static_cast<unsigned char>(c);
        if (quote != '\0') {
            if (c == quote)
                break;
        } else if (byte == ' ' || (byte >= '\t' && byte <= '\r')) {
            break;
        } else if (byte >= 0x80) {
            cursor.MoveTo(at);
            if (cursor.PeekIsSpace())
                break;
        }
        if (byte < 0x80 && c != '\\') {
            units.push_back(static_cast<char16_t>(byte));
            ++at;
            continue;
        }
        if ((byte & 0xE0) == 0xC0) { // two bytes, as Cyrillic takes
            units.push_back(
                static_cast<char16_t>((byte & 0x1F) << 6 | (static_cast<unsigned char>(bytes[at + 1]) & 0x3F)));
            at += 2;
            continue;
        }
        if (c != '\\') {
            AddUnits(units, RepositoryTextCursor::CodePointAt(text, at));
            at += RepositoryTextCursor::CharacterBytes(c);
            continue;
        }
        if (++at >= size)
            continue; // the phone takes a unit 0 and then finds the end
        const char32_t escaped = RepositoryTextCursor::CodePointAt(text, at);
        at += RepositoryTextCursor::CharacterBytes(bytes[at]);
        const char* const known =
            escaped != 0 && escaped < 0x80 ? std::strchr(kEscaped, static_cast<int>(escaped)) : nullptr;
        AddUnits(units, known ? kControls[known - kEscaped] : escaped);
    }
    cursor.MoveTo(at);
    if (quote != '\0')
        cursor.Get();
    const auto count = static_cast<qsizetype>(units.size());
    if (count > kMaxTextUnits)
        cursor.Fail(start, u"строка длиннее %1 знаков UTF-16: %2"_s.arg(kMaxTextUnits).arg(count));
}

// The UTF-8 bytes of a code point; their count.
int Utf8Of(char32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | c >> 6);
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | c >> 12);
        out[1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | c >> 18);
    out[1] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out[2] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// Room in the record for a string value of `size` bytes behind its type byte and descriptor
// length, which are written; where its bytes go.
char* StringValueRoom(RecordBytes& record, qsizetype size)
{
    const qsizetype room = 1 + DescriptorSize(size);
    char* const at = record.Room(room);
    ByteWriter w(at, room);
    w.U8(rf::kSettingString);
    WriteCardinality(w, size);
    return at + room - size;
}

// A string value: its type byte, then its units' UTF-16LE bytes as a descriptor.
void WriteString(RecordBytes& record, const std::vector<char16_t>& units)
{
    char* out = StringValueRoom(record, static_cast<qsizetype>(2 * units.size()));
    for (const char16_t unit : units) {
        *out++ = static_cast<char>(unit & 0xFF);
        *out++ = static_cast<char>(unit >> 8);
    }
    record.Commit(out);
}

// A string8 value: UTF-8 of the units, whole characters only, no more than twice as many bytes
// as units; its type byte, then the bytes as a descriptor.
void WriteString8(RepositoryTextCursor& cursor, qsizetype at, RecordBytes& record, const std::vector<char16_t>& units)
{
    const auto count = static_cast<qsizetype>(units.size());
    const qsizetype room = 2 * count;
    // The bytes go behind room for the longest header, and are moved up to the one they get.
    const qsizetype header = 1 + DescriptorSize(room) - room;
    char* const start = record.Room(header + room);
    char* const bytes = start + header;
    qsizetype size = 0;
    for (qsizetype i = 0; i < count; ++i) {
        char32_t c = units[static_cast<std::size_t>(i)];
        if (QChar::isHighSurrogate(c) && i + 1 < count &&
            QChar::isLowSurrogate(units[static_cast<std::size_t>(i + 1)])) {
            c = QChar::surrogateToUcs4(static_cast<char16_t>(c), units[static_cast<std::size_t>(i + 1)]);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            cursor.Fail(at, u"string8 с непарным суррогатом UTF-16"_s);
        }
        char encoded[4];
        const int length = Utf8Of(c, encoded);
        if (size + length > room)
            break;
        std::memcpy(bytes + size, encoded, static_cast<std::size_t>(length));
        size += length;
    }
    const qsizetype used = 1 + DescriptorSize(size) - size;
    ByteWriter w(start, used);
    w.U8(rf::kSettingString);
    WriteCardinality(w, size);
    if (used != header)
        std::memmove(start + used, bytes, static_cast<std::size_t>(size));
    record.Commit(start + used + size);
}

void WriteBinary(RepositoryTextCursor& cursor, RecordBytes& record)
{
    const qsizetype start = cursor.Position();
    const QByteArrayView word = cursor.WordAsWritten();
    cursor.MoveTo(start);
    // The phone counts the word's UTF-16 units and reads them two by two.
    const bool ascii =
        std::all_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const QString wide = ascii ? QString() : RepositoryTextCursor::Units(word);
    const qsizetype length = ascii ? word.size() : wide.size();
    const auto unitAt = [&](qsizetype i) { return ascii ? QChar(static_cast<char16_t>(word[i])) : wide[i]; };
    qsizetype size = 0;
    if (length == 1 && cursor.Peek() == '-') {
        cursor.Get();
    } else {
        if (length > 2 * kMaxBinaryBytes)
            cursor.Fail(u"двоичное значение длиннее %1 байт"_s.arg(kMaxBinaryBytes));
        if (length % 2 != 0)
            cursor.Fail(u"нечётное число шестнадцатеричных цифр двоичного значения"_s);
        size = length / 2;
    }
    char* out = StringValueRoom(record, size);
    for (qsizetype i = 0; i < size; ++i) {
        const int high = HexDigitValue(unitAt(2 * i));
        const int low = HexDigitValue(unitAt(2 * i + 1));
        if (high < 0)
            cursor.Fail(start, u"ожидалась шестнадцатеричная цифра"_s, 2 * i);
        // The phone reads each pair as a number and takes a lone first digit for the pair.
        *out++ = static_cast<char>(low < 0 ? high : high * 16 + low);
    }
    if (size != 0)
        cursor.MoveTo(start + word.size());
    record.Commit(out);
}

// The characters of a real as the phone takes them: sign, digits, point, digits, exponent.
std::string RealCharacters(RepositoryTextCursor& cursor)
{
    std::string text;
    const auto take = [&](auto accepts) {
        while (!cursor.AtEnd() && accepts(cursor.Peek()))
            text += cursor.Get();
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (cursor.Peek() == '-' || cursor.Peek() == '+')
        text += cursor.Get();
    take(digit);
    if (cursor.Peek() == '.') {
        text += '.';
        cursor.Get();
        take(digit);
    }
    if (cursor.Peek() == 'e' || cursor.Peek() == 'E') {
        const qsizetype at = cursor.Position();
        const std::size_t kept = text.size();
        text += cursor.Get();
        if (cursor.Peek() == '-' || cursor.Peek() == '+')
            text += cursor.Get();
        const std::size_t before = text.size();
        take(digit);
        if (text.size() == before) { // no exponent after all
            text.resize(kept);
            cursor.MoveTo(at);
        }
    }
    return text;
}

void WriteNumber(RecordBytes& record, std::uint8_t type, std::uint64_t bits, qsizetype size)
{
    char* const at = record.Room(1 + size);
    ByteWriter w(at, 1 + size);
    w.U8(type);
    if (size == 4)
        w.U32(static_cast<std::uint32_t>(bits));
    else
        w.U64(bits);
    record.Commit(at + 1 + size);
}

} // namespace

void ReadSettingValue(RepositoryTextCursor& cursor, SettingTextType type, RecordBytes& record,
                      std::vector<char16_t>& units)
{
    const qsizetype at = cursor.Position();
    switch (type) {
    case SettingTextType::Int:
        if (cursor.Peek() == '-') {
            if (const std::optional<std::int32_t> value = cursor.Signed32())
                return WriteNumber(record, rf::kSettingInt, static_cast<std::uint32_t>(*value), 4);
        } else if (const std::optional<std::uint32_t> value = cursor.Number()) {
            return WriteNumber(record, rf::kSettingInt, *value, 4);
        }
        cursor.Fail(at, u"ожидалось целое значение от -2147483648 до 4294967295"_s);
    case SettingTextType::Real:
        if (const std::optional<double> value = PhoneReadReal(RealCharacters(cursor)))
            return WriteNumber(record, rf::kSettingReal, std::bit_cast<std::uint64_t>(*value), 8);
        cursor.Fail(at, u"ожидалось вещественное значение, которое телефон принимает"_s);
    case SettingTextType::String: TextUnits(cursor, units); return WriteString(record, units);
    case SettingTextType::String8: TextUnits(cursor, units); return WriteString8(cursor, at, record, units);
    case SettingTextType::Binary: return WriteBinary(cursor, record);
    }
}

} // namespace zentri
