// Numbers as the hexadecimal texts the program shows.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

namespace zentri {

// "0x" and eight lower-case digits ("0x0000abcd"): keys, metadata and UIDs in repository texts.
QString PrefixedHex(std::uint32_t value);
// The same text appended to `out` in ASCII.
void AppendPrefixedHex(std::string& out, std::uint32_t value);

// Eight upper-case digits ("0000ABCD"): a plugin's repository UID as the editor shows it.
QString UpperHexDigits(std::uint32_t value);

} // namespace zentri
