// EntryEditor: the tweak list with the entry being edited, its choices and the editor's rules,
// without a window. A window shows it through EntryEditorView and hands it the user's gestures.
#pragma once

#include "ChoicePairs.h"
#include "EntryFields.h"
#include "model/TweakList.h"

namespace zentri {

// Which of the choice group's two texts.
enum class ChoiceText
{
    Label,
    Value,
};

// A part of the editor besides its texts that changed; the view shows it anew from the editor.
enum class EditorPart
{
    Type,          // Fields().type
    Kind,          // Fields().kind
    PathTarget,    // Fields().pathTarget
    UseChoices,    // Fields().useChoices
    KindRule,      // ShownFields() and ChoicesFree(): what the kind last applied shows
    ChoiceLines,   // Choices().Pairs()
    ChoiceCurrent, // Choices().Current()
    ChoiceCount,   // ChoiceCount()
    CurrentEntry,  // CurrentEntry()
    EntryUnsaved,  // EntryUnsaved()
    ChoiceUnsaved, // ChoiceUnsaved()
};

class EntryEditorView
{
public:
    virtual ~EntryEditorView() = default;
    // Each change is told at once, before the operation goes on, so a failure part-way leaves
    // the view showing exactly what was changed before it.
    virtual void TextChanged(EntryText field) = 0;
    virtual void ChoiceTextChanged(ChoiceText field) = 0;
    virtual void Changed(EditorPart part) = 0;
};

// What an add or a save of the entry did.
enum class EntryEdit
{
    Done,
    Incomplete, // a field is empty, or choices are used and there are none: nothing changed
    NoEntry,    // a save with no current entry: nothing changed
};

// The current entry is the tweak list line the editor works on, -1 for none; the view shows it as
// the list's one highlighted line. Selecting a line makes it current and loads it into the fields
// in the same step, so a highlighted line is always the loaded one; an add makes the entry in the
// fields current, a save stores the fields into it, and a move carries it with its line.
//
// The two unsaved marks are on while the fields hold changes not yet added or saved: the entry's unsaved mark
// for the entry's fields, the choice's unsaved mark for the choice being typed.
class EntryEditor : private TweakListMirror
{
public:
    // lines: what shows the tweak list line for line; view: what shows the rest.
    explicit EntryEditor(TweakListMirror* lines = nullptr, EntryEditorView* view = nullptr);
    EntryEditor(const EntryEditor&) = delete;
    EntryEditor& operator=(const EntryEditor&) = delete;

    // The tweak list. Changes made to it directly keep the same entry current, wherever its line
    // goes; deleting that entry, or emptying the list, leaves none current.
    TweakList& Entries() { return m_entries; }
    const TweakList& Entries() const { return m_entries; }
    qsizetype CurrentEntry() const { return m_current; }

    const EntryFields& Fields() const { return m_fields; }
    const ChoicePairs& Choices() const { return m_choices; }
    const QString& ChoiceLabel() const { return m_choiceLabel; }
    const QString& ChoiceValue() const { return m_choiceValue; }
    const QString& ChoiceCount() const { return m_choiceCount; }
    KindFields ShownFields() const { return FieldsOfKind(m_ruleKind); }
    bool ChoicesFree() const { return m_choicesFree; }
    bool EntryUnsaved() const { return m_entryUnsaved; }
    bool ChoiceUnsaved() const { return m_choiceUnsaved; }

    // The user's edits of single fields. A text that changes turns its unsaved mark on (the separator
    // keeps its first character and turns none on); a type picked turns the entry's unsaved mark on.
    void EditText(EntryText field, const QString& text);
    void EditChoiceText(ChoiceText field, const QString& text);
    void PickType(int type);
    // A kind picked: the kind rule runs (see ApplyKindRule).
    void PickKind(int kind);
    void PickPathTarget(int target);
    void UseChoices(bool use);

    // The entry editor's buttons and the tweak list.
    EntryEdit AddEntry(bool nextKey); // appends the entry, makes it current; nextKey counts the key up
    EntryEdit SaveEntry();            // replaces the current entry
    void DeleteEntry();               // deletes the current entry and clears the fields
    void SelectEntry(qsizetype line); // makes the line current, loads its entry, runs the kind rule
    void MoveEntry(int step);         // swaps the current entry with its neighbour, -1 up, 1 down
    // Empties the fields: texts empty, type "Строка", kind "Обычное", no choices. What the last
    // kind showed stays shown, and the choice count keeps its text.
    void ClearFields();

    // The choice group's buttons and lists.
    void AddChoice(bool countUp);      // appends the typed pair; countUp counts the typed value up
    void SaveChoice();                 // replaces the current pair with the typed one
    void DeleteChoice();               // deletes the current pair; the next becomes current and typed
    void SelectChoice(qsizetype line); // makes the pair current and puts it into the typed texts

private:
    void AppendLine(const QString& line) override;
    void ReplaceLine(qsizetype index, const QString& line) override;
    void RemoveLine(qsizetype index) override;
    void SwapLines(qsizetype a, qsizetype b) override;
    void ClearLines() override;

    void Tell(EditorPart part);
    // Sets a text as the field's own change would: when it changes, or always when forced.
    void SetText(EntryText field, const QString& text, bool force = false);
    void SetChoiceText(ChoiceText field, const QString& text, bool force = false);
    void SetType(int type);
    void SetKind(int kind);
    void SetChoicesUsed(bool use);
    void SetEntryUnsaved(bool on);
    void SetChoiceUnsaved(bool on);
    void SetCurrent(qsizetype line);
    void SetChoiceCount(const QString& count);
    // Loads an entry's fields in the order they are stored; a stored number that does not
    // convert ends the load there, leaving what was loaded before.
    void LoadEntry(const TweakEntry& entry);
    // The kind shows its fields, decides whether choices are used and may set the value type.
    void ApplyKindRule();
    // Refills the minimum and maximum from the choices, for the plain and the bitmask kind.
    void ApplyRangeRule();
    void FollowCurrentChoice();

    TweakListMirror* m_lines;
    EntryEditorView* m_view;
    TweakList m_entries{this};
    qsizetype m_current = -1;
    EntryFields m_fields;
    ChoicePairs m_choices;
    QString m_choiceLabel;
    QString m_choiceValue = QStringLiteral("0");
    QString m_choiceCount = QStringLiteral("0");
    int m_ruleKind = kPlainKind; // the kind the kind rule last ran for
    bool m_choicesFree = true;
    bool m_entryUnsaved = false;
    bool m_choiceUnsaved = false;
};

} // namespace zentri
