// The entry editor's fields and signals: the texts and picks changed as the user or a rule
// changes them, each change told to the view, and the kind rule.
#include "EntryEditor.h"

namespace zentri {
// Either pointer may be null: the editor then works the same and simply shows nothing.
EntryEditor::EntryEditor(TweakListMirror* lines, EntryEditorView* view) : m_lines(lines), m_view(view) {}

void EntryEditor::Tell(EditorPart part)
{
    if (m_view)
        m_view->Changed(part);
}

void EntryEditor::SetText(EntryText field, const QString& text, bool force)
{
    QString& stored = m_fields.Text(field);
    // An unchanged text returns here unless forced, so no view call and no unsaved mark.
    // ClearFields forces most texts so the view is told anyway.
    if (stored == text && !force)
        return;
    // The separator of a UID list is one character: the view is told so when it shows more.
    stored = field == EntryText::Separator ? text.left(1) : text;
    if (m_view)
        m_view->TextChanged(field);
    // A separator edit never turns the entry's unsaved mark on, while every other field's change
    // does.
    if (field != EntryText::Separator)
        SetEntryUnsaved(true);
}

void EntryEditor::SetChoiceText(ChoiceText field, const QString& text, bool force)
{
    // Any field other than Label is stored as the value text.
    QString& stored = field == ChoiceText::Label ? m_choiceLabel : m_choiceValue;
    if (stored == text && !force)
        return;
    stored = text;
    if (m_view)
        m_view->ChoiceTextChanged(field);
    SetChoiceUnsaved(true);
}

void EntryEditor::SetType(int type)
{
    // The view is told even when the type is unchanged, and no unsaved mark is set: LoadEntry and
    // the kind rule call this too, and only PickType marks the entry unsaved.
    m_fields.type = type;
    Tell(EditorPart::Type);
}

void EntryEditor::SetKind(int kind)
{
    m_fields.kind = kind;
    Tell(EditorPart::Kind);
}

void EntryEditor::SetChoicesUsed(bool use)
{
    if (m_fields.useChoices == use)
        return;
    m_fields.useChoices = use;
    Tell(EditorPart::UseChoices);
    SetEntryUnsaved(true);
}

void EntryEditor::SetEntryUnsaved(bool on)
{
    // Both unsaved marks tell the view only when they flip, so repeated edits send one signal.
    if (m_entryUnsaved == on)
        return;
    m_entryUnsaved = on;
    Tell(EditorPart::EntryUnsaved);
}

void EntryEditor::SetChoiceUnsaved(bool on)
{
    if (m_choiceUnsaved == on)
        return;
    m_choiceUnsaved = on;
    Tell(EditorPart::ChoiceUnsaved);
}

void EntryEditor::SetCurrent(qsizetype line)
{
    // The view hears of the current entry only when the line actually differs.
    if (m_current == line)
        return;
    m_current = line;
    Tell(EditorPart::CurrentEntry);
}

void EntryEditor::SetChoiceCount(const QString& count)
{
    if (m_choiceCount == count)
        return;
    m_choiceCount = count;
    Tell(EditorPart::ChoiceCount);
}

void EntryEditor::EditText(EntryText field, const QString& text)
{
    SetText(field, text);
}

void EntryEditor::EditChoiceText(ChoiceText field, const QString& text)
{
    SetChoiceText(field, text);
}

void EntryEditor::PickType(int type)
{
    SetType(type);
    SetEntryUnsaved(true);
}

void EntryEditor::PickKind(int kind)
{
    SetKind(kind);
    // The kind is stored before the rule runs because the rule reads it back from the fields.
    ApplyKindRule();
}

void EntryEditor::PickPathTarget(int target)
{
    // A path target picked neither checks for a change nor marks the entry unsaved.
    m_fields.pathTarget = target;
    Tell(EditorPart::PathTarget);
}

void EntryEditor::UseChoices(bool use)
{
    SetChoicesUsed(use);
}

void EntryEditor::ApplyKindRule()
{
    // The entry is marked unsaved before the view is told of the rule, so it is on even when
    // SelectEntry has just loaded an entry.
    SetEntryUnsaved(true);
    const KindChoices choices = ChoicesOfKind(m_fields.kind);
    // ShownFields reads this kind, so what the view shows follows the last rule run and not a kind
    // set without it.
    m_ruleKind = m_fields.kind;
    m_choicesFree = choices == KindChoices::Free;
    Tell(EditorPart::KindRule);
    // A Free kind leaves the user's choice switch as it is, while On or Off forces it.
    if (choices != KindChoices::Free)
        SetChoicesUsed(choices == KindChoices::On);
    // The user may still pick another type afterwards.
    if (const std::optional<int> type = TypeOfKind(m_fields.kind))
        SetType(*type);
}

} // namespace zentri
