// Hexadecimal texts of numbers.
#include "HexText.h"

using namespace Qt::StringLiterals;

namespace zentri {

QString PrefixedHex(std::uint32_t value)
{
    return u"0x%1"_s.arg(value, 8, 16, QLatin1Char('0'));
}

void AppendPrefixedHex(std::string& out, std::uint32_t value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    char text[10] = {'0', 'x'};
    for (int i = 9; i >= 2; --i, value >>= 4)
        text[i] = kDigits[value & 0xF];
    out.append(text, sizeof text);
}

QString UpperHexDigits(std::uint32_t value)
{
    return u"%1"_s.arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace zentri
