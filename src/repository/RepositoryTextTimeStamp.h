// The time stamp of a text repository source in its date form, read as the phone reads it.
#pragma once

#include <QStringView>
#include <cstdint>
#include <optional>

namespace zentri {

// The phone's time (microseconds from the start of year 0, nominal Gregorian, leap years every
// fourth year up to 1600) of a date text "YYYYMMDD:HHMMSS.MMMMMM" whose month and day count from
// zero; any of its three parts may be left out as the phone allows ("YYYYMMDD:", ":HHMMSS",
// "HHMMSS.MMMMMM", ".MMMMMM"), each digit group read for what number it starts with. Nothing for
// a text that is no such date (no colon and no dot, a part out of place or out of range).
std::optional<std::int64_t> PhoneTimeOfDate(QStringView text);

} // namespace zentri
