// The checks of a package's tweak entries, one entry at a time.
#include "PackageEntryChecks.h"

#include "base/Error.h"
#include "model/Codes.h"
#include "model/NumberText.h"

using namespace Qt::StringLiterals;

namespace zentri {

void EntryChecks::Check(qsizetype index, const Add& add)
{
    const TweakEntry& entry = m_entries[index];
    if (entry.iName.isEmpty())
        add(FindingCode::EntryNameEmpty, u"у твика нет названия."_s);
    const std::optional<std::int32_t> type = TryValueToInt(entry.iType);
    const std::optional<std::int32_t> kind = TryValueToInt(entry.iViewType);
    if (!type || *type < kTypeReal || *type > kTypeInteger)
        add(FindingCode::EntryTypeUnknown, u"неизвестный тип значения «%1»."_s.arg(entry.iType));
    if (!kind || *kind < kViewPlain || *kind > kViewSlider)
        add(FindingCode::EntryKindUnknown, u"неизвестный вид показа «%1»."_s.arg(entry.iViewType));
    // The file stores the minimum and the maximum as integers whatever the entry's type.
    const std::optional<std::int32_t> minimum = TryValueToInt(entry.iMinValue);
    const std::optional<std::int32_t> maximum = TryValueToInt(entry.iMaxValue);
    if (!minimum)
        add(FindingCode::EntryMinNotInteger, u"минимум «%1» не переводится в целое число."_s.arg(entry.iMinValue));
    if (!maximum)
        add(FindingCode::EntryMaxNotInteger, u"максимум «%1» не переводится в целое число."_s.arg(entry.iMaxValue));
    // A UID list keeps its separator in the minimum and a path its file-or-folder switch; the
    // other kinds have a range.
    const bool ranged =
        kind && *kind >= kViewPlain && *kind <= kViewSlider && *kind != kViewUidList && *kind != kViewPath;
    const bool range = ranged && minimum && maximum;
    if (range && *minimum > *maximum)
        add(FindingCode::EntryRangeInverted,
            u"минимум %1 больше максимума %2."_s.arg(QString::number(*minimum), QString::number(*maximum)));
    for (qsizetype j = 0; j < entry.iChoices.size(); ++j) {
        const QString& value = entry.iChoices[j].iValue;
        // The choice's number is made only for a finding: a large plugin has tens of thousands.
        const auto number = [j] { return QString::number(j + 1); };
        if (type == kTypeInteger) {
            const std::optional<std::int32_t> v = ChoiceInteger(j, value);
            if (!v)
                add(FindingCode::ChoiceNotInteger,
                    u"значение варианта %1 «%2» не переводится в целое число."_s.arg(number(), value));
            // A bitmask's range holds the combinations of its choices' bits, not the bits.
            else if (range && *kind != kViewBitmask && *minimum <= *maximum && (*v < *minimum || *v > *maximum))
                add(FindingCode::ChoiceOutOfRange,
                    u"значение варианта %1 (%2) вне пределов от %3 до %4."_s.arg(
                        number(), value, QString::number(*minimum), QString::number(*maximum)));
        } else if (type == kTypeReal) {
            try {
                ValueToReal(value);
            } catch (const Error&) {
                add(FindingCode::ChoiceNotReal,
                    u"значение варианта %1 «%2» не переводится в вещественное число."_s.arg(number(), value));
            }
        }
    }
    const std::optional<std::int32_t> uid = TryValueToInt(entry.iUid);
    const std::optional<std::int32_t> key = TryValueToInt(entry.iKey);
    if (!uid || !key)
        return;
    const auto [at, fresh] = m_keys.insert({std::pair{*uid, *key}, index});
    if (!fresh)
        add(FindingCode::EntryKeyDuplicate,
            u"тот же ключ %1 в репозитории %2, что у твика %3 «%4»."_s.arg(
                entry.iKey, entry.iUid, QString::number(at->second + 1), m_entries[at->second].iName));
}

std::optional<std::int32_t> EntryChecks::ChoiceInteger(qsizetype j, const QString& value)
{
    if (j >= static_cast<qsizetype>(m_choiceIntegers.size()))
        m_choiceIntegers.resize(static_cast<std::size_t>(j + 1));
    ConvertedText& converted = m_choiceIntegers[static_cast<std::size_t>(j)];
    if (converted.characters != value.constData() || converted.size != value.size())
        converted = {value.constData(), value.size(), TryValueToInt(value)};
    return converted.value;
}

} // namespace zentri
