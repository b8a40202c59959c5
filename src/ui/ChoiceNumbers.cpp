// Choice values read in 32 and 64 bits, counted up, and the bitmask maximum.
#include "ChoiceNumbers.h"

#include "base/Error.h"
#include "model/NumberText.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

Error NotAnInteger(const QString& text)
{
    return Error(u"''%1'' is not a valid integer value"_s.arg(text));
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

std::optional<std::int64_t> ParseInt64(QStringView s)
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

    constexpr std::uint64_t kDecimalLimit = 0x8000000000000000ull; // the magnitude of the smallest value
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        const int digit = HexDigit(s[i]);
        if (digit < 0 || (!hex && digit > 9))
            return std::nullopt;
        const std::uint64_t base = hex ? 16 : 10;
        // Leading zeros are free; a seventeenth significant hex digit or a decimal beyond 2^63 fails.
        if (value > (hex ? ~0ull : kDecimalLimit) / base)
            return std::nullopt;
        value = value * base + static_cast<std::uint64_t>(digit);
        if (!hex && value > kDecimalLimit)
            return std::nullopt;
    }
    if (!hex && !negative && value == kDecimalLimit)
        return std::nullopt;
    return static_cast<std::int64_t>(negative ? 0ull - value : value);
}

} // namespace

std::int32_t ChoiceValueToInt(const QString& text)
{
    if (const auto value = TryValueToInt(text))
        return *value;
    throw NotAnInteger(text);
}

std::int64_t ChoiceValueToInt64(const QString& text)
{
    if (const auto value = ParseInt64(text))
        return *value;
    throw NotAnInteger(text);
}

QString NextChoiceValue(const QString& text)
{
    return QString::number(static_cast<std::int32_t>(static_cast<std::uint32_t>(ChoiceValueToInt(text)) + 1u));
}

QString BitmaskMaximum(qsizetype choices)
{
    if (choices >= 63)
        return QString::fromUtf16(kLargestMaximumText);
    return QString::number(std::int64_t{1} << choices);
}

} // namespace zentri
