// The number texts of the choice group: choice values read as typed, the next value, and the
// maximum of a bitmask.
#pragma once

#include <QString>
#include <cstdint>

namespace zentri {

// The integer text conversion (decimal, or hexadecimal after "$", "x", "X", "0x" or "0X"), whose
// failure names the text as it was written: "''0xZZ'' is not a valid integer value".
std::int32_t ChoiceValueToInt(const QString& text);

// The same syntax read as a signed 64-bit integer; a hexadecimal text takes at most sixteen
// significant digits, its bit pattern as it is.
std::int64_t ChoiceValueToInt64(const QString& text);

// The value after this one, in decimal: "0" gives "1", "0x10" gives "17"; the largest value
// wraps round as the 32-bit number it is stored as.
QString NextChoiceValue(const QString& text);

// The decimal text of 2 to the power of the number of choices. From 63 choices on that number no
// longer fits the 64-bit reading of the maximum, so it is given as the largest maximum there is.
QString BitmaskMaximum(qsizetype choices);

// The largest maximum an entry can hold, as the range rule writes it.
inline constexpr std::int64_t kLargestMaximum = 0x7fffffff;
inline constexpr char16_t kLargestMaximumText[] = u"0x7fffffff";

} // namespace zentri
