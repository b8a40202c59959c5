// The choice pairs and the choice values read in 32 and 64 bits, counted up, and the bitmask maximum.
#include "ChoicePairs.h"

#include "base/Error.h"
#include "model/Codes.h"
#include "model/NumberText.h"

using namespace Qt::StringLiterals;

namespace zentri {

// Labels and Values walk the same list in the same order, so position i of each belongs to the
// same pair.
QStringList ChoicePairs::Labels() const
{
    QStringList labels;
    for (const TweakChoice& pair : m_pairs)
        labels.append(pair.iDescription);
    return labels;
}

QStringList ChoicePairs::Values() const
{
    QStringList values;
    for (const TweakChoice& pair : m_pairs)
        values.append(pair.iValue);
    return values;
}

void ChoicePairs::Append(const TweakChoice& pair)
{
    // One more than an entry can hold would only be refused when the package is saved.
    if (m_pairs.size() >= kMaxChoices)
        throw Error(
            u"Вариант не добавлен: вариантов выбора было бы %1, а их может быть не больше %2."_s.arg(m_pairs.size() + 1)
                .arg(kMaxChoices));
    // The new pair goes last, so its index is size - 1: the first pair appended to an empty list
    // becomes current at 0.
    m_pairs.append(pair);
    m_current = static_cast<int>(m_pairs.size() - 1);
}

void ChoicePairs::ReplaceCurrent(const TweakChoice& pair)
{
    // With no pair current (-1) the pair is dropped and the list stays as it was.
    if (m_current >= 0)
        m_pairs[m_current] = pair;
}

void ChoicePairs::DeleteCurrent()
{
    if (m_current < 0)
        return;
    m_pairs.removeAt(m_current);
    // When the last pair was current, the new last pair takes over. For example, with 3 pairs and
    // current 2, current becomes 1. Deleting the only pair gives 0 - 1 = -1, so no pair is
    // current.
    if (m_current >= m_pairs.size())
        m_current = static_cast<int>(m_pairs.size() - 1);
}

void ChoicePairs::Select(qsizetype index)
{
    // With 3 pairs, index 5 or -1 gives -1, and index 2 selects the last pair.
    m_current = index >= 0 && index < m_pairs.size() ? static_cast<int>(index) : -1;
}

void ChoicePairs::Clear()
{
    m_pairs.clear();
    m_current = -1;
}

void ChoicePairs::Assign(const QList<TweakChoice>& pairs)
{
    m_pairs = pairs;
    m_current = -1;
}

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

QString NumberAfter(std::int32_t value)
{
    // The sum is taken in unsigned arithmetic so the largest value wraps instead of overflowing:
    // 2147483647 becomes 2147483648 unsigned, and reading that back as int32 gives -2147483648.
    return QString::number(static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + 1u));
}

QString NextChoiceValue(const QString& text)
{
    return NumberAfter(ChoiceValueToInt(text));
}

QString BitmaskMaximum(qsizetype choices)
{
    // Shifting 1 left by 63 would overflow a signed 64-bit integer, so the fixed text is returned.
    // Below that, 3 choices give "8" and 62 give "4611686018427387904".
    if (choices >= 63)
        return QString::fromUtf16(kLargestMaximumText);
    return QString::number(std::int64_t{1} << choices);
}

} // namespace zentri
