// Reading a date of a text repository source into the phone's 64-bit time.
#include "RepositoryTextTimeStamp.h"

#include <array>

namespace zentri {
namespace {

// Row 0 holds a common year and row 1 a leap year, indexed by the month counted from zero.
constexpr std::array<std::array<int, 12>, 2> kDaysInMonth{
    {{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}, {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}}};
// Days in the months before each month; in the leap row, month 2 gets 31 + 29 = 60.
constexpr std::array<std::array<int, 12>, 2> kDaysBeforeMonth{
    {{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334}, {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}}};
constexpr std::int64_t kMicrosecondsPerHour = 3'600'000'000;
// Up to 1600 every fourth year is a leap year; from then on the Gregorian rule holds.
constexpr int kLastJulianYear = 1600;

bool IsLeapYear(int year)
{
    if (year > kLastJulianYear)
        return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return year % 4 == 0;
}

// Leap years from year 0 up to the year, the year itself left out.
int LeapYearsBefore(int year)
{
    // Year 0 and below: C++ division truncates toward zero, so year -5 gives -1.
    if (year <= 0)
        return year / 4;
    // Year 0 counts as leap, then every fourth year: year 5 gives 1 + 1 = 2 (years 0 and 4).
    if (year <= kLastJulianYear)
        return 1 + (year - 1) / 4;
    const int after = year - (kLastJulianYear + 1);
    // The 401 leap years from 0 to 1600, then the Gregorian count from 1601; year 1605 gives 401 +
    // 1 = 402.
    return kLastJulianYear / 4 + 1 + after / 4 - after / 100 + after / 400;
}

// The number a group of digits starts with (a sign allowed), 0 when it starts with none.
int LeadingNumber(QStringView text)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+'))
        ++i;
    int value = 0;
    // Digits stop once the value reaches 100,000,000, so value * 10 + 9 stays within int.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && value < 100'000'000; ++i)
        value = value * 10 + (text[i].unicode() - u'0');
    return negative ? -value : value;
}

} // namespace

std::optional<std::int64_t> PhoneTimeOfDate(QStringView text)
{
    qsizetype colon = text.indexOf(u':');
    qsizetype dot = text.indexOf(u'.');
    if (colon < 0 && dot < 0)
        return std::nullopt;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;
    if (colon < 0) {
        // Without a colon the text is ".MMMMMM" or "HHMMSS.MMMMMM"; with colon at -1, the time
        // check below expects dot == 6.
        if (dot != 0 && dot != 6)
            return std::nullopt;
        colon = -1;
    } else if (colon == 8) {
        // The "YYYYMMDD" digits sit at fixed places before a colon at 8.
        year = LeadingNumber(text.sliced(0, 4));
        month = LeadingNumber(text.sliced(4, 2));
        day = LeadingNumber(text.sliced(6, 2));
    } else if (colon != 0) {
        return std::nullopt;
    }
    if (dot < 0)
        dot = text.size();
    // The six time digits end at the dot or at the text's end; dot == colon + 1 means no time is
    // given.
    if (dot == colon + 7) {
        hour = LeadingNumber(text.sliced(dot - 6, 2));
        minute = LeadingNumber(text.sliced(dot - 4, 2));
        second = LeadingNumber(text.sliced(dot - 2, 2));
    } else if (dot != 0 && dot != colon + 1) {
        return std::nullopt;
    }
    // At most six microsecond digits may follow the dot.
    if (text.size() > dot + 7)
        return std::nullopt;
    if (dot < text.size())
        microsecond = LeadingNumber(text.sliced(dot + 1));
    const std::size_t leap = IsLeapYear(year) ? 1 : 0;
    if (month < 0 || month > 11 || day < 0 || day >= kDaysInMonth[leap][static_cast<std::size_t>(month)] || hour < 0 ||
        hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60 || microsecond < 0 ||
        microsecond >= 1'000'000)
        return std::nullopt;
    // Days from the start of year 0; year 1, month 0, day 0 gives 365 + 1 = 366.
    const std::int64_t days = std::int64_t{365} * year + LeapYearsBefore(year) +
                              kDaysBeforeMonth[leap][static_cast<std::size_t>(month)] + day;
    return (days * 24 + hour) * kMicrosecondsPerHour + std::int64_t{microsecond} + std::int64_t{second} * 1'000'000 +
           std::int64_t{minute} * 60'000'000;
}

} // namespace zentri
