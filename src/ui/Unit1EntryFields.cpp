// The entry editor's controls showing the entry editor model: each part the model tells has
// changed is written into its controls without running their handlers.
#include "LabeledEdit.h"
#include "Unit1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace zentri {
namespace {

// Writes the text only when it differs, and with the field's signals blocked, so the textChanged
// handler wired in WireHandlers does not run and feed the model's own value back to it.
void ShowText(QLineEdit* field, const QString& text)
{
    if (field->text() == text)
        return;
    const QSignalBlocker blocker(field);
    field->setText(text);
}

void ShowMemo(QPlainTextEdit* field, const QString& text)
{
    if (field->toPlainText() == text)
        return;
    const QSignalBlocker blocker(field);
    field->setPlainText(text);
}

// Blocking the signals keeps currentIndexChanged, which ComboBox1 sends to PathTargetChange, from
// running when the model sets the pick.
void ShowPick(QComboBox* list, int position)
{
    if (list->currentIndex() == position)
        return;
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(position);
}

// Reselects when either the selected line or the current row differs from the model's line, so
// that both end up on it.
void ShowSelection(TListBox* list, int line)
{
    if (list->SelectedLine() != line || list->currentRow() != line)
        list->SelectLine(line);
}

// Changes the list's lines into these with the least change: an added line is inserted, a
// deleted line taken out and a replaced one rewritten, so the selection and the rows shown move
// only as far as the lines do.
void ShowLines(TListBox* list, const QStringList& lines)
{
    const int shown = list->count();
    const auto wanted = static_cast<int>(lines.size());
    // With the same count, each line that differs is rewritten in place, and none is added or
    // removed.
    if (shown == wanted) {
        for (int line = 0; line < shown; ++line) {
            if (list->item(line)->text() != lines[line])
                list->item(line)->setText(lines[line]);
        }
        return;
    }
    int prefix = 0;
    while (prefix < shown && prefix < wanted && list->item(prefix)->text() == lines[prefix])
        ++prefix;
    int suffix = 0;
    while (suffix < shown - prefix && suffix < wanted - prefix &&
           list->item(shown - 1 - suffix)->text() == lines[wanted - 1 - suffix])
        ++suffix;
    // Taking the item at prefix each time works because the later items move up. This runs shown
    // minus suffix minus prefix times.
    for (int line = prefix; line < shown - suffix; ++line)
        delete list->takeItem(prefix);
    for (int line = prefix; line < wanted - suffix; ++line)
        list->insertItem(line, lines[line]);
}

} // namespace

// Copies the model's text of one entry field into its control.
void TForm1::TextChanged(EntryText field)
{
    const QString& text = m_editor.Fields().Text(field);
    switch (field) {
    case EntryText::Name: ShowText(TweakName, text); break;
    case EntryText::Description: ShowMemo(TweakDescr, text); break;
    case EntryText::Uid: ShowText(RepUID, text); break;
    case EntryText::Key: ShowText(RepKey, text); break;
    case EntryText::Minimum: ShowText(MinValue, text); break;
    case EntryText::Maximum: ShowText(MaxValue, text); break;
    case EntryText::Separator: ShowText(LabeledEdit1, text); break;
    }
}

void TForm1::ChoiceTextChanged(ChoiceText field)
{
    if (field == ChoiceText::Label)
        ShowText(NewComboName, m_editor.ChoiceLabel());
    else
        ShowText(NewComboValue, m_editor.ChoiceValue());
}

void TForm1::Changed(EditorPart part)
{
    const EntryFields& fields = m_editor.Fields();
    switch (part) {
    case EditorPart::Type: ShowPick(KeyType, fields.type); break;
    case EditorPart::Kind: ShowPick(KeyView, fields.kind); break;
    case EditorPart::PathTarget: ShowPick(ComboBox1, fields.pathTarget); break;
    // The box is set with toggled blocked so isComboClick does not run. The group is enabled with
    // it, and the window widens to 767 to show the choice group or narrows to 477.
    case EditorPart::UseChoices:
        if (isCombo->isChecked() != fields.useChoices) {
            const QSignalBlocker blocker(isCombo);
            isCombo->setChecked(fields.useChoices);
        }
        GroupBox1->setEnabled(fields.useChoices);
        SetOuterWidth(fields.useChoices ? kWideWidth : kNarrowWidth);
        break;
    // The two range labels and the minimum and maximum fields share one visibility. isCombo is
    // enabled only while the model allows choices.
    case EditorPart::KindRule: {
        const KindFields shown = m_editor.ShownFields();
        for (QWidget* field : {static_cast<QWidget*>(Label7), static_cast<QWidget*>(Label8),
                               static_cast<QWidget*>(MinValue), static_cast<QWidget*>(MaxValue)})
            field->setVisible(shown.range);
        LabeledEdit1->setVisible(shown.separator);
        Label15->setVisible(shown.pathTarget);
        ComboBox1->setVisible(shown.pathTarget);
        isCombo->setEnabled(m_editor.ChoicesFree());
        break;
    }
    case EditorPart::ChoiceLines:
        ShowLines(ComboListNames, m_editor.Choices().Labels());
        ShowLines(ComboListValues, m_editor.Choices().Values());
        // Inserting or removing lines can move a list's selection, so both lists are reselected on
        // the model's current choice.
        [[fallthrough]];
    case EditorPart::ChoiceCurrent:
        ShowSelection(ComboListNames, m_editor.Choices().Current());
        ShowSelection(ComboListValues, m_editor.Choices().Current());
        break;
    case EditorPart::ChoiceCount: SetComboNum(m_editor.ChoiceCount()); break;
    // The model's current entry is cast to int to become a line of RepoList.
    case EditorPart::CurrentEntry: ShowSelection(RepoList, static_cast<int>(m_editor.CurrentEntry())); break;
    case EditorPart::EntrySignal: SetEntrySignal(m_editor.EntrySignal()); break;
    case EditorPart::ChoiceSignal: SetChoiceSignal(m_editor.ChoiceSignal()); break;
    }
}

} // namespace zentri
