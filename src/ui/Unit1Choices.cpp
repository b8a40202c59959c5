// The choice group's handlers: add, replace and delete a choice, and a line of either list
// selected, each handed to the entry editor model, which keeps labels and values as pairs.
#include "Unit1.h"

#include <QCheckBox>
#include <QLabel>

namespace zentri {

void TForm1::Button1Click()
{
    m_editor.AddChoice(CheckBox2->isChecked());
}

void TForm1::Button7Click()
{
    m_editor.SaveChoice();
}

void TForm1::Button2Click()
{
    m_editor.DeleteChoice();
}

// Keys and mouse buttons in either list, and the lines the user selects there, all name the pair
// on the list's selected line.

void TForm1::ComboListNamesKeyDown()
{
    m_editor.SelectChoice(ComboListNames->SelectedLine());
}

void TForm1::ComboListNamesMouseDown()
{
    m_editor.SelectChoice(ComboListNames->SelectedLine());
}

void TForm1::ComboListValuesKeyDown()
{
    m_editor.SelectChoice(ComboListValues->SelectedLine());
}

void TForm1::ComboListValuesMouseDown()
{
    m_editor.SelectChoice(ComboListValues->SelectedLine());
}

void TForm1::ComboListNamesClick()
{
    m_editor.SelectChoice(ComboListNames->SelectedLine());
}

void TForm1::ComboListValuesClick()
{
    m_editor.SelectChoice(ComboListValues->SelectedLine());
}

void TForm1::SetComboNum(const QString& count)
{
    ComboNum->setText(count);
    // The label was laid out for one digit; from 10 choices on it would cut the number.
    ComboNum->resize(ComboNum->sizeHint().width(), ComboNum->height());
}

} // namespace zentri
