// Every mouse button, modifier, drag and key a person uses on the tweak list and the choice lists:
// the highlighted line is always the one loaded into the editor (or the choice fields), which the
// save buttons then write to, and the user never leaves a list with no line or two highlighted.
#include "EditorDriver.h"
#include "WindowFixture.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

QPoint LineCenter(const QListWidget* list, int line)
{
    return list->visualItemRect(list->item(line)).center();
}

// A point in the empty space below the last of the three lines.
QPoint BelowLastLine(const QListWidget* list)
{
    return {10, list->visualItemRect(list->item(2)).bottom() + 40};
}

void Drag(QListWidget* list, Qt::MouseButton button, const QList<QPoint>& path)
{
    QWidget* viewport = list->viewport();
    QTest::mousePress(viewport, button, {}, path.first());
    for (const QPoint& point : path.mid(1))
        QTest::mouseMove(viewport, point);
    QTest::mouseRelease(viewport, button, {}, path.last());
}

// A key as a keyboard sends it: Ctrl with a letter carries a control character, not the letter.
void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString& text = QString())
{
    QTest::sendKeyEvent(QTest::Click, widget, key, text, modifiers);
}

// Makes the gesture named on a list of three lines whose first line is selected; "A, B" is A then B.
void Gesture(QListWidget* list, const QString& gesture)
{
    if (gesture.contains(u", "_s)) {
        for (const QString& step : gesture.split(u", "_s))
            Gesture(list, step);
        return;
    }
    QWidget* viewport = list->viewport();
    const QPoint first = LineCenter(list, 0);
    const QPoint second = LineCenter(list, 1);
    const QPoint third = LineCenter(list, 2);
    const QPoint outBelow(first.x(), viewport->height() + 30);
    const QPoint outBeside(viewport->width() + 30, third.y());
    if (gesture == u"click line 3")
        QTest::mouseClick(viewport, Qt::LeftButton, {}, third);
    else if (gesture == u"click line 1 again")
        QTest::mouseClick(viewport, Qt::LeftButton, {}, first);
    else if (gesture == u"double click line 3")
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, third);
    else if (gesture == u"click below the last line")
        QTest::mouseClick(viewport, Qt::LeftButton, {}, BelowLastLine(list));
    else if (gesture == u"right click line 3")
        QTest::mouseClick(viewport, Qt::RightButton, {}, third);
    else if (gesture == u"right double click line 3")
        QTest::mouseDClick(viewport, Qt::RightButton, {}, third);
    else if (gesture == u"middle click line 3")
        QTest::mouseClick(viewport, Qt::MiddleButton, {}, third);
    else if (gesture == u"ctrl click line 1")
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, first);
    else if (gesture == u"ctrl click line 3")
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, third);
    else if (gesture == u"shift click line 3")
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, third);
    else if (gesture == u"drag line 1 to line 3")
        Drag(list, Qt::LeftButton, {first, second, third});
    else if (gesture == u"drag line 3 to line 1")
        Drag(list, Qt::LeftButton, {third, second, first});
    else if (gesture == u"drag line 1 below the last line")
        Drag(list, Qt::LeftButton, {first, BelowLastLine(list)});
    else if (gesture == u"drag line 1 over line 3 below the last line")
        Drag(list, Qt::LeftButton, {first, third, BelowLastLine(list)});
    else if (gesture == u"drag line 1 over line 3 out below the list")
        Drag(list, Qt::LeftButton, {first, third, outBelow});
    else if (gesture == u"drag line 1 over line 3 out beside the list")
        Drag(list, Qt::LeftButton, {first, third, outBeside});
    else if (gesture == u"right drag line 1 to line 3")
        Drag(list, Qt::RightButton, {first, second, third});
    else if (gesture == u"Home")
        Key(list, Qt::Key_Home);
    else if (gesture == u"PgUp")
        Key(list, Qt::Key_PageUp);
    else if (gesture == u"Down")
        Key(list, Qt::Key_Down);
    else if (gesture == u"Up")
        Key(list, Qt::Key_Up);
    else if (gesture == u"End")
        Key(list, Qt::Key_End);
    else if (gesture == u"PgDn")
        Key(list, Qt::Key_PageDown);
    else if (gesture == u"Shift+Down")
        Key(list, Qt::Key_Down, Qt::ShiftModifier);
    else if (gesture == u"Ctrl+Down")
        Key(list, Qt::Key_Down, Qt::ControlModifier);
    else if (gesture == u"Space")
        Key(list, Qt::Key_Space, {}, u" "_s);
    else if (gesture == u"Ctrl+Space")
        Key(list, Qt::Key_Space, Qt::ControlModifier, u" "_s);
    else if (gesture == u"Ctrl+A")
        Key(list, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    else if (gesture == u"first character of line 2") // the keyboard search
        Key(list, Qt::Key_unknown, {}, list->item(1)->text().left(1));
    else
        QFAIL(qPrintable(u"no such gesture: "_s + gesture));
}

// Each gesture, the line highlighted afterwards (0 to 2), and whether the line was loaded again
// (false: the edits made since the first line was loaded are still in the editor).
void GestureRows()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("loaded");
    const auto row = [](const char* gesture, int line, bool loaded) {
        QTest::newRow(gesture) << QString::fromUtf8(gesture) << line << loaded;
    };
    row("click line 3", 2, true);
    row("click line 1 again", 0, true);
    row("double click line 3", 2, true);
    row("click below the last line", 0, false);
    row("right click line 3", 0, false);
    row("right double click line 3", 0, false);
    row("middle click line 3", 0, false);
    row("ctrl click line 1", 0, true);
    row("ctrl click line 3", 2, true);
    row("shift click line 3", 2, true);
    row("drag line 1 to line 3", 2, true);
    row("drag line 3 to line 1", 0, true);
    row("drag line 1 below the last line", 0, false);
    row("drag line 1 over line 3 below the last line", 2, true);
    row("drag line 1 over line 3 out below the list", 2, true);
    row("drag line 1 over line 3 out beside the list", 2, true);
    row("right drag line 1 to line 3", 0, false);
    row("Down", 1, true);
    row("Up", 0, false);
    row("End", 2, true);
    row("End, Home", 0, true);
    row("PgDn", 2, true);
    row("PgDn, PgUp", 0, true);
    row("Shift+Down", 1, true);
    row("Ctrl+Down", 1, true);
    row("Ctrl+Down, Space", 1, true);
    row("Ctrl+Down, Ctrl+Space", 1, true);
    row("Space", 0, false);
    row("Ctrl+Space", 0, false);
    row("Ctrl+A", 0, false);
    row("first character of line 2", 1, true);
}

// Exactly one line highlighted, the current one.
bool OneLine(const QListWidget* list, int line)
{
    return list->selectedItems().size() == 1 && list->currentRow() == line && list->item(line)->isSelected();
}

QStringList Names(const TweakList& entries)
{
    QStringList names;
    for (const TweakEntry& entry : entries)
        names.append(entry.iName);
    return names;
}

} // namespace

class ListGesturesTest : public QObject
{
    Q_OBJECT

private slots:
    // Entries "one", "two", "three" added with keys 1 to 3, the first clicked and renamed "one*";
    // after the gesture, «Сохранить» writes into the highlighted line and nowhere else.
    void tweakList_data() { GestureRows(); }
    void tweakList()
    {
        QFETCH(QString, gesture);
        QFETCH(int, line);
        QFETCH(bool, loaded);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        const QStringList names{u"one"_s, u"two"_s, u"three"_s};
        for (int i = 0; i < names.size(); ++i) {
            Type(form.entryNameEdit, names[i]);
            Type(form.keyEdit, QString::number(i + 1));
            AddEntry(form);
        }
        ClickLine(form.tweakList, 0);
        Type(form.entryNameEdit, u"one*"_s);

        Gesture(form.tweakList, gesture);
        QVERIFY(OneLine(form.tweakList, line));
        QCOMPARE(form.entryNameEdit->text(), loaded ? names[line] : u"one*"_s);
        QCOMPARE(form.keyEdit->text(), QString::number(line + 1));
        QCOMPARE(Names(form.tweaks), names);

        Type(form.entryNameEdit, u"saved"_s);
        SaveEntry(form);
        QStringList saved = names;
        saved[line] = u"saved"_s;
        QCOMPARE(Names(form.tweaks), saved);
        QCOMPARE(form.tweaks.At(line).iKey, QString::number(line + 1));
        QCOMPARE(Lines(form.tweakList).at(line), EntryLine(form.tweaks.At(line)));
        QCOMPARE(window.prompts.errors, QStringList());
    }

    // The same gestures over either choice list: both lists highlight the same one line, the
    // fields hold its label and value, and the group's «Сохранить» replaces that choice.
    void choiceLists_data()
    {
        QTest::addColumn<bool>("onValues");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("line");
        for (const bool onValues : {false, true}) {
            for (const auto& [gesture, line] : std::initializer_list<std::pair<const char*, int>>{
                     {"click line 3", 2},
                     {"right click line 3", 0},
                     {"middle click line 3", 0},
                     {"ctrl click line 1", 0},
                     {"shift click line 3", 2},
                     {"drag line 1 to line 3", 2},
                     {"drag line 1 over line 3 below the last line", 2},
                     {"drag line 1 over line 3 out below the list", 2},
                     {"right drag line 1 to line 3", 0},
                     {"End", 2},
                     {"Ctrl+Down, Ctrl+Space", 1},
                     {"Ctrl+Space", 0},
                     {"Ctrl+A", 0},
                     {"first character of line 2", 1},
                 })
                QTest::addRow("%s: %s", onValues ? "values" : "labels", gesture)
                    << onValues << QString::fromUtf8(gesture) << line;
        }
    }
    void choiceLists()
    {
        QFETCH(bool, onValues);
        QFETCH(QString, gesture);
        QFETCH(int, line);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        Click(form.useChoicesCheck);
        const QStringList labels{u"one"_s, u"two"_s, u"three"_s};
        const QStringList values{u"1"_s, u"2"_s, u"3"_s};
        for (int i = 0; i < labels.size(); ++i)
            AddChoice(form, labels[i], values[i]);
        ClickLine(form.choiceLabels, 0);
        Type(form.choiceLabelEdit, u"one*"_s);

        Gesture(onValues ? form.choiceValues : form.choiceLabels, gesture);
        QVERIFY(OneLine(form.choiceLabels, line));
        QVERIFY(OneLine(form.choiceValues, line));
        // Every key and button over a choice list puts the selected pair into the fields.
        QCOMPARE(form.choiceLabelEdit->text(), labels[line]);
        QCOMPARE(form.choiceValueEdit->text(), values[line]);

        Type(form.choiceLabelEdit, u"saved"_s);
        SaveChoice(form);
        QStringList saved = labels;
        saved[line] = u"saved"_s;
        QCOMPARE(Lines(form.choiceLabels), saved);
        QCOMPARE(Lines(form.choiceValues), values);
        QCOMPARE(window.prompts.errors, QStringList());
    }

    // The selection goes to none only when the selected entry is deleted or the list is emptied;
    // then a key or a click selects and loads again.
    void noneOnlyAfterDelete()
    {
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        for (const QString& name : {u"one"_s, u"two"_s}) {
            Type(form.entryNameEdit, name);
            AddEntry(form);
        }
        ClickLine(form.tweakList, 1);
        DeleteEntry(form);
        QCOMPARE(form.tweakList->SelectedLine(), -1);
        Gesture(form.tweakList, u"Ctrl+Space"_s);
        QCOMPARE(form.tweakList->SelectedLine(), -1);
        QCOMPARE(form.entryNameEdit->text(), QString());
        Key(form.tweakList, Qt::Key_Down);
        QVERIFY(OneLine(form.tweakList, 0));
        QCOMPARE(form.entryNameEdit->text(), u"one"_s);
    }

    // The labels and the values of 40 choices show the same rows whatever scrolls either list:
    // the wheel, its scroll bar, keys, or a drag past its end.
    void choiceListsScrollTogether_data()
    {
        QTest::addColumn<bool>("onValues");
        QTest::addColumn<QString>("scroll");
        for (const bool onValues : {false, true}) {
            for (const char* scroll : {"wheel up", "wheel down", "scroll bar page up", "scroll bar dragged", "Home",
                                       "PgUp twice", "drag above the list", "delete the last"})
                QTest::addRow("%s: %s", onValues ? "values" : "labels", scroll)
                    << onValues << QString::fromUtf8(scroll);
        }
    }
    void choiceListsScrollTogether()
    {
        QFETCH(bool, onValues);
        QFETCH(QString, scroll);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        Click(form.useChoicesCheck);
        for (int i = 1; i <= 40; ++i)
            AddChoice(form, u"label "_s + QString::number(i), QString::number(i));
        ListBox* names = form.choiceLabels;
        ListBox* values = form.choiceValues;
        const auto topRow = [](const QListWidget* list) { return list->indexAt({5, 2}).row(); };
        QCOMPARE(topRow(names), topRow(values));
        QVERIFY(topRow(names) > 0); // the new last choice is in view

        ListBox* list = onValues ? values : names;
        QScrollBar* bar = list->verticalScrollBar();
        if (scroll.startsWith(u"wheel")) {
            const int roll = scroll.endsWith(u"up") ? 120 : -120;
            if (roll < 0)
                bar->setValue(0);
            const QPoint at = list->viewport()->rect().center();
            QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), {}, {0, roll}, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(list->viewport(), &wheel);
        } else if (scroll == u"scroll bar page up") {
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        } else if (scroll == u"scroll bar dragged") {
            bar->setSliderDown(true);
            bar->setSliderPosition(bar->maximum() / 2);
            bar->setSliderDown(false);
        } else if (scroll == u"Home") {
            Key(list, Qt::Key_Home);
        } else if (scroll == u"PgUp twice") {
            Key(list, Qt::Key_PageUp);
            Key(list, Qt::Key_PageUp);
        } else if (scroll == u"drag above the list") {
            QWidget* viewport = list->viewport();
            QTest::mousePress(viewport, Qt::LeftButton, {}, LineCenter(list, 39));
            QTest::mouseMove(viewport, {10, 3});
            QTest::mouseMove(viewport, {10, -20});
            QTest::qWait(600); // the view scrolls on by itself while the pointer is out
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, {10, -20});
        } else {
            DeleteChoice(form);
        }
        QTRY_COMPARE(names->verticalScrollBar()->value(), values->verticalScrollBar()->value());
        QCOMPARE(topRow(names), topRow(values));
        QCOMPARE(names->SelectedLine(), values->SelectedLine());
        if (scroll != u"wheel down" && scroll != u"delete the last")
            QVERIFY2(topRow(names) < 17, qPrintable(QString::number(topRow(names)))); // it did scroll
        QCOMPARE(window.prompts.errors, QStringList());
    }
};

ZENTRI_TEST(ListGesturesTest)
#include "ListGesturesTest.moc"
