// The entry editor's controls showing the entry editor model: each part the model tells has
// changed is written into its controls without running their handlers.
#include "LabeledEdit.h"
#include "MainWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace zentri {
namespace {

// An equal text is left as it is, so the field is not rewritten and no change reaches the window.
void ShowText(QLineEdit* field, const QString& text)
{
    if (field->text() == text)
        return;
    // While blocked, the field emits no text change, so its wired handler does not hand the
    // model's own text back to the model. The block ends when the function returns.
    const QSignalBlocker blocker(field);
    field->setText(text);
}

void ShowParagraph(QPlainTextEdit* field, const QString& text)
{
    if (field->toPlainText() == text)
        return;
    const QSignalBlocker blocker(field);
    field->setPlainText(text);
}

void ShowPick(QComboBox* list, int position)
{
    if (list->currentIndex() == position)
        return;
    const QSignalBlocker blocker(list);
    list->setCurrentIndex(position);
}

// The line is set again when either the list's selected line or its current row differs from the
// model's.
void ShowSelection(ListBox* list, int line)
{
    if (list->SelectedLine() != line || list->currentRow() != line)
        list->SelectLine(line);
}

// Changes the list's lines into these with the least change: an added line is inserted, a
// deleted line taken out and a replaced one rewritten, so the selection and the rows shown move
// only as far as the lines do.
void ShowLines(ListBox* list, const QStringList& lines)
{
    const int shown = list->count();
    const auto wanted = static_cast<int>(lines.size());
    // With the same count, each line is rewritten in place. Moving an entry therefore only swaps
    // two texts and adds or removes no rows.
    if (shown == wanted) {
        for (int line = 0; line < shown; ++line) {
            if (list->item(line)->text() != lines[line])
                list->item(line)->setText(lines[line]);
        }
        return;
    }
    // Example: shown a, b, c and wanted a, c give prefix 1 and suffix 1. One take at row 1 removes
    // b, and nothing is inserted.
    int prefix = 0;
    while (prefix < shown && prefix < wanted && list->item(prefix)->text() == lines[prefix])
        ++prefix;
    int suffix = 0;
    // The suffix is bounded by what is left after the prefix, so the two runs never overlap. This
    // holds even when a line appears in both.
    while (suffix < shown - prefix && suffix < wanted - prefix &&
           list->item(shown - 1 - suffix)->text() == lines[wanted - 1 - suffix])
        ++suffix;
    // Each take moves the later rows up, so the row at prefix is taken every time. takeItem hands
    // the item over, hence the delete.
    for (int line = prefix; line < shown - suffix; ++line)
        delete list->takeItem(prefix);
    for (int line = prefix; line < wanted - suffix; ++line)
        list->insertItem(line, lines[line]);
}

} // namespace

void MainWindow::TextChanged(EntryText field)
{
    // The text comes from the model's fields, not from the notice, so the control always shows
    // what the model holds.
    const QString& text = m_editor.Fields().Text(field);
    switch (field) {
    case EntryText::Name: ShowText(entryNameEdit, text); break;
    case EntryText::Description: ShowParagraph(entryDescriptionEdit, text); break;
    case EntryText::Uid: ShowText(repositoryUidEdit, text); break;
    case EntryText::Key: ShowText(keyEdit, text); break;
    case EntryText::Minimum: ShowText(minimumEdit, text); break;
    case EntryText::Maximum: ShowText(maximumEdit, text); break;
    case EntryText::Separator: ShowText(separatorEdit, text); break;
    }
}

void MainWindow::ChoiceTextChanged(ChoiceText field)
{
    if (field == ChoiceText::Label)
        ShowText(choiceLabelEdit, m_editor.ChoiceLabel());
    else
        ShowText(choiceValueEdit, m_editor.ChoiceValue());
}

void MainWindow::Changed(EditorPart part)
{
    const EntryFields& fields = m_editor.Fields();
    switch (part) {
    case EditorPart::Type: ShowPick(valueTypePicker, fields.type); break;
    case EditorPart::Kind: ShowPick(kindPicker, fields.kind); break;
    case EditorPart::PathTarget: ShowPick(pathTargetPicker, fields.pathTarget); break;
    case EditorPart::UseChoices:
        // The box is set only when it differs, with signals blocked, so UseChoicesToggled does not
        // run again. The group's enabling and the window width are applied on every notice.
        if (useChoicesCheck->isChecked() != fields.useChoices) {
            const QSignalBlocker blocker(useChoicesCheck);
            useChoicesCheck->setChecked(fields.useChoices);
        }
        choiceGroup->setEnabled(fields.useChoices);
        SetOuterWidth(fields.useChoices ? kWideWidth : kNarrowWidth);
        break;
    case EditorPart::KindRule: {
        const KindFields shown = m_editor.ShownFields();
        // The minimum and maximum, with their labels, share the kind's one range flag.
        for (QWidget* field : {static_cast<QWidget*>(minimumLabel), static_cast<QWidget*>(maximumLabel),
                               static_cast<QWidget*>(minimumEdit), static_cast<QWidget*>(maximumEdit)})
            field->setVisible(shown.range);
        separatorEdit->setVisible(shown.separator);
        pathTargetLabel->setVisible(shown.pathTarget);
        pathTargetPicker->setVisible(shown.pathTarget);
        useChoicesCheck->setEnabled(m_editor.ChoicesFree());
        break;
    }
    case EditorPart::ChoiceLines:
        ShowLines(choiceLabels, m_editor.Choices().Labels());
        ShowLines(choiceValues, m_editor.Choices().Values());
        // Inserting or removing lines can move a list's selection. The model's current choice is
        // therefore set again in both lists, keeping labels and values on the same line.
        [[fallthrough]];
    case EditorPart::ChoiceCurrent:
        ShowSelection(choiceLabels, m_editor.Choices().Current());
        ShowSelection(choiceValues, m_editor.Choices().Current());
        break;
    case EditorPart::ChoiceCount: SetChoiceCount(m_editor.ChoiceCount()); break;
    case EditorPart::CurrentEntry: ShowSelection(tweakList, static_cast<int>(m_editor.CurrentEntry())); break;
    case EditorPart::EntryUnsaved: SetEntryUnsaved(m_editor.EntryUnsaved()); break;
    case EditorPart::ChoiceUnsaved: SetChoiceUnsaved(m_editor.ChoiceUnsaved()); break;
    }
}

} // namespace zentri
