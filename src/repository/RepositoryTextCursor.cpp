// Moving through a text repository source: whitespace, comments, words and numbers.
#include "RepositoryTextCursor.h"

#include "base/Error.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// A digit's value in any radix up to 16; 99, above every radix, for anything else.
constexpr auto kDigitValues = [] {
    // Built at compile time, so DigitValue costs one table lookup. For example, 'c' gives 12,
    // which ends a decimal read but not a hexadecimal one.
    std::array<std::uint8_t, 256> values{};
    for (int c = 0; c < 256; ++c)
        values[static_cast<std::size_t>(c)] = c >= '0' && c <= '9'   ? static_cast<std::uint8_t>(c - '0')
                                              : c >= 'a' && c <= 'f' ? static_cast<std::uint8_t>(c - 'a' + 10)
                                              : c >= 'A' && c <= 'F' ? static_cast<std::uint8_t>(c - 'A' + 10)
                                                                     : 99;
    return values;
}();

int DigitValue(char c)
{
    // The cast to unsigned char keeps bytes from 0x80 up at indices 128 to 255 rather than
    // negative ones, and every such byte maps to 99.
    return kDigitValues[static_cast<unsigned char>(c)];
}

// The UTF-16 units of the character that starts with this byte.
qsizetype UnitsOf(char first)
{
    // Only a four-byte UTF-8 sequence carries a code point past U+FFFF, which takes two UTF-16
    // units; every shorter character takes one.
    return static_cast<unsigned char>(first) >= 0xF0 ? 2 : 1;
}

} // namespace

char32_t RepositoryTextCursor::CodePointAt(QByteArrayView text, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<char32_t>(static_cast<unsigned char>(text[at + i])); };
    const char32_t first = byte(0);
    // The lead byte's length picks how many low bits it keeps and how many six-bit continuation
    // parts follow. For example, C3 A9 gives (0x03 << 6) | 0x29 = U+00E9, and a three-byte lone
    // surrogate comes out as its own value, such as 0xD800.
    switch (CharacterBytes(text[at])) {
    case 1: return first;
    case 2: return (first & 0x1F) << 6 | (byte(1) & 0x3F);
    case 3: return (first & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
    default: return (first & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
    }
}

QString RepositoryTextCursor::Units(QByteArrayView text)
{
    QString units;
    // A character never takes more UTF-16 units than UTF-8 bytes (four bytes make two units), so
    // reserving the byte count is enough.
    units.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); at += CharacterBytes(text[at])) {
        const char32_t c = CodePointAt(text, at);
        // A code point past U+FFFF becomes a surrogate pair. For example, U+1F600 becomes D83D
        // DE00.
        if (c > 0xFFFF) {
            units += QChar(QChar::highSurrogate(c));
            units += QChar(QChar::lowSurrogate(c));
        } else {
            units += QChar(static_cast<char16_t>(c));
        }
    }
    return units;
}

bool RepositoryTextCursor::IsWideSpaceAt(qsizetype at) const
{
    // A surrogate pair is no space to the phone, which looks at its units one at a time, nor is
    // any character past U+FFFF a space.
    const char32_t c = CodePointAt(m_text, at);
    return c <= 0xFFFF && QChar::isSpace(c);
}

bool RepositoryTextCursor::PeekIsDigit() const
{
    if (AtEnd())
        return false;
    const char32_t c = CodePointAt(m_text, m_at);
    // As in IsWideSpaceAt, a character past U+FFFF never counts, matching the phone's unit-by-unit
    // view.
    return c <= 0xFFFF && QChar::isDigit(c);
}

// The loops below read the text through a local position: a source of megabytes has a few
// million characters to pass.
void RepositoryTextCursor::SkipSpaceRun()
{
    const qsizetype size = m_text.size();
    qsizetype at = m_at;
    // SkipSpace calls this after it meets a non-ASCII space, and it then passes ASCII and wide
    // spaces alike until a non-space.
    while (at < size && IsSpaceAt(at))
        at += CharacterBytes(m_text[at]);
    m_at = at;
}

void RepositoryTextCursor::SkipComments()
{
    for (;;) {
        SkipSpace();
        // A "#" counts only as the first thing after whitespace, so a "#" inside a word is left
        // alone. The loop lets consecutive comment lines all be passed.
        if (Peek() != '#')
            return;
        const qsizetype end = m_text.sliced(m_at).indexOf('\n');
        // indexOf counts from the slice, so the offset is added to m_at. A final comment without a
        // line break runs to the end.
        m_at = end < 0 ? m_text.size() : m_at + end + 1;
    }
}

void RepositoryTextCursor::SkipEqualSign()
{
    SkipSpace();
    // Only one "=" is taken, so in "a == b" the second "=" stays at the position.
    if (Peek() == '=')
        ++m_at;
    SkipSpace();
}

QByteArrayView RepositoryTextCursor::WordAsWritten()
{
    const char* const text = m_text.data();
    const qsizetype size = m_text.size();
    const qsizetype start = m_at;
    qsizetype at = start;
    while (at < size) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // Printable ASCII is taken at once. Control bytes that are not whitespace, and non-ASCII
        // characters that are not spaces, also join the word.
        if (byte > ' ' && byte < 0x80) {
            ++at;
            continue;
        }
        if (IsSpaceAt(at))
            break;
        at += CharacterBytes(text[at]);
    }
    m_at = at;
    return m_text.sliced(start, at - start);
}

QByteArrayView RepositoryTextCursor::WordBeforeEqualSignAsWritten(qsizetype most)
{
    const char* const text = m_text.data();
    const qsizetype size = m_text.size();
    const qsizetype start = m_at;
    qsizetype at = start;
    // Whitespace does not end the word, so blanks before "=" belong to it. The "=" itself stays
    // unread. For example, with most 3, "ab😀=" gives "ab": the emoji would make 4 units, so the
    // position stops on it.
    for (qsizetype units = 0; at < size && text[at] != '=';) {
        const char c = text[at];
        if (static_cast<unsigned char>(c) < 0x80) {
            if (++units > most)
                break;
            ++at;
            continue;
        }
        units += UnitsOf(c);
        if (units > most)
            break;
        at += CharacterBytes(c);
    }
    m_at = at;
    return m_text.sliced(start, at - start);
}

bool RepositoryTextCursor::TakeWord(QByteArrayView word)
{
    const qsizetype start = m_at;
    // A miss restores the position, so the caller can try another word at the same place.
    if (IsWord(WordAsWritten(), word))
        return true;
    m_at = start;
    return false;
}

bool RepositoryTextCursor::IsWordAnyCase(QByteArrayView text, QByteArrayView lowerWord)
{
    // Lower-casing may make other characters longer (U+0130 becomes two units) or ASCII (the
    // Kelvin sign becomes k): from the first of them on, the word is lower-cased as a whole. An
    // ASCII character that differs before it already tells the words apart.
    const qsizetype size = text.size();
    const qsizetype wordSize = lowerWord.size();
    for (qsizetype i = 0; i < size; ++i) {
        char c = text[i];
        if (static_cast<unsigned char>(c) >= 0x80)
            return Units(text).toLower() == QLatin1StringView(lowerWord);
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (i >= wordSize || c != lowerWord[i])
            return false;
    }
    // Reached with every character matched, so only the lengths can still differ. For example,
    // "in" against "int" is false.
    return size == wordSize;
}

bool RepositoryTextCursor::ReadUnsigned(int radix, std::uint32_t& result)
{
    const char* const text = m_text.data();
    const qsizetype size = m_text.size();
    const qsizetype start = m_at;
    qsizetype at = start;
    std::uint64_t value = 0;
    const auto read = [&](auto base) {
        for (std::uint64_t digit = 0; at < size && (digit = static_cast<std::uint64_t>(DigitValue(text[at]))) < base;
             ++at) {
            value = value * base + digit;
            // The value is checked after each digit. A 64-bit value holds any 32-bit value times
            // 16 plus 15, so it never wraps. "4294967296" fails on its last digit, and m_at is set
            // only on success, so the position stays put.
            if (value > std::numeric_limits<std::uint32_t>::max())
                return false;
        }
        return true;
    };
    // Each radix read with its own constant.
    if (!(radix == 16 ? read(std::integral_constant<std::uint64_t, 16>())
                      : read(std::integral_constant<std::uint64_t, 10>())))
        return false;
    // With no digit read, the position stays at the start.
    if (at == start)
        return false;
    m_at = at;
    result = static_cast<std::uint32_t>(value);
    return true;
}

bool RepositoryTextCursor::ReadNumber(std::uint32_t& value)
{
    int radix = 10;
    if (Peek() == '0') {
        ++m_at;
        if (Peek() == 'x' || Peek() == 'X') {
            ++m_at;
            radix = 16;
        } else {
            // A leading "0" without "x" is given back, so "012" reads as decimal 12, not octal.
            // After "0x" with no hexadecimal digit, the position stays past the "0x".
            --m_at;
        }
    }
    return ReadUnsigned(radix, value);
}

std::optional<std::uint32_t> RepositoryTextCursor::NumberAfterSpace()
{
    SkipSpace();
    if (AtEnd())
        return std::nullopt;
    return Number();
}

std::optional<std::int64_t> RepositoryTextCursor::SignedWithin(std::int64_t least, std::uint64_t most)
{
    const qsizetype start = m_at;
    const bool negative = Peek() == '-';
    if (negative || Peek() == '+')
        ++m_at;
    const qsizetype digits = m_at;
    // The magnitude of least is computed as -(least + 1) + 1 so that negating the minimum cannot
    // overflow. For int32 it is 2147483648.
    const std::uint64_t limit = negative ? static_cast<std::uint64_t>(-(least + 1)) + 1 : most;
    std::uint64_t value = 0;
    while (!AtEnd() && DigitValue(Peek()) < 10) {
        const auto digit = static_cast<std::uint64_t>(DigitValue(Get()));
        // This is value * 10 + digit > limit, rearranged to avoid overflow. With limit 2147483647
        // and value 214748364, digit 7 passes and digit 8 fails, and failing also gives back any
        // sign.
        if (value > (limit - digit) / 10) {
            m_at = start;
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    if (m_at == digits) {
        m_at = start;
        return std::nullopt;
    }
    if (!negative)
        return static_cast<std::int64_t>(value);
    // Subtracting one before negating lets 2^63 become the int64 minimum. "-0" gives 0.
    return value == 0 ? 0 : -static_cast<std::int64_t>(value - 1) - 1;
}

std::optional<std::int32_t> RepositoryTextCursor::Signed32()
{
    const auto value = SignedWithin(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (!value)
        return std::nullopt;
    // SignedWithin has already kept the value within the int32 bounds, so the cast keeps it as it
    // is.
    return static_cast<std::int32_t>(*value);
}

std::optional<std::int64_t> RepositoryTextCursor::Signed64()
{
    return SignedWithin(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
}

void RepositoryTextCursor::Fail(qsizetype at, const QString& what, qsizetype unitsPast) const
{
    // A position past the end is clamped, so the whole text counts. Lines are counted by "\n" from
    // 1.
    const QByteArrayView before = m_text.first(std::min(at, m_text.size()));
    const qsizetype line = before.count('\n') + 1;
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    // The column counts UTF-16 units, as the phone reads the text.
    qsizetype column = 1 + unitsPast;
    // Each character adds its UTF-16 units. For example, at "x" in "ab😀x" the column is 1 + 1 + 1
    // + 2 = 5.
    for (qsizetype i = lineStart; i < before.size(); i += CharacterBytes(before[i]))
        column += UnitsOf(before[i]);
    throw Error(u"%1:%2:%3: %4"_s.arg(m_source).arg(line).arg(column).arg(what));
}

} // namespace zentri
