// The choice group: the range rule that follows the choices for the plain and the bitmask kind,
// the value that counts up, deleting and replacing the selected choice, the choice a load selects,
// the most choices an entry holds, and the two lists kept on one line.
#include "EditorDriver.h"
#include "WindowFixture.h"
#include "support/TestRegistry.h"

#include <QLabel>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

// A window with the choice group in use, for the plain kind (0) or the bitmask kind (3).
void UseChoices(MainWindow& form, int kind)
{
    if (kind == 0)
        Click(form.useChoicesCheck);
    else
        Pick(form.kindPicker, kind);
}

QStringList Numbered(int count)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values.append(QString::number(1 << (i % 31)));
    return values;
}

} // namespace

class ChoiceEditorTest : public QObject
{
    Q_OBJECT

private slots:
    // Plain: the minimum and maximum span the values and 100 and -100, written as typed. Bitmask:
    // 0 to 2 to the power n, at most 0x7fffffff. A value that is no number ends the rule there.
    void rangeRule_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("deleted"); // choices deleted afterwards, the last first
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("error");
        const QString noError;
        QTest::newRow("plain") << 0 << QStringList{u"5"_s, u"-3"_s, u"200"_s} << 0 << u"-3"_s << u"200"_s << noError;
        QTest::newRow("plain, all large")
            << 0 << QStringList{u"200"_s, u"300"_s} << 0 << u"100"_s << u"300"_s << noError;
        QTest::newRow("plain, all small")
            << 0 << QStringList{u"-250"_s, u"-300"_s} << 0 << u"-300"_s << u"-100"_s << noError;
        QTest::newRow("plain, as typed") << 0 << QStringList{u"0x10"_s, u"3"_s} << 0 << u"3"_s << u"0x10"_s << noError;
        QTest::newRow("plain, none left") << 0 << QStringList{u"7"_s} << 1 << u"100"_s << u"-100"_s << noError;
        QTest::newRow("plain, words") << 0 << QStringList{u"abc"_s} << 0 << u"100"_s << u"-100"_s
                                      << u"''abc'' is not a valid integer value"_s;
        QTest::newRow("plain, word after a number") << 0 << QStringList{u"5"_s, u"0xZZ"_s} << 0 << u"5"_s << u"-100"_s
                                                    << u"''0xZZ'' is not a valid integer value"_s;
        QTest::newRow("bitmask, three") << 3 << QStringList{u"1"_s, u"2"_s, u"4"_s} << 0 << u"0"_s << u"8"_s << noError;
        QTest::newRow("bitmask, none left") << 3 << QStringList{u"1"_s} << 1 << u"0"_s << u"1"_s << noError;
        QTest::newRow("bitmask, 30") << 3 << Numbered(30) << 0 << u"0"_s << u"1073741824"_s << noError;
        QTest::newRow("bitmask, 31") << 3 << Numbered(31) << 0 << u"0"_s << u"0x7fffffff"_s << noError;
        QTest::newRow("bitmask, 40") << 3 << Numbered(40) << 0 << u"0"_s << u"0x7fffffff"_s << noError;
        QTest::newRow("bitmask, 45, the most") << 3 << Numbered(45) << 0 << u"0"_s << u"0x7fffffff"_s << noError;
        QTest::newRow("bitmask, words") << 3 << QStringList{u"x"_s} << 0 << u"0"_s << u"2"_s << noError;
    }

    void rangeRule()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, values);
        QFETCH(int, deleted);
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(QString, error);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        UseChoices(form, kind);
        for (const QString& value : values)
            AddChoice(form, u"c"_s, value);
        for (int i = 0; i < deleted; ++i)
            DeleteChoice(form);

        QCOMPARE(form.minimumEdit->text(), min);
        QCOMPARE(form.maximumEdit->text(), max);
        QCOMPARE(Lines(form.choiceValues), values.mid(0, values.size() - deleted));
        QCOMPARE(form.choiceCountLabel->text(), QString::number(values.size() - deleted));
        QCOMPARE(window.prompts.errors.isEmpty() ? QString() : window.prompts.errors.last(), error);
        // A failed rule leaves the choice signal on; the entry is changed either way.
        QCOMPARE(ChoiceUnsaved(form), error.isEmpty() ? u"off"_s : u"on"_s);
        QCOMPARE(EntryUnsaved(form), u"on"_s);
    }

    // "Увеличивать значение" counts the value up after each add; a value that is no number is
    // added, then ends the add before the range rule.
    void countUp_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("error");
        QTest::newRow("decimal") << u"0"_s << QStringList{u"0"_s, u"1"_s, u"2"_s} << u"3"_s << u"2"_s << QString();
        QTest::newRow("hexadecimal") << u"0x10"_s << QStringList{u"0x10"_s, u"17"_s, u"18"_s} << u"19"_s << u"18"_s
                                     << QString();
        QTest::newRow("not a number") << u"q"_s << QStringList{u"q"_s} << u"q"_s << u"0x7fffffff"_s
                                      << u"''q'' is not a valid integer value"_s;
    }

    void countUp()
    {
        QFETCH(QString, first);
        QFETCH(QStringList, values);
        QFETCH(QString, next);
        QFETCH(QString, max);
        QFETCH(QString, error);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        UseChoices(form, 0);
        Click(form.incrementValueCheck);
        Type(form.choiceValueEdit, first);
        for (qsizetype i = 0; i < values.size(); ++i)
            AddChoice(form);

        QCOMPARE(Lines(form.choiceValues), values);
        QCOMPARE(form.choiceCountLabel->text(), QString::number(values.size()));
        QCOMPARE(form.choiceValueEdit->text(), next);
        QCOMPARE(form.maximumEdit->text(), max);
        QCOMPARE(window.prompts.errors, error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(ChoiceUnsaved(form), error.isEmpty() ? u"off"_s : u"on"_s);
    }

    // Deleting selects the choice that took the deleted one's place, or the new last one, in both
    // lists, and puts it into the fields, so the group's «Сохранить» replaces what they show; the
    // last choice deleted leaves none selected and the fields as they were.
    void deleteChoice_data()
    {
        QTest::addColumn<QStringList>("start");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("after");
        const QStringList five{u"10"_s, u"20"_s, u"30"_s, u"40"_s, u"50"_s};
        QTest::newRow("middle") << five << 2 << QStringList{u"10"_s, u"20"_s, u"40"_s, u"50"_s} << 2;
        QTest::newRow("last") << five << 4 << QStringList{u"10"_s, u"20"_s, u"30"_s, u"40"_s} << 3;
        QTest::newRow("first") << five << 0 << QStringList{u"20"_s, u"30"_s, u"40"_s, u"50"_s} << 0;
        QTest::newRow("the only one") << QStringList{u"10"_s} << 0 << QStringList() << -1;
    }

    void deleteChoice()
    {
        QFETCH(QStringList, start);
        QFETCH(int, selected);
        QFETCH(QStringList, left);
        QFETCH(int, after);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        UseChoices(form, 0);
        for (const QString& value : start)
            AddChoice(form, u"n"_s + value, value);
        ClickLine(form.choiceValues, selected);
        QCOMPARE(form.choiceLabels->SelectedLine(), selected);
        Type(form.choiceLabelEdit, u"typed"_s);
        Type(form.maximumEdit, u"999"_s);

        DeleteChoice(form);
        QCOMPARE(Lines(form.choiceValues), left);
        QStringList labels;
        for (const QString& value : left)
            labels.append(u"n"_s + value);
        QCOMPARE(Lines(form.choiceLabels), labels);
        QCOMPARE(form.choiceLabels->SelectedLine(), after);
        QCOMPARE(form.choiceValues->SelectedLine(), after);
        QCOMPARE(form.choiceCountLabel->text(), QString::number(left.size()));
        QCOMPARE(form.maximumEdit->text(), left.isEmpty() ? u"-100"_s : left.last());
        QCOMPARE(form.choiceLabelEdit->text(), after >= 0 ? labels[after] : u"typed"_s);
        QCOMPARE(form.choiceValueEdit->text(), after >= 0 ? left[after] : start[selected]);
        QCOMPARE(ChoiceUnsaved(form), u"on"_s);

        SaveChoice(form);
        QCOMPARE(Lines(form.choiceLabels), labels);
        QCOMPARE(Lines(form.choiceValues), left);
    }

    // Replacing overwrites the selected pair and keeps it selected; the choice signal goes off.
    void replaceChoice()
    {
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        UseChoices(form, 0);
        AddChoice(form, u"a"_s, u"1"_s);
        AddChoice(form, u"b"_s, u"2"_s);
        ClickLine(form.choiceLabels, 1);
        Type(form.choiceLabelEdit, u"new"_s);
        Type(form.choiceValueEdit, u"-7"_s);
        QCOMPARE(ChoiceUnsaved(form), u"on"_s);
        QCOMPARE(form.choiceValues->SelectedLine(), 1);

        SaveChoice(form);
        QCOMPARE(Lines(form.choiceLabels), (QStringList{u"a"_s, u"new"_s}));
        QCOMPARE(Lines(form.choiceValues), (QStringList{u"1"_s, u"-7"_s}));
        QCOMPARE(form.choiceLabels->SelectedLine(), 1);
        QCOMPARE(form.choiceValues->SelectedLine(), 1);
        QCOMPARE(form.minimumEdit->text(), u"-7"_s);
        QCOMPARE(ChoiceUnsaved(form), u"off"_s);
    }

    // An entry loaded with its choices has the first one selected in both lists and in the
    // fields: the group's «Сохранить» right after the load changes nothing. Without choices the
    // label field is emptied and nothing is selected.
    void loadSelectsTheFirstChoice_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("three") << QStringList{u"Нет"_s, u"Да"_s, u"Иногда"_s} << QStringList{u"0"_s, u"1"_s, u"2"_s};
        QTest::newRow("one, empty label") << QStringList{QString()} << QStringList{u"5"_s};
        QTest::newRow("none") << QStringList() << QStringList();
    }

    void loadSelectsTheFirstChoice()
    {
        QFETCH(QStringList, labels);
        QFETCH(QStringList, values);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        TweakEntry entry{u"e"_s, u"d"_s, u"0x1"_s, u"1"_s, u"255"_s, u"1"_s, u"0"_s, u"9"_s, u"0"_s, {}};
        for (qsizetype i = 0; i < labels.size(); ++i)
            entry.iChoices.append({labels[i], values[i]});
        entry.iChoiceCount = QString::number(labels.size());
        form.tweaks.Append(entry);
        UseChoices(form, 0);
        Type(form.choiceLabelEdit, u"typed"_s);
        Type(form.choiceValueEdit, u"77"_s);

        ClickLine(form.tweakList, 0);
        const int selected = labels.isEmpty() ? -1 : 0;
        QCOMPARE(form.choiceLabels->SelectedLine(), selected);
        QCOMPARE(form.choiceValues->SelectedLine(), selected);
        QCOMPARE(form.choiceLabelEdit->text(), labels.value(0));
        QCOMPARE(form.choiceValueEdit->text(), labels.isEmpty() ? u"77"_s : values[0]);

        if (!labels.isEmpty()) {
            SaveChoice(form);
            QCOMPARE(Lines(form.choiceLabels), labels);
            QCOMPARE(Lines(form.choiceValues), values);
            SaveEntry(form);
            QCOMPARE(form.tweaks.At(0).iChoices, entry.iChoices);
        }
        QCOMPARE(window.prompts.errors, QStringList());
    }

    // «Добавить» refuses a choice past the most one entry holds, with the save's reason, and
    // changes nothing: the lists, the counter, the fields and the signals stay.
    void choiceLimit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("loaded"); // choices of a loaded entry; the rest are added
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("refused");
        QTest::newRow("plain, 45th") << 0 << 0 << 44 << false;
        QTest::newRow("plain, 46th") << 0 << 0 << 45 << true;
        QTest::newRow("bitmask, 46th") << 3 << 0 << 45 << true;
        QTest::newRow("loaded 45, one more") << 0 << 45 << 0 << true;
        QTest::newRow("loaded 44, one more") << 0 << 44 << 0 << false;
    }

    void choiceLimit()
    {
        QFETCH(int, kind);
        QFETCH(int, loaded);
        QFETCH(int, added);
        QFETCH(bool, refused);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        UseChoices(form, kind);
        if (loaded > 0) {
            TweakEntry entry{u"e"_s, u"d"_s, u"0x1"_s, u"1"_s, u"255"_s, u"1"_s, u"0"_s, u"9"_s, u"0"_s, {}};
            for (int i = 0; i < loaded; ++i)
                entry.iChoices.append({u"c"_s, QString::number(i)});
            entry.iChoiceCount = QString::number(loaded);
            form.tweaks.Append(entry);
            ClickLine(form.tweakList, 0);
        }
        for (int i = 0; i < added; ++i)
            AddChoice(form, u"c"_s, QString::number(i));
        const int before = form.choiceLabels->count();
        const QStringList labels = Lines(form.choiceLabels);
        const QString min = form.minimumEdit->text();
        const QString max = form.maximumEdit->text();
        Click(form.incrementValueCheck);
        Type(form.choiceLabelEdit, u"extra"_s);
        Type(form.choiceValueEdit, u"100"_s);

        AddChoice(form);
        if (refused) {
            QCOMPARE(window.prompts.errors,
                     QStringList{u"Вариант не добавлен: вариантов выбора было бы 46, а их может быть не больше 45."_s});
            QCOMPARE(Lines(form.choiceLabels), labels);
            QCOMPARE(form.choiceValues->count(), before);
            QCOMPARE(form.choiceCountLabel->text(), QString::number(before));
            QCOMPARE(form.choiceLabels->SelectedLine(), form.choiceValues->SelectedLine());
            QCOMPARE(form.choiceLabelEdit->text(), u"extra"_s);
            QCOMPARE(form.choiceValueEdit->text(), u"100"_s); // not counted up
            QCOMPARE(form.minimumEdit->text(), min);
            QCOMPARE(form.maximumEdit->text(), max);
            QCOMPARE(ChoiceUnsaved(form), u"on"_s);
        } else {
            QCOMPARE(window.prompts.errors, QStringList());
            QCOMPARE(form.choiceLabels->count(), 45);
            QCOMPARE(form.choiceValues->count(), 45);
            QCOMPARE(form.choiceCountLabel->text(), u"45"_s);
            QCOMPARE(Lines(form.choiceLabels).last(), u"extra"_s);
        }
    }

    // A click or a key in either list puts the other on the same line and the pair into the edit
    // fields; a click into an empty list changes nothing.
    void listsMoveTogether()
    {
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        UseChoices(form, 0);
        Type(form.choiceLabelEdit, u"kept"_s);
        QTest::mouseClick(form.choiceLabels->viewport(), Qt::LeftButton, {}, {5, 5});
        QCOMPARE(form.choiceLabelEdit->text(), u"kept"_s);
        QCOMPARE(form.choiceValues->SelectedLine(), -1);

        for (const QString& label : {u"Один"_s, u"Два"_s, u"Три"_s})
            AddChoice(form, label, QString::number(label.size()));
        ClickLine(form.choiceLabels, 0);
        QCOMPARE(form.choiceValues->SelectedLine(), 0);
        QCOMPARE(form.choiceLabelEdit->text(), u"Один"_s);
        QCOMPARE(form.choiceValueEdit->text(), u"4"_s);

        ClickLine(form.choiceValues, 1);
        QCOMPARE(form.choiceLabels->SelectedLine(), 1);
        QCOMPARE(form.choiceLabelEdit->text(), u"Два"_s);
        QCOMPARE(form.choiceValueEdit->text(), u"3"_s);
        QCOMPARE(ChoiceUnsaved(form), u"on"_s);

        QTest::keyClick(form.choiceLabels, Qt::Key_Down);
        QCOMPARE(form.choiceValues->SelectedLine(), 2);
        QCOMPARE(form.choiceLabelEdit->text(), u"Три"_s);
        QTest::keyClick(form.choiceValues, Qt::Key_Home);
        QCOMPARE(form.choiceLabels->SelectedLine(), 0);
        QCOMPARE(form.choiceValueEdit->text(), u"4"_s);

        QVERIFY(window.prompts.errors.isEmpty());
    }

    // Clicks, double clicks and drags that end on the empty space below the last line leave both
    // lists on the line they were on; a delete then takes the label and its value together.
    void emptySpaceKeepsTheListsInStep_data()
    {
        QTest::addColumn<bool>("onValues"); // the gesture is made over the value list
        QTest::addColumn<QString>("gesture");
        for (const bool onValues : {false, true}) {
            const char* list = onValues ? "values" : "labels";
            QTest::addRow("%s: click", list) << onValues << u"click"_s;
            QTest::addRow("%s: double click", list) << onValues << u"double"_s;
            QTest::addRow("%s: drag from a line", list) << onValues << u"drag"_s;
            QTest::addRow("%s: shift and ctrl click", list) << onValues << u"modifiers"_s;
        }
    }
    void emptySpaceKeepsTheListsInStep()
    {
        QFETCH(bool, onValues);
        QFETCH(QString, gesture);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        UseChoices(form, 0);
        for (const QString& label : {u"Один"_s, u"Два"_s, u"Три"_s})
            AddChoice(form, label, QString::number(label.size()));
        ClickLine(form.choiceLabels, 1);

        ListBox* list = onValues ? form.choiceValues : form.choiceLabels;
        QWidget* viewport = list->viewport();
        const QPoint empty(10, list->visualItemRect(list->item(2)).bottom() + 40);
        if (gesture == u"click"_s) {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, empty);
        } else if (gesture == u"double"_s) {
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, empty);
        } else if (gesture == u"drag"_s) {
            QTest::mousePress(viewport, Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
            QTest::mouseMove(viewport, empty);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, empty);
        } else {
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, empty);
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, empty);
        }
        QCOMPARE(form.choiceLabels->SelectedLine(), 1);
        QCOMPARE(form.choiceValues->SelectedLine(), 1);

        DeleteChoice(form);
        QCOMPARE(Lines(form.choiceLabels), (QStringList{u"Один"_s, u"Три"_s}));
        QCOMPARE(Lines(form.choiceValues), (QStringList{u"4"_s, u"3"_s}));
        QCOMPARE(form.choiceCountLabel->text(), u"2"_s);
        Type(form.entryNameEdit, u"Тон"_s);
        Type(form.entryDescriptionEdit, u"Громкость"_s);
        AddEntry(form);
        QCOMPARE(window.prompts.errors, QStringList());
        QCOMPARE(form.tweaks.Count(), 1);
        QCOMPARE(form.tweaks.At(0).iChoices, (QList<TweakChoice>{{u"Один"_s, u"4"_s}, {u"Три"_s, u"3"_s}}));
    }

    // The counter shows the whole number, however many digits it has, after adds and after an
    // entry is loaded.
    void choiceCountShowsEveryDigit()
    {
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        UseChoices(form, 0);
        const auto fits = [&form] {
            return form.choiceCountLabel->contentsRect().width() >=
                   form.choiceCountLabel->fontMetrics().horizontalAdvance(form.choiceCountLabel->text());
        };
        for (int i = 1; i <= 12; ++i)
            AddChoice(form, u"c"_s, QString::number(i));
        QCOMPARE(form.choiceCountLabel->text(), u"12"_s);
        QVERIFY(fits());

        TweakEntry entry{u"e"_s, u"d"_s, u"0x1"_s, u"1"_s, u"255"_s, u"1"_s, u"0"_s, u"9"_s, u"0"_s, {}};
        for (int i = 0; i < 45; ++i)
            entry.iChoices.append({u"c"_s, QString::number(i)});
        entry.iChoiceCount = u"45"_s;
        form.tweaks.Append(entry);
        ClickLine(form.tweakList, 0);
        QCOMPARE(form.choiceCountLabel->text(), u"45"_s);
        QVERIFY(fits());
        DeleteChoice(form);
        QCOMPARE(form.choiceCountLabel->text(), u"44"_s);
        QVERIFY(fits());
    }
};

ZENTRI_TEST(ChoiceEditorTest)
#include "ChoiceEditorTest.moc"
