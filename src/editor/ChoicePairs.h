// The choices of the entry being edited: labels and values kept as one list of pairs with the
// pair the editor works on; and the number texts the choice group counts with.
#pragma once

#include "model/TweakEntry.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace zentri {

// A label and its value are one pair, so no operation can move, replace or delete one without
// the other. At most one pair is current (the one the group's «Сохранить» replaces): -1 for none.
class ChoicePairs
{
public:
    const QList<TweakChoice>& Pairs() const { return m_pairs; }
    qsizetype Count() const { return m_pairs.size(); }
    int Current() const { return m_current; }
    QStringList Labels() const;
    QStringList Values() const;

    // Appends the pair and makes it the current one; a pair beyond the 45 an entry holds is
    // refused with "Вариант не добавлен: …" and nothing changes.
    void Append(const TweakChoice& pair);
    // Replaces the current pair; nothing without one.
    void ReplaceCurrent(const TweakChoice& pair);
    // Deletes the current pair; the pair that takes its place, or the new last one, becomes
    // current. Nothing without one.
    void DeleteCurrent();
    // A position the list does not have leaves no pair current.
    void Select(qsizetype index);
    void Clear();
    // Takes the pairs of a stored entry, however many; none is current.
    void Assign(const QList<TweakChoice>& pairs);

private:
    QList<TweakChoice> m_pairs;
    int m_current = -1;
};

// The integer text conversion (decimal, or hexadecimal after "$", "x", "X", "0x" or "0X"), whose
// failure names the text as it was written: "''0xZZ'' is not a valid integer value".
std::int32_t ChoiceValueToInt(const QString& text);

// The same syntax read as a signed 64-bit integer; a hexadecimal text takes at most sixteen
// significant digits, its bit pattern as it is.
std::int64_t ChoiceValueToInt64(const QString& text);

// The number after this one, in decimal; the largest wraps round as the 32-bit number it is
// stored as. The next choice value and the next key both count this way.
QString NumberAfter(std::int32_t value);

// The value after this one, in decimal: "0" gives "1", "0x10" gives "17"; the largest value
// wraps round as the 32-bit number it is stored as.
QString NextChoiceValue(const QString& text);

// The decimal text of 2 to the power of the number of choices. From 63 choices on that number no
// longer fits the 64-bit reading of the maximum, so it is given as the largest maximum there is.
QString BitmaskMaximum(qsizetype choices);

// The largest maximum an entry can hold, as the range rule writes it.
inline constexpr std::int64_t kLargestMaximum = 0x7fffffff;
inline constexpr char16_t kLargestMaximumText[] = u"0x7fffffff";

} // namespace zentri
