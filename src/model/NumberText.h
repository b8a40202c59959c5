// The conversions from the texts the user typed to the numbers stored in the repository file.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace zentri {

// The integer text conversion: a decimal number in the signed 32-bit range, or a hexadecimal one
// after "$", "x", "X", "0x" or "0X" with at most eight significant digits, its bit pattern taken
// as it is (0xFFFFFFFF is -1). Leading blanks and a sign may come first; nothing may follow.
// A text starting with "0x" is first rewritten to "$" + the rest, and that rewritten text is
// what the failure "''%s'' is not a valid integer value" shows.
std::int32_t ValueToInt(const QString& text);
std::optional<std::int32_t> TryValueToInt(const QString& text);
// The same syntax read as a signed 64-bit number (a hexadecimal text of up to sixteen significant
// digits), for sums that may pass the 32-bit range.
std::optional<std::int64_t> TryValueToInt64(const QString& text);

// A real number with "." as the decimal separator: leading blanks, a sign, digits with an
// optional fraction and exponent, nothing after. A finite double or the failure
// "''%s'' is not a valid floating point value".
double ValueToReal(const QString& text);

} // namespace zentri
