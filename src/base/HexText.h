// Numbers as the hexadecimal texts the program shows.
#pragma once

#include <QString>
#include <cstdint>

namespace zentri {

// The sixteen digits in lower case, for writers that put digits straight into bytes.
inline constexpr char kLowerHexDigits[] = "0123456789abcdef";

// "0x" and eight lower-case digits ("0x0000abcd"): keys, metadata and UIDs in repository texts.
QString PrefixedHex(std::uint32_t value);

// Eight upper-case digits ("0000ABCD"): a plugin's repository UID as the editor shows it.
QString UpperHexDigits(std::uint32_t value);

} // namespace zentri
