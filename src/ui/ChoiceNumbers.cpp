// Choice values read in 32 and 64 bits, counted up, and the bitmask maximum.
#include "ChoiceNumbers.h"

#include "base/Error.h"
#include "model/NumberText.h"

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

Error NotAnInteger(const QString& text)
{
    return Error(u"''%1'' is not a valid integer value"_s.arg(text));
}

} // namespace

std::int32_t ChoiceValueToInt(const QString& text)
{
    if (const auto value = TryValueToInt(text))
        return *value;
    throw NotAnInteger(text);
}

std::int64_t ChoiceValueToInt64(const QString& text)
{
    if (const auto value = TryValueToInt64(text))
        return *value;
    throw NotAnInteger(text);
}

QString NextChoiceValue(const QString& text)
{
    // The value is cast to unsigned before adding one, so the largest 32-bit value wraps instead
    // of overflowing a signed int: "2147483647" gives "-2147483648".
    return QString::number(static_cast<std::int32_t>(static_cast<std::uint32_t>(ChoiceValueToInt(text)) + 1u));
}

QString BitmaskMaximum(qsizetype choices)
{
    // 2 to the power of 63 no longer fits a signed 64-bit integer, so the largest maximum's text
    // stands in; 3 choices give "8".
    if (choices >= 63)
        return QString::fromUtf16(kLargestMaximumText);
    return QString::number(std::int64_t{1} << choices);
}

} // namespace zentri
