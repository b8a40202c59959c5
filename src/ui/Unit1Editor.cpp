// The tweak entry editor's handlers: add, save, delete, load and move entries of the tweak list,
// the presentation kind and the choice group switch, each handed to the entry editor model.
#include "Unit1.h"
#include "base/Prompts.h"

#include <QCheckBox>
#include <QComboBox>

using namespace Qt::StringLiterals;

namespace zentri {

void TForm1::TellEntryEdit(EntryEdit edit)
{
    if (edit == EntryEdit::Incomplete)
        m_prompts.ShowMessage(u"Заполните все поля!"_s);
}

void TForm1::Button4Click()
{
    TellEntryEdit(m_editor.AddEntry(IncKey->isChecked()));
}

void TForm1::Button6Click()
{
    TellEntryEdit(m_editor.SaveEntry());
}

void TForm1::Button3Click()
{
    m_editor.DeleteEntry();
}

void TForm1::ClearEditor()
{
    m_editor.ClearFields();
}

void TForm1::RepoListClick()
{
    m_editor.SelectEntry(RepoList->SelectedLine());
}

void TForm1::KeyViewChange()
{
    m_editor.PickKind(KeyView->currentIndex());
}

void TForm1::ValueTypePicked()
{
    m_editor.PickType(KeyType->currentIndex());
}

void TForm1::PathTargetChange()
{
    m_editor.PickPathTarget(ComboBox1->currentIndex());
}

void TForm1::isComboClick()
{
    m_editor.SetUseChoices(isCombo->isChecked());
}

void TForm1::SpinButton1UpClick()
{
    m_editor.MoveEntry(-1);
}

void TForm1::SpinButton1DownClick()
{
    m_editor.MoveEntry(1);
}

} // namespace zentri
