// Hexadecimal texts of numbers.
#include "HexText.h"

using namespace Qt::StringLiterals;

namespace zentri {

QString PrefixedHex(std::uint32_t value)
{
    // Field width 8 with '0' fill: 255 gives "0x000000ff".
    return u"0x%1"_s.arg(value, 8, 16, QLatin1Char('0'));
}

QString UpperHexDigits(std::uint32_t value)
{
    // Padding comes first, then toUpper changes only the digits a to f.
    return u"%1"_s.arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace zentri
