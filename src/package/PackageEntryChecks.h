// The checks of a package's tweak entries, one entry at a time: what keeps an entry from working
// on the phone, and the mistakes an author makes in it.
#pragma once

#include "FindingCode.h"
#include "model/TweakEntry.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zentri {

class EntryChecks
{
public:
    // Takes a finding about the entry checked: its code and what it says, in Russian like the
    // editor's own messages.
    using Add = std::function<void(FindingCode, const QString&)>;

    // The entries stay as they are while they are checked.
    explicit EntryChecks(const QList<TweakEntry>& entries) : m_entries(entries) {}

    // The findings of the entry at index, in the order found: an empty name, a type or kind the
    // editor does not know, a limit that is no integer or a range upside down, a choice value
    // that does not fit the type or the range, and a repository key an entry checked before has.
    void Check(qsizetype index, const Add& add);

private:
    // The integer of choice j's value text. A large plugin repeats its lists of choices, and the
    // decoder shares equal values: a text that comes again in the same place is converted once.
    std::optional<std::int32_t> ChoiceInteger(qsizetype j, const QString& value);

    struct ConvertedText
    {
        const QChar* characters = nullptr;
        qsizetype size = -1;
        std::optional<std::int32_t> value;
    };

    const QList<TweakEntry>& m_entries;
    std::map<std::pair<std::int32_t, std::int32_t>, qsizetype> m_keys; // repository UID and key: first entry
    std::vector<ConvertedText> m_choiceIntegers;                       // by the choice's place in its list
};

} // namespace zentri
