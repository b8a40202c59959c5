// Which entries a mask and an attribute filter select: the folder part, the name part and the attribute bits.
#pragma once

#include <QString>
#include <cstdint>

namespace zentri {

// The folder part of a stored name or a mask, "/" as separator ("\" counts as one too), without
// the last separator; empty at the root.
QString EntryFolderPart(const QString& name);
// What follows the last separator.
QString EntryFilePart(const QString& name);

// Whether the stored name lies in the mask's folder (compared without regard to case) and its
// file name part matches the mask's name part ("*" any run, "?" any one character, case ignored;
// "*.*" is any name).
bool MatchesEntryMask(const QString& storedName, const QString& mask);

// Whether none of the hidden, system, volume and folder bits set in the entry's attributes is
// missing from the search attributes.
bool PassesAttributeFilter(std::uint32_t attributes, std::uint32_t searchAttr);

} // namespace zentri
