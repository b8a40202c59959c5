// Packing and unpacking DOS date and time words.
#include "DosTime.h"

namespace zentri {

std::optional<DosDateTime> PackDosDateTime(const QDateTime& time)
{
    if (!time.isValid())
        return std::nullopt;
    const QDateTime local = time.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    // The year sits in seven bits counted from 1980, so 2107 (127) is the last one the date word
    // holds.
    if (d.year() < 1980 || d.year() > 2107)
        return std::nullopt;
    DosDateTime packed;
    // Example: 15 March 2024 gives (44 << 9) | (3 << 5) | 15 = 22528 + 96 + 15 = 22639.
    packed.date = static_cast<std::uint16_t>((d.year() - 1980) << 9 | d.month() << 5 | d.day());
    packed.time = static_cast<std::uint16_t>(t.hour() << 11 | t.minute() << 5 | t.second() / 2);
    return packed;
}

QDateTime UnpackDosDateTime(DosDateTime packed)
{
    const QDate d(1980 + (packed.date >> 9), (packed.date >> 5) & 0x0F, packed.date & 0x1F);
    const QTime t(packed.time >> 11, (packed.time >> 5) & 0x3F, (packed.time & 0x1F) * 2);
    // A zero month or day, an hour above 23, a minute above 59, or a seconds field of 30 or 31 (60
    // or 62 seconds) leaves these invalid.
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t, Qt::LocalTime);
}

} // namespace zentri
