// Drives the entry editor and the choice group as the user does (typing, picking from the open
// list with the mouse, clicking lines and buttons) and reads back the two change signals.
#pragma once

#include "ui/Unit1.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace zentri::test {

// Shows the window, as clicking lines and opening lists need.
inline bool Shown(TForm1& form)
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

// Types a choice and adds it with the group's "Добавить".
inline void AddChoice(TForm1& form, const QString& label, const QString& value)
{
    Type(form.NewComboName, label);
    Type(form.NewComboValue, value);
    Click(form.Button1);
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

inline QString EntrySignal(const TForm1& form)
{
    return SignalState(form.Button6, form.Button4, &form);
}

inline QString ChoiceSignal(const TForm1& form)
{
    return SignalState(form.Button7, form.Button1, &form);
}

inline QStringList Lines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines.append(list->item(i)->text());
    return lines;
}

} // namespace zentri::test
