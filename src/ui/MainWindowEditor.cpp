// The tweak entry editor's handlers: add, save, delete, load and move entries of the tweak list,
// the presentation kind and the choice group switch, each handed to the entry editor model.
#include "MainWindow.h"
#include "base/Prompts.h"

#include <QCheckBox>
#include <QComboBox>

using namespace Qt::StringLiterals;

namespace zentri {

void MainWindow::TellEntryEdit(EntryEdit edit)
{
    if (edit == EntryEdit::Incomplete)
        m_prompts.ShowMessage(u"Заполните все поля!"_s);
}

void MainWindow::AddEntryClicked()
{
    TellEntryEdit(m_editor.AddEntry(incrementKeyCheck->isChecked()));
}

void MainWindow::SaveEntryClicked()
{
    TellEntryEdit(m_editor.SaveEntry());
}

void MainWindow::DeleteEntryClicked()
{
    m_editor.DeleteEntry();
}

void MainWindow::ClearEditor()
{
    m_editor.ClearFields();
}

void MainWindow::TweakListClicked()
{
    m_editor.SelectEntry(tweakList->SelectedLine());
}

void MainWindow::KindPicked()
{
    m_editor.PickKind(kindPicker->currentIndex());
}

void MainWindow::ValueTypePicked()
{
    m_editor.PickType(valueTypePicker->currentIndex());
}

void MainWindow::PathTargetChanged()
{
    m_editor.PickPathTarget(pathTargetPicker->currentIndex());
}

void MainWindow::UseChoicesToggled()
{
    m_editor.UseChoices(useChoicesCheck->isChecked());
}

void MainWindow::MoveEntryUpClicked()
{
    m_editor.MoveEntry(-1);
}

void MainWindow::MoveEntryDownClicked()
{
    m_editor.MoveEntry(1);
}

} // namespace zentri
