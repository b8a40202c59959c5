// The settings' lines of a text repository source: their metas, the single policies they carry,
// the notes they need, and the lines written as UTF-8.
#include "RepositoryTextLines.h"

#include "RepositoryTextInheritance.h"
#include "RepositoryTextValues.h"
#include "base/HexText.h"

#include <QHash>
#include <array>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// The meta on a setting's line, if any. A version 0 or 1 file has no flag for a given meta, and
// its line carries the stored meta. From version 2 on the phone flags a meta given on the line
// (kMetaIndividual) and gives a setting whose line has none the inherited meta: a flagged meta is
// written without the flag (with it while kMetaClean is set too, since the phone's converter
// takes a clean meta without the flag as not given), an unflagged one is left out where the phone
// inherits the same, and written with a note where it would not.
LinePlan::Meta MetaOnLine(const AnyRepositoryFileView& file, const SettingView& setting, QStringList& notes)
{
    if (file.version < kFirstVersionWithGivenFlags)
        return LinePlan::Meta::Stored;
    if ((setting.iMeta & kMetaIndividual) != 0)
        return (setting.iMeta & kMetaClean) != 0 ? LinePlan::Meta::Stored : LinePlan::Meta::Unflagged;
    if (MetaIsInherited(file, setting))
        return LinePlan::Meta::None;
    // A clean meta on the line without the individual bit is read as not given: the line carries
    // the stored value, clean bit and all, and the phone flags nothing.
    if ((setting.iMeta & kMetaClean) != 0)
        return LinePlan::Meta::Stored;
    notes << u"# %1: метаданные %2 не заданы для настройки, но из [defaultMeta] телефон вывел бы %3; записаны на "
             "строке, и телефон сочтёт их заданными"_s.arg(PrefixedHex(setting.iKey), PrefixedHex(setting.iMeta),
                                                           PrefixedHex(InheritedMeta(file, setting.iKey)));
    return LinePlan::Meta::Stored;
}

// The notes a single policy needs once it is known whether a setting takes it and whether it is
// the first of its key: flags a version 0 or 1 file has no use for, and a policy no line carries.
bool NeedsNote(const AccessPolicyView& single, bool givenFlags, bool used)
{
    return !used || (!givenFlags && (single.iHighKey != 0 || single.iKeyMask != 0));
}

void NoteSingle(const AccessPolicyView& single, bool givenFlags, bool used, bool first, QStringList& notes)
{
    if (!givenFlags && (single.iHighKey != 0 || single.iKeyMask != 0))
        notes << u"# Одиночная политика ключа %1 хранит признаки %2 и %3"_s.arg(
            PrefixedHex(single.iLowKey), PrefixedHex(single.iHighKey), PrefixedHex(single.iKeyMask));
    if (used)
        return;
    // A later single policy of a key the phone already has one for is a duplicate, whether or not
    // the key has a setting; the text can carry only the first.
    QStringList ignored;
    notes << (first ? u"# Одиночная политика ключа %1 без настройки: %2"_s
                    : u"# Одиночная политика ключа %1 повторена, телефон берёт первую, эта пропущена: %2"_s)
                 .arg(PrefixedHex(single.iLowKey), Policies(single.iReadPolicy, single.iWritePolicy,
                                                            u"ключ "_s + PrefixedHex(single.iLowKey), ignored));
    notes << ignored;
}

// Finds, for each setting in file order, the single policy the phone takes for its key: the first
// that names it, and makes the single policies' notes. Single policies in key order (as the
// phone's writer keeps them) are walked along with the settings while the settings' keys rise
// too, each noted as the walk passes it; otherwise each key's first policy is looked up in a
// table, and all are noted at the end.
class SingleFinder
{
public:
    explicit SingleFinder(const AnyRepositoryFileView& file)
        : m_singles(file.singlePolicies), m_givenFlags(file.version >= kFirstVersionWithGivenFlags),
          m_keyOrder(file.singlePoliciesInKeyOrder), m_walking(m_keyOrder), m_next(m_singles.begin()),
          m_used(static_cast<std::size_t>(m_singles.size()))
    {
        if (!m_walking)
            MakeTable();
    }

    // The single policy of the key, or none.
    const AccessPolicyView* Find(std::uint32_t key)
    {
        if (m_walking && key < m_lastKey) {
            m_walking = false;
            MakeTable();
        }
        m_lastKey = key;
        if (m_walking) {
            while (m_nextIndex < m_singles.size() && m_next->iLowKey < key)
                Pass();
            if (m_nextIndex == m_singles.size() || m_next->iLowKey != key)
                return nullptr;
            m_used[static_cast<std::size_t>(m_nextIndex)] = true;
            return &*m_next;
        }
        const auto found = m_firstOfKey.constFind(key);
        if (found == m_firstOfKey.cend())
            return nullptr;
        m_used[static_cast<std::size_t>(*found)] = true;
        return &m_table[static_cast<std::size_t>(*found)];
    }

    // The single policies' notes in file order, once every setting's policy is found.
    QStringList Finish()
    {
        if (m_walking) {
            while (m_nextIndex < m_singles.size())
                Pass();
            return m_notes;
        }
        for (std::size_t i = 0; i < m_table.size(); ++i) {
            const std::uint32_t key = m_table[i].iLowKey;
            const bool first = m_keyOrder || m_firstOfKey.value(key) == static_cast<qsizetype>(i);
            NoteSingle(m_table[i], m_givenFlags, m_used[i], first, m_notes);
        }
        return m_notes;
    }

private:
    void Pass()
    {
        const bool used = m_used[static_cast<std::size_t>(m_nextIndex)];
        if (NeedsNote(*m_next, m_givenFlags, used))
            NoteSingle(*m_next, m_givenFlags, used, true, m_notes);
        ++m_next;
        ++m_nextIndex;
    }

    // The walk's notes are made again from the table.
    void MakeTable()
    {
        m_notes.clear();
        m_table.reserve(static_cast<std::size_t>(m_singles.size()));
        for (const AccessPolicyView& single : m_singles)
            m_table.push_back(single);
        // QHash::insert replaces: each key keeps its first policy, inserted last.
        for (qsizetype i = static_cast<qsizetype>(m_table.size()); i-- > 0;)
            m_firstOfKey.insert(m_table[static_cast<std::size_t>(i)].iLowKey, i);
    }

    const RepositoryRecords<AccessPolicyView>& m_singles;
    const bool m_givenFlags;
    const bool m_keyOrder;
    bool m_walking;
    RepositoryRecords<AccessPolicyView>::Iterator m_next;
    qsizetype m_nextIndex = 0;
    std::uint32_t m_lastKey = 0;
    std::vector<bool> m_used;
    std::vector<AccessPolicyView> m_table;
    QHash<std::uint32_t, qsizetype> m_firstOfKey;
    QStringList m_notes;
};

// "0x" and eight lower-case digits, as PrefixedHex, written two digits at a time.
char* WriteHex(char* out, std::uint32_t value)
{
    static constexpr auto kPairs = [] {
        std::array<char, 512> pairs{};
        for (std::size_t i = 0; i < 256; ++i) {
            pairs[2 * i] = kLowerHexDigits[i >> 4];
            pairs[2 * i + 1] = kLowerHexDigits[i & 0xF];
        }
        return pairs;
    }();
    out[0] = '0';
    out[1] = 'x';
    std::memcpy(out + 2, &kPairs[2 * (value >> 24)], 2);
    std::memcpy(out + 4, &kPairs[2 * (value >> 16 & 0xFF)], 2);
    std::memcpy(out + 6, &kPairs[2 * (value >> 8 & 0xFF)], 2);
    std::memcpy(out + 8, &kPairs[2 * (value & 0xFF)], 2);
    return out + 10;
}

constexpr qsizetype kHexBytes = 10;

} // namespace

LinePlans PlanSettingLines(const AnyRepositoryFileView& file, PolicyTexts& texts, QStringList& notes)
{
    const bool givenFlags = file.version >= kFirstVersionWithGivenFlags;
    const QByteArrayView defaultRead = HeldPolicy(file.defaultReadPolicy);
    const QByteArrayView defaultWrite = HeldPolicy(file.defaultWritePolicy);
    SingleFinder singles(file);
    LinePlans plans;
    for (const SettingView& setting : file.settings) {
        LinePlan plan;
        if (setting.kind == SettingView::Kind::Real) {
            const double r = setting.Real();
            if (!std::isfinite(r)) {
                notes << u"# %1: вещественное значение %2 (%3) не имеет записи в тексте, настройка пропущена"_s.arg(
                    PrefixedHex(setting.iKey), QString::number(r),
                    PrefixedHex(static_cast<std::uint32_t>(setting.number >> 32)));
                plan.written = false;
                plans.Append(plan);
                continue;
            }
            if (r == 0 && std::signbit(r))
                notes << u"# %1: вещественное значение -0 записано как 0: телефон читает любой ноль как +0"_s.arg(
                    PrefixedHex(setting.iKey));
        }
        plan.meta = MetaOnLine(file, setting, notes);
        const AccessPolicyView* single = singles.Find(setting.iKey);
        if (single) {
            const auto name = [&] { return u"ключ "_s + PrefixedHex(setting.iKey); };
            GivenPolicies given{true, true};
            bool lineless = false;
            if (givenFlags) {
                // A single policy with neither flag and the default packages comes from a line
                // without policies; the text makes no single policy of such a line, which is the
                // same unless a range policy covers the key: then both are written to keep it.
                const bool leftOut = single->iHighKey == 0 && single->iKeyMask == 0 &&
                                     HeldPolicy(single->iReadPolicy) == defaultRead &&
                                     HeldPolicy(single->iWritePolicy) == defaultWrite;
                if (leftOut && !RangePolicyCovers(file, setting.iKey)) {
                    notes << u"# Одиночная политика ключа %1 без признаков заданных политик не имеет записи в "
                             "тексте: телефон применит к ключу те же политики по умолчанию"_s.arg(
                                 PrefixedHex(setting.iKey));
                    lineless = true;
                } else {
                    given = PoliciesToGive(*single, defaultRead, defaultWrite, leftOut, name, notes);
                }
            }
            if (!lineless && given.read)
                plan.read = texts.Index(single->iReadPolicy, false, name, notes);
            if (!lineless && given.write)
                plan.write = texts.Index(single->iWritePolicy, true, name, notes);
        }
        plans.Append(plan);
    }

    notes << singles.Finish();
    return plans;
}

qsizetype SettingLineRoom(const SettingView& setting, const LinePlan& plan, const PolicyTexts& texts)
{
    qsizetype room = kHexBytes + 1 + TypeAndValueRoom(setting) + 1 + kHexBytes;
    for (const int policy : {plan.read, plan.write})
        if (policy >= 0)
            room += 1 + texts.Text(policy).size();
    return room;
}

char* WriteSettingLine(char* out, const SettingView& setting, const LinePlan& plan, const PolicyTexts& texts)
{
    out = WriteHex(out, setting.iKey);
    *out++ = ' ';
    out = WriteTypeAndValue(out, setting);
    if (plan.meta != LinePlan::Meta::None) {
        *out++ = ' ';
        out = WriteHex(out, plan.meta == LinePlan::Meta::Stored ? setting.iMeta : setting.iMeta & ~kMetaIndividual);
    }
    for (const int policy : {plan.read, plan.write}) {
        if (policy >= 0) {
            const QByteArray& text = texts.Text(policy);
            *out++ = ' ';
            std::memcpy(out, text.constData(), static_cast<std::size_t>(text.size()));
            out += text.size();
        }
    }
    return out;
}

} // namespace zentri
