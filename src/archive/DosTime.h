// DOS date and time words of ZIP entries, in local time with two-second resolution.
#pragma once

#include <QDateTime>
#include <cstdint>
#include <optional>

namespace zentri {

struct DosDateTime
{
    std::uint16_t date = 0;
    std::uint16_t time = 0;
};

// Packs a time as local time, odd seconds rounded down; nothing when the year lies outside
// 1980-2107, which the DOS date cannot hold.
std::optional<DosDateTime> PackDosDateTime(const QDateTime& time);
// The local time a DOS date and time stand for; invalid when the words name no real day or hour.
QDateTime UnpackDosDateTime(DosDateTime packed);

} // namespace zentri
