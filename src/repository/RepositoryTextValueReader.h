// Reading the value of a setting line of a text repository source as the phone's converter reads it.
#pragma once

#include "RepositoryTextCursor.h"
#include "RepositoryTextRecords.h"

#include <vector>

namespace zentri {

// The types a setting line names.
enum class SettingTextType
{
    Int,
    Real,
    String,
    String8,
    Binary,
};

// Reads the value of the type at the cursor and writes it as the file stores it, its type byte
// first: an int in decimal (with a sign) or as "0x" hexadecimal (up to 0xFFFFFFFF),
// four bytes; a real as the phone rounds it, eight; a string of at most 1024 units, in quotes '
// or " or up to whitespace, a backslash taking the next character ("\n" and the like as control
// characters) and stored as a descriptor of its UTF-16LE bytes; a string8 the same, stored as
// UTF-8 cut to twice its units; binary as pairs of hexadecimal digits (at most 2048 bytes) or "-"
// for none. `units` is room for a string's units, kept from one value to the next. A value the
// phone refuses fails the text.
void ReadSettingValue(RepositoryTextCursor& cursor, SettingTextType type, RecordBytes& record,
                      std::vector<char16_t>& units);

} // namespace zentri
