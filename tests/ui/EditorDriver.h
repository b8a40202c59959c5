// Drives the main window as the user does (typing, picking from the open list with the mouse,
// clicking lines and buttons named by what they do) and reads back the two change signals.
#pragma once

#include "ui/MainWindow.h"
#include "ui/SpinButton.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace zentri::test {

// Shows the window, as clicking lines and opening lists need.
inline bool Shown(MainWindow& form)
{
    form.show();
    return QTest::qWaitForWindowExposed(&form);
}

// Replaces a field's text: select all, then type (an empty text is a Backspace).
template <typename Field> void Type(Field* field, const QString& text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    for (const QChar c : text) {
        // Qt Test spells out ASCII keys only; any other character is one key carrying its text.
        if (c.unicode() < 0x80)
            QTest::keyClick(field, static_cast<char>(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, field, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

// Opens the drop-down list and clicks the item.
inline void Pick(QComboBox* list, int item)
{
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTest::qWait(1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(item, 0)).center());
}

inline void ClickLine(QListWidget* list, int line)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(line)).center());
}

inline void Click(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// A click on the box itself, not on its caption.
inline void Click(QCheckBox* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, {6, box->height() / 2});
}

// The entry editor's buttons and the arrows beside the tweak list.

// «Добавить» under the entry editor: the entry goes to the end of the tweak list.
inline void AddEntry(MainWindow& form)
{
    Click(form.addEntryButton);
}

// «Сохранить» under the entry editor: the entry replaces the selected line's.
inline void SaveEntry(MainWindow& form)
{
    Click(form.saveEntryButton);
}

// «Удалить» beside it: the selected entry leaves the tweak list.
inline void DeleteEntry(MainWindow& form)
{
    Click(form.deleteEntryButton);
}

// The upper arrow beside the tweak list: the selected entry moves one line up.
inline void MoveEntryUp(MainWindow& form)
{
    QTest::mouseClick(form.moveEntryArrows->UpHalf(), Qt::LeftButton);
}

// The lower arrow: the selected entry moves one line down.
inline void MoveEntryDown(MainWindow& form)
{
    QTest::mouseClick(form.moveEntryArrows->DownHalf(), Qt::LeftButton);
}

// The choice group's buttons.

// «Добавить» in the choice group: the typed choice goes to the end of both lists.
inline void AddChoice(MainWindow& form)
{
    Click(form.addChoiceButton);
}

// Types a choice and adds it.
inline void AddChoice(MainWindow& form, const QString& label, const QString& value)
{
    Type(form.choiceLabelEdit, label);
    Type(form.choiceValueEdit, value);
    AddChoice(form);
}

// «Сохранить» in the choice group: the typed choice replaces the selected one.
inline void SaveChoice(MainWindow& form)
{
    Click(form.saveChoiceButton);
}

// «Удалить» in the choice group: the selected choice leaves both lists.
inline void DeleteChoice(MainWindow& form)
{
    Click(form.deleteChoiceButton);
}

// The file actions, named apart from the package flows they start.

// «Сохранить» of the plugin: the header and the tweak list are saved as the package.
inline void ClickSavePackage(MainWindow& form)
{
    Click(form.savePluginButton);
}

// «Открыть»: the open dialog is asked for the package to open.
inline void ClickOpenPackage(MainWindow& form)
{
    Click(form.openButton);
}

// «Ассоциация плагинов»: the editor becomes the program that opens packages.
inline void Associate(MainWindow& form)
{
    Click(form.associateButton);
}

// «Просмотр исходника», never shown: the tweak list as text in the source window.
inline void ShowSource(MainWindow& form)
{
    Click(form.showSourceButton);
}

// «Создать через SDK», never shown: the repository file built from the source window's text.
inline void CreateWithSdk(MainWindow& form)
{
    Click(form.buildWithSdkButton);
}

// "on" when the save button is bold green and the add button bold red, "off" when both are
// regular in the window-text colour; anything else spelled out.
inline QString SignalState(const QPushButton* save, const QPushButton* add, const QWidget* window)
{
    const auto looks = [](const QPushButton* button, bool bold, const QColor& colour) {
        return button->font().bold() == bold &&
               button->palette().color(QPalette::Active, QPalette::ButtonText) == colour;
    };
    const QColor text = window->palette().color(QPalette::Active, QPalette::WindowText);
    if (looks(save, true, QColor(0, 128, 0)) && looks(add, true, QColor(255, 0, 0)))
        return QStringLiteral("on");
    if (looks(save, false, text) && looks(add, false, text))
        return QStringLiteral("off");
    return QStringLiteral("mixed: save bold %1 %2, add bold %3 %4")
        .arg(save->font().bold())
        .arg(save->palette().color(QPalette::Active, QPalette::ButtonText).name())
        .arg(add->font().bold())
        .arg(add->palette().color(QPalette::Active, QPalette::ButtonText).name());
}

inline QString EntryUnsaved(const MainWindow& form)
{
    return SignalState(form.saveEntryButton, form.addEntryButton, &form);
}

inline QString ChoiceUnsaved(const MainWindow& form)
{
    return SignalState(form.saveChoiceButton, form.addChoiceButton, &form);
}

inline QStringList Lines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    return lines;
}

} // namespace zentri::test
