// The entry editor over the tweak list: adding, saving, deleting, loading and moving entries, the
// fields cleared, and the current entry kept with its entry when the list changes.
#include "EntryEditor.h"
#include "base/Error.h"
#include "model/NumberText.h"

namespace zentri {

EntryEdit EntryEditor::AddEntry(bool nextKey)
{
    if (!IsComplete(m_fields, m_choices.Count()))
        return EntryEdit::Incomplete;
    m_entries.Append(ComposeEntry(m_fields, m_choices.Pairs()));
    if (nextKey)
        SetText(EntryText::Key, NumberAfter(ValueToInt(m_fields.key)));
    // The new entry is in the fields already: it becomes current without a load.
    SetCurrent(m_entries.Count() - 1);
    SetEntryUnsaved(false);
    return EntryEdit::Done;
}

EntryEdit EntryEditor::SaveEntry()
{
    if (m_current < 0)
        return EntryEdit::NoEntry;
    if (!IsComplete(m_fields, m_choices.Count()))
        return EntryEdit::Incomplete;
    m_entries.Replace(m_current, ComposeEntry(m_fields, m_choices.Pairs()));
    SetEntryUnsaved(false);
    return EntryEdit::Done;
}

void EntryEditor::DeleteEntry()
{
    if (m_current < 0)
        return;
    m_entries.Delete(m_current); // leaves no entry current
    ClearFields();
}

void EntryEditor::SelectEntry(qsizetype line)
{
    if (line < 0) {
        SetCurrent(-1);
    } else {
        const TweakEntry entry = m_entries.At(line);
        SetCurrent(line);
        LoadEntry(entry);
    }
    ApplyKindRule();
}

void EntryEditor::MoveEntry(int step)
{
    const qsizetype target = m_current + step;
    if (m_current < 0 || m_entries.Count() < 2 || target < 0 || target >= m_entries.Count())
        return;
    m_entries.Swap(m_current, target); // the current entry goes with its line
}

void EntryEditor::LoadEntry(const TweakEntry& entry)
{
    SetText(EntryText::Name, entry.iName);
    SetText(EntryText::Description, WithFieldBreaks(entry.iDescription));
    SetText(EntryText::Uid, entry.iUid);
    SetText(EntryText::Key, entry.iKey);
    // The kind rule runs only once everything is in place.
    SetType(ListPosition(ValueToInt(entry.iType), kTypeCodeBase, static_cast<int>(kValueTypes.size())));
    SetKind(ListPosition(ValueToInt(entry.iViewType), kViewCodeBase, static_cast<int>(kViewKinds.size())));
    if (m_fields.kind == kUidListKind) {
        SetText(EntryText::Separator, SeparatorText(ValueToInt(entry.iMinValue)));
    } else if (m_fields.kind == kPathKind) {
        PickPathTarget(ListPosition(ValueToInt(entry.iMinValue), 0, 2));
    } else {
        SetText(EntryText::Minimum, entry.iMinValue);
        SetText(EntryText::Maximum, entry.iMaxValue);
    }

    SetChoiceCount(entry.iChoiceCount);
    SetChoiceText(ChoiceText::Label, QString());
    m_choices.Clear();
    Tell(EditorPart::ChoiceLines);
    Tell(EditorPart::ChoiceCurrent);
    if (entry.iChoiceCount == QStringLiteral("0")) {
        SetChoicesUsed(false);
        return;
    }
    SetChoicesUsed(true);
    const std::int32_t count = ValueToInt(entry.iChoiceCount);
    QList<TweakChoice> pairs;
    for (std::int32_t j = 0; j < count; ++j) {
        // An entry never promises more choices than it holds; if one did, say so instead of
        // reading past them. The choices read before stay, none of them current.
        if (j >= entry.iChoices.size()) {
            m_choices.Assign(pairs);
            Tell(EditorPart::ChoiceLines);
            throw ListIndexError(j);
        }
        pairs.append(entry.iChoices[j]);
    }
    m_choices.Assign(pairs);
    Tell(EditorPart::ChoiceLines);
    // The first choice is current and typed, so the group's «Сохранить» replaces it with what
    // the texts show.
    m_choices.Select(0);
    FollowCurrentChoice();
}

void EntryEditor::ClearFields()
{
    // Each text but the description counts as changed even when it was empty already.
    SetText(EntryText::Name, QString(), true);
    SetText(EntryText::Description, QString());
    SetText(EntryText::Uid, QString(), true);
    SetText(EntryText::Key, QString(), true);
    // The kind rule does not run: the fields the last kind showed stay shown.
    SetType(kStringType);
    SetKind(kPlainKind);
    SetText(EntryText::Minimum, QString(), true);
    SetText(EntryText::Maximum, QString(), true);
    SetChoiceText(ChoiceText::Value, QString(), true);
    SetChoiceText(ChoiceText::Label, QString(), true);
    m_choices.Clear();
    Tell(EditorPart::ChoiceLines);
    Tell(EditorPart::ChoiceCurrent);
    SetChoicesUsed(false);
}

// The tweak list's own changes: the current entry stays with its line's entry.

void EntryEditor::AppendLine(const QString& line)
{
    if (m_lines)
        m_lines->AppendLine(line);
}

void EntryEditor::ReplaceLine(qsizetype index, const QString& line)
{
    if (m_lines)
        m_lines->ReplaceLine(index, line);
}

void EntryEditor::RemoveLine(qsizetype index)
{
    if (m_lines)
        m_lines->RemoveLine(index);
    if (index == m_current)
        SetCurrent(-1);
    else if (index < m_current)
        SetCurrent(m_current - 1);
}

void EntryEditor::SwapLines(qsizetype a, qsizetype b)
{
    if (m_lines)
        m_lines->SwapLines(a, b);
    if (m_current == a)
        SetCurrent(b);
    else if (m_current == b)
        SetCurrent(a);
}

void EntryEditor::ClearLines()
{
    if (m_lines)
        m_lines->ClearLines();
    SetCurrent(-1);
}

} // namespace zentri
