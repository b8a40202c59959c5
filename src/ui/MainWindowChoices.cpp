// The choice group's handlers: add, replace and delete a choice, and a line of either list
// selected, each handed to the entry editor model, which keeps labels and values as pairs.
#include "MainWindow.h"

#include <QCheckBox>
#include <QLabel>

namespace zentri {

void MainWindow::AddChoiceClicked()
{
    m_editor.AddChoice(incrementValueCheck->isChecked());
}

void MainWindow::SaveChoiceClicked()
{
    m_editor.SaveChoice();
}

void MainWindow::DeleteChoiceClicked()
{
    m_editor.DeleteChoice();
}

// Keys and mouse buttons in either list, and the lines the user selects there, all name the pair
// on the list's selected line.
void MainWindow::ChoiceLabelsSelected()
{
    m_editor.SelectChoice(choiceLabels->SelectedLine());
}

void MainWindow::ChoiceValuesSelected()
{
    m_editor.SelectChoice(choiceValues->SelectedLine());
}

void MainWindow::SetChoiceCount(const QString& count)
{
    choiceCountLabel->setText(count);
    // The label was laid out for one digit; from 10 choices on it would cut the number.
    choiceCountLabel->resize(choiceCountLabel->sizeHint().width(), choiceCountLabel->height());
}

} // namespace zentri
