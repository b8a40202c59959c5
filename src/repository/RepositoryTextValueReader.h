// Reading the value of a setting line of a text repository source as the phone's converter reads it.
#pragma once

#include "AnyRepositoryFile.h"
#include "RepositoryTextCursor.h"

namespace zentri {

// The value of the type (the lower-case word: "int", "real", "string", "string8" or "binary") at
// the cursor: an int in decimal (with a sign) or as "0x" hexadecimal (up to 0xFFFFFFFF); a real
// as the phone rounds it; a string of at most 1024 units, in quotes ' or " or up to whitespace, a
// backslash taking the next character ("\n" and the like as control characters) and stored as
// UTF-16LE; a string8 the same, stored as UTF-8 cut to twice its units; binary as pairs of
// hexadecimal digits (at most 2048 bytes) or "-" for none. A value the phone refuses fails the text.
Setting::Value ReadSettingValue(RepositoryTextCursor& cursor, QStringView type);

} // namespace zentri
