// Drives the entry editor model with a script of gestures, as the window hands them over, and keeps
// what a window would show from nothing but what the model told it.
#pragma once

#include "base/Error.h"
#include "editor/EntryEditor.h"
#include "support/LinesMirror.h"

#include <QStringList>

namespace zentri::test {

// What a window shows of the editor, changed only where the model says it changed. After any
// gestures it must equal the model: a change the model makes without telling shows up here.
class ShownEditor : public EntryEditorView
{
public:
    // Starts as a window starts: built from the model's first state.
    explicit ShownEditor(const EntryEditor& editor) : m_editor(editor) {}

    void Start()
    {
        fields = m_editor.Fields();
        choiceLabel = m_editor.ChoiceLabel();
        choiceValue = m_editor.ChoiceValue();
        choiceCount = m_editor.ChoiceCount();
        shown = m_editor.ShownFields();
        choicesFree = m_editor.ChoicesFree();
    }

    void TextChanged(EntryText field) override { fields.Text(field) = m_editor.Fields().Text(field); }
    void ChoiceTextChanged(ChoiceText field) override
    {
        (field == ChoiceText::Label ? choiceLabel : choiceValue) =
            field == ChoiceText::Label ? m_editor.ChoiceLabel() : m_editor.ChoiceValue();
    }
    void Changed(EditorPart part) override
    {
        const EntryFields& now = m_editor.Fields();
        switch (part) {
        case EditorPart::Type: fields.type = now.type; break;
        case EditorPart::Kind: fields.kind = now.kind; break;
        case EditorPart::PathTarget: fields.pathTarget = now.pathTarget; break;
        case EditorPart::UseChoices: fields.useChoices = now.useChoices; break;
        case EditorPart::KindRule:
            shown = m_editor.ShownFields();
            choicesFree = m_editor.ChoicesFree();
            break;
        case EditorPart::ChoiceLines: pairs = m_editor.Choices().Pairs(); break;
        case EditorPart::ChoiceCurrent: choiceCurrent = m_editor.Choices().Current(); break;
        case EditorPart::ChoiceCount: choiceCount = m_editor.ChoiceCount(); break;
        case EditorPart::CurrentEntry: current = m_editor.CurrentEntry(); break;
        case EditorPart::EntryUnsaved: entrySignal = m_editor.EntryUnsaved(); break;
        case EditorPart::ChoiceUnsaved: choiceSignal = m_editor.ChoiceUnsaved(); break;
        }
    }

    // The first part where the shown editor differs from the model, or an empty text.
    QString Difference() const;

    EntryFields fields;
    QList<TweakChoice> pairs;
    int choiceCurrent = -1;
    QString choiceLabel;
    QString choiceValue;
    QString choiceCount;
    KindFields shown;
    bool choicesFree = true;
    qsizetype current = -1;
    bool entrySignal = false;
    bool choiceSignal = false;

private:
    const EntryEditor& m_editor;
};

// Texts that show every field of the fields, an entry and choice pairs, for comparing.
QString DescribeFields(const EntryFields& fields);
QString DescribeEntry(const TweakEntry& entry);
QString DescribePairs(const QList<TweakChoice>& pairs);

// A stored plain entry named by its name, with choices "<label>=<value>" when given.
TweakEntry StoredEntry(const QString& name, const QStringList& choices = {});

// The editor with its tweak list lines and its shown state.
struct EditorScript
{
    EditorScript() { shown.Start(); }

    // Runs gestures separated by ";", each one word and an optional argument after a blank:
    //   name|descr|uid|key|min|max|sep <text>  a text typed (the rest of the step, may be empty)
    //   label|value <text>                     a choice text typed
    //   type|kind|target <n>                   a list position picked
    //   choices on|off                         «Использовать комбо»
    //   add, add+ (the key counts up), save, delete, select <line>, up, down, clear
    //   addc, addc+ (the value counts up), savec, delc, selc <line>
    //   append <name>[ <label>=<value>...]     a stored entry appended to the list directly
    //   remove <line>, wipe                    the list changed directly
    // Each gesture runs as the window runs a handler: a failure is noted in log and ends only
    // that gesture; a refused add or save notes "incomplete".
    void Run(const QString& script);

    // The names of the entries in the list; the lines the mirror shows must be theirs.
    QStringList Names() const;
    QString LinesDifference() const;

    LinesMirror lines;
    EntryEditor editor{&lines, &shown};
    ShownEditor shown{editor};
    QStringList log;
};

} // namespace zentri::test
