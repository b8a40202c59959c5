// The integer and real text conversions.
#include "NumberText.h"

#include "base/Error.h"
#include "base/HexDigit.h"

#include <charconv>
#include <cmath>
#include <string>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// The text a failure names: one starting with "0x" is shown as "$" + the rest. The value is the
// same either way, since "0x" and "$" both open a hexadecimal number, so only a failure rewrites.
QString RewriteHexPrefix(const QString& text)
{
    return text.startsWith(u"0x") ? u'$' + text.mid(2) : text;
}

// The texts the tweak list is mostly made of, a sign and a few decimal digits ("45", "-100",
// "2147483647"), read in one pass without the general rule's steps. Anything else (blanks, a hex
// prefix, another character, more digits than can be checked without overflow) is left to the
// general rule with false; a value given here is always the value that rule gives. The value comes
// back through a reference, which keeps it in a register in the callers' common path.
bool PlainDecimal(QStringView s, int width, std::int64_t& result)
{
    const char16_t* text = s.utf16();
    const qsizetype n = s.size();
    qsizetype i = 0;
    bool negative = false;
    if (n > 0 && (text[0] == u'-' || text[0] == u'+')) {
        negative = text[0] == u'-';
        i = 1;
    }
    // Ten decimal digits, and nineteen, still fit 64 bits unsigned: the range is checked after.
    const qsizetype mostDigits = width == 64 ? 19 : 10;
    if (i == n || n - i > mostDigits)
        return false;
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        const auto digit = static_cast<std::uint32_t>(text[i]) - std::uint32_t{u'0'};
        if (digit > 9)
            return false;
        value = value * 10 + digit;
    }
    const std::uint64_t smallestMagnitude = 1ull << (width - 1);
    if (value > (negative ? smallestMagnitude : smallestMagnitude - 1))
        return false;
    result = static_cast<std::int64_t>(negative ? 0ull - value : value);
    return true;
}

// The integer text syntax read as a signed number of the given width (32 or 64 bits): a decimal
// in the signed range, or a hexadecimal bit pattern of at most width / 4 significant digits.
std::optional<std::int64_t> ParseInteger(QStringView s, int width)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';

    bool hex = false;
    if (i < n && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        hex = true;
        i += 1;
    } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i == n)
        return std::nullopt; // no digits

    const std::uint64_t allBits = width == 64 ? ~0ull : (1ull << width) - 1;
    const std::uint64_t smallestMagnitude = 1ull << (width - 1);
    // Leading zeros are free; one more significant hex digit, or a decimal past the range, fails.
    const std::uint64_t limit = hex ? allBits : smallestMagnitude;
    const std::uint64_t base = hex ? 16 : 10;
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        const int digit = HexDigitValue(s[i]);
        if (digit < 0 || (!hex && digit > 9))
            return std::nullopt;
        if (value > (limit - static_cast<std::uint64_t>(digit)) / base)
            return std::nullopt;
        value = value * base + static_cast<std::uint64_t>(digit);
    }
    if (!hex && !negative && value == smallestMagnitude)
        return std::nullopt;
    // Two's complement of the width: "-" negates, and a hex pattern with its top bit set is negative.
    value = (negative ? 0ull - value : value) & allBits;
    if (width < 64 && (value & smallestMagnitude))
        value |= ~allBits;
    return static_cast<std::int64_t>(value);
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

std::optional<double> ParseReal(QStringView s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s[i] == u' ')
        ++i;
    std::string number;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) {
        if (s[i] == u'-')
            number += '-';
        ++i;
    }
    qsizetype digits = 0;
    auto takeDigits = [&] {
        qsizetype taken = 0;
        for (; i < n && IsDigit(s[i]); ++i, ++taken)
            number += static_cast<char>(s[i].unicode());
        return taken;
    };
    digits += takeDigits();
    if (i < n && s[i] == u'.') {
        number += '.';
        ++i;
        digits += takeDigits();
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        number += 'e';
        ++i;
        if (i < n && (s[i] == u'-' || s[i] == u'+'))
            number += static_cast<char>(s[i++].unicode());
        if (takeDigits() == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;

    double value = 0;
    const char* first = number.data();
    const char* last = first + number.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

// Each reads a plain decimal text by the short way, and every other text by the general rule.
std::optional<std::int32_t> TryValueToInt(const QString& text)
{
    std::int64_t plain = 0;
    if (PlainDecimal(text, 32, plain))
        return static_cast<std::int32_t>(plain);
    if (const auto value = ParseInteger(text, 32))
        return static_cast<std::int32_t>(*value);
    return std::nullopt;
}

std::optional<std::int64_t> TryValueToInt64(const QString& text)
{
    std::int64_t plain = 0;
    if (PlainDecimal(text, 64, plain))
        return plain;
    return ParseInteger(text, 64);
}

std::int32_t ValueToInt(const QString& text)
{
    std::int64_t plain = 0;
    if (PlainDecimal(text, 32, plain))
        return static_cast<std::int32_t>(plain);
    if (const auto value = ParseInteger(text, 32))
        return static_cast<std::int32_t>(*value);
    throw Error(u"''%1'' is not a valid integer value"_s.arg(RewriteHexPrefix(text)));
}

double ValueToReal(const QString& text)
{
    if (const auto value = ParseReal(text))
        return *value;
    throw Error(u"''%1'' is not a valid floating point value"_s.arg(text));
}

} // namespace zentri
