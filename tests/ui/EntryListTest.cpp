// The entry editor over the tweak list: deleting and the editor clearing it runs, loading an entry
// by its line (and what a stored field that does not convert leaves), moving entries, and the
// filters on the separator, the descriptions and the plugin UID, which leave the editing keys alone.
#include "EditorDriver.h"
#include "WindowFixture.h"
#include "support/TestRegistry.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

// Registers TweakEntry with Qt's meta-type system so loadFailure's entry column can carry a whole
// entry.
Q_DECLARE_METATYPE(zentri::TweakEntry)

namespace {

// The description is derived from the name, and UID, key 5, type 253, minimum -1 and maximum 9 are
// fixed, with no choices. The kind argument is the stored view type, so the default "1" loads as
// kind index 0 and "6" loads as 5.
TweakEntry Entry(const QString& name, const QString& kind = u"1"_s)
{
    return {name, name + u" text"_s, u"0x10203040"_s, u"5"_s, u"253"_s, kind, u"-1"_s, u"9"_s, u"0"_s, {}};
}

// Pairs labels[i] with values[i], so values needs at least as many items as labels. The count is
// set to the number of labels, so one label gives "1".
TweakEntry WithChoices(TweakEntry entry, const QStringList& labels, const QStringList& values)
{
    for (qsizetype i = 0; i < labels.size(); ++i)
        entry.iChoices.append({labels[i], values[i]});
    entry.iChoiceCount = QString::number(labels.size());
    return entry;
}

// Collects the entry names in list order, so a comparison shows the whole order at once.
QStringList Names(const TweakList& entries)
{
    QStringList names;
    for (const TweakEntry& entry : entries)
        names.append(entry.iName);
    return names;
}

// The lines the tweak list is expected to show, one EntryLine per entry in order, for comparison
// with what the list widget holds.
QStringList EntryLines(const TweakList& entries)
{
    QStringList lines;
    for (const TweakEntry& entry : entries)
        lines.append(EntryLine(entry));
    return lines;
}

} // namespace

class EntryListTest : public QObject
{
    Q_OBJECT

private slots:
    // Deleting removes the selected entry and clears the editor; what the last picked kind showed
    // stays shown, and the hidden, now empty minimum keeps the next add from going through.
    void deleteClearsEditor()
    {
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        // A delete with an empty list and no selection raises no prompt; the message and error
        // checks at the end cover it too.
        DeleteEntry(form); // nothing to delete
        for (const QString& name : {u"a"_s, u"b"_s, u"c"_s})
            form.tweaks.Append(Entry(name));

        // Gives entry "b" one choice and saves it, so reloading it below turns the editor wide
        // with a count of 1, the state the delete must clear.
        ClickLine(form.tweakList, 1);
        Click(form.useChoicesCheck);
        AddChoice(form, u"x"_s, u"1"_s);
        SaveEntry(form);
        QCOMPARE(EntryUnsaved(form), u"off"_s);
        QCOMPARE(ChoiceUnsaved(form), u"off"_s);
        ClickLine(form.tweakList, 1);
        QCOMPARE(form.OuterWidth(), MainWindow::kWideWidth);
        DeleteEntry(form);
        QCOMPARE(Names(form.tweaks), (QStringList{u"a"_s, u"c"_s}));
        QCOMPARE(Lines(form.tweakList), EntryLines(form.tweaks));
        QCOMPARE(form.tweakList->SelectedLine(), -1);
        for (const QLineEdit* field : {form.entryNameEdit, form.repositoryUidEdit, form.keyEdit, form.minimumEdit,
                                       form.maximumEdit, form.choiceLabelEdit, form.choiceValueEdit})
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
        QVERIFY(form.entryDescriptionEdit->toPlainText().isEmpty());
        // The type resets to index 1 and the kind to 0.
        QCOMPARE(form.valueTypePicker->currentIndex(), 1);
        QCOMPARE(form.kindPicker->currentIndex(), 0);
        QCOMPARE(form.choiceLabels->count(), 0);
        QCOMPARE(form.choiceCountLabel->text(), u"1"_s); // still the former number of choices
        // With the check cleared, the group is disabled and the window narrow again.
        QVERIFY(!form.useChoicesCheck->isChecked());
        QVERIFY(!form.choiceGroup->isEnabled());
        QCOMPARE(form.OuterWidth(), MainWindow::kNarrowWidth);
        // After the clear, both the entry and the choice edits count as unsaved.
        QCOMPARE(EntryUnsaved(form), u"on"_s);
        QCOMPARE(ChoiceUnsaved(form), u"on"_s);

        ClickLine(form.tweakList, 0);
        // Kind 1 is picked just before the delete, and the assertions below show its separator row
        // still visible and the minimum still hidden after the clear.
        Pick(form.kindPicker, 1);
        DeleteEntry(form);
        QCOMPARE(Names(form.tweaks), QStringList{u"c"_s});
        QVERIFY(form.separatorEdit->isVisibleTo(&form));
        QVERIFY(!form.minimumEdit->isVisibleTo(&form));
        // The four visible fields are filled, but the hidden minimum and maximum stay empty, so
        // the add is refused with the single message.
        Type(form.entryNameEdit, u"n"_s);
        Type(form.entryDescriptionEdit, u"d"_s);
        Type(form.repositoryUidEdit, u"1"_s);
        Type(form.keyEdit, u"1"_s);
        AddEntry(form);
        QCOMPARE(window.prompts.messages, QStringList{u"Заполните все поля!"_s});
        SaveEntry(form); // no line selected: neither saves nor asks
        // With no line selected, delete is silent as well, so the message count stays at one.
        DeleteEntry(form);
        QCOMPARE(window.prompts.messages.size(), 1);
        // The one remaining entry, "c", is untouched by the refused add and the empty save and
        // delete.
        QCOMPARE(form.tweaks.Count(), 1);
        QVERIFY(window.prompts.errors.isEmpty());
    }

    // A click, a double click or a drag that ends on the empty space below the last entry keeps
    // the current entry: "Сохранить" still saves the edits into it, and nothing reloads over them.
    void emptySpaceKeepsTheCurrentEntry_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("click") << u"click"_s;
        QTest::newRow("double click") << u"double"_s;
        QTest::newRow("drag from a line") << u"drag"_s;
    }
    void emptySpaceKeepsTheCurrentEntry()
    {
        QFETCH(QString, gesture);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        for (const QString& name : {u"a"_s, u"b"_s})
            form.tweaks.Append(Entry(name));
        ClickLine(form.tweakList, 1);
        Type(form.entryNameEdit, u"edited"_s);

        QWidget* viewport = form.tweakList->viewport();
        // The point is 40 pixels below the bottom of the last line's rectangle, in viewport
        // coordinates, so no item lies under it.
        const QPoint empty(10, form.tweakList->visualItemRect(form.tweakList->item(1)).bottom() + 40);
        if (gesture == u"click"_s) {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, empty);
        } else if (gesture == u"double"_s) {
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, empty);
        } else {
            QTest::mousePress(viewport, Qt::LeftButton, {},
                              form.tweakList->visualItemRect(form.tweakList->item(1)).center());
            QTest::mouseMove(viewport, empty);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, empty);
        }
        QCOMPARE(form.tweakList->SelectedLine(), 1);
        QCOMPARE(form.entryNameEdit->text(), u"edited"_s);
        SaveEntry(form);
        QCOMPARE(Names(form.tweaks), (QStringList{u"a"_s, u"edited"_s}));
        QCOMPARE(Lines(form.tweakList), EntryLines(form.tweaks));
    }

    // Selecting a line, with the mouse or the keys, loads its entry with its choices and runs the
    // kind rule, which also sets the width.
    void loadEntry()
    {
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        // The plain entry is stored with type 253, view type "1" and three choices.
        form.tweaks.Append(WithChoices(Entry(u"plain"_s), {u"Нет"_s, u"Да"_s, u"Иногда"_s}, {u"0"_s, u"1"_s, u"2"_s}));
        form.tweaks.Append(Entry(u"slider"_s, u"6"_s));
        // A choice typed before any load shows that loading replaces the editor's choices: only
        // the entry's three remain after the click.
        Click(form.useChoicesCheck);
        AddChoice(form, u"typed"_s, u"9"_s);
        QCOMPARE(ChoiceUnsaved(form), u"off"_s);

        ClickLine(form.tweakList, 0);
        QCOMPARE(form.entryNameEdit->text(), u"plain"_s);
        QCOMPARE(form.entryDescriptionEdit->toPlainText(), u"plain text"_s);
        QCOMPARE(form.repositoryUidEdit->text(), u"0x10203040"_s);
        QCOMPARE(form.keyEdit->text(), u"5"_s);
        // Type 253 loads as index 0 and view type "1" as kind 0.
        QCOMPARE(form.valueTypePicker->currentIndex(), 0);
        QCOMPARE(form.kindPicker->currentIndex(), 0);
        QCOMPARE(form.minimumEdit->text(), u"-1"_s);
        QCOMPARE(form.maximumEdit->text(), u"9"_s);
        QVERIFY(form.useChoicesCheck->isChecked());
        QVERIFY(form.useChoicesCheck->isEnabled());
        QVERIFY(form.choiceGroup->isEnabled());
        QCOMPARE(form.OuterWidth(), MainWindow::kWideWidth);
        QCOMPARE(Lines(form.choiceLabels), (QStringList{u"Нет"_s, u"Да"_s, u"Иногда"_s}));
        QCOMPARE(Lines(form.choiceValues), (QStringList{u"0"_s, u"1"_s, u"2"_s}));
        // Both choice lists select their first line, and the choice fields take that choice's
        // label and value.
        QCOMPARE(form.choiceLabels->SelectedLine(), 0);
        QCOMPARE(form.choiceValues->SelectedLine(), 0);
        QCOMPARE(form.choiceCountLabel->text(), u"3"_s);
        QCOMPARE(form.choiceLabelEdit->text(), u"Нет"_s);
        QCOMPARE(form.choiceValueEdit->text(), u"0"_s);
        // A load leaves the entry flag on, unlike a successful add or save.
        QCOMPARE(EntryUnsaved(form), u"on"_s);
        QCOMPARE(ChoiceUnsaved(form), u"on"_s); // the fields took the first choice

        // Moving the selection with the arrow key loads the next entry just as a click does.
        QTest::keyClick(form.tweakList, Qt::Key_Down);
        QCOMPARE(form.entryNameEdit->text(), u"slider"_s);
        QCOMPARE(form.valueTypePicker->currentIndex(), 2); // the slider's kind forces "Число"
        QCOMPARE(form.kindPicker->currentIndex(), 5);
        // The slider kind clears and disables the check, whatever the entry held.
        QVERIFY(!form.useChoicesCheck->isChecked());
        QVERIFY(!form.useChoicesCheck->isEnabled());
        QVERIFY(!form.choiceGroup->isEnabled());
        QCOMPARE(form.OuterWidth(), MainWindow::kNarrowWidth);
        // Loading empties the previous entry's choices and sets the count to 0, unlike delete,
        // which leaves the count label as it was.
        QCOMPARE(form.choiceLabels->count(), 0);
        QCOMPARE(form.choiceCountLabel->text(), u"0"_s);
        QVERIFY(window.prompts.errors.isEmpty());
    }

    // Choices edited for one entry never show up in another: an entry added from edited choices
    // leaves the first one's as they were, and edits not saved are gone once another line is picked.
    void eachEntryKeepsItsChoices()
    {
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        // Entry "a" is added with the two choices Нет=0 and Да=1.
        Click(form.useChoicesCheck);
        AddChoice(form, u"Нет"_s, u"0"_s);
        AddChoice(form, u"Да"_s, u"1"_s);
        Type(form.entryNameEdit, u"a"_s);
        AddEntry(form);

        // The second choice in the editor's copy is changed to Иногда=2 and a fourth choice is
        // added, then stored as entry "b"; entry "a" must keep its own two.
        ClickLine(form.choiceLabels, 1);
        Type(form.choiceLabelEdit, u"Иногда"_s);
        Type(form.choiceValueEdit, u"2"_s);
        SaveChoice(form);
        AddChoice(form, u"Всегда"_s, u"3"_s);
        Type(form.entryNameEdit, u"b"_s);
        AddEntry(form);

        const QStringList first{u"Нет"_s, u"Да"_s};
        const QStringList second{u"Нет"_s, u"Иногда"_s, u"Всегда"_s};
        ClickLine(form.tweakList, 0);
        QCOMPARE(Lines(form.choiceLabels), first);
        QCOMPARE(Lines(form.choiceValues), (QStringList{u"0"_s, u"1"_s}));
        DeleteChoice(form);
        ClickLine(form.tweakList, 1);
        QCOMPARE(Lines(form.choiceLabels), second);
        ClickLine(form.tweakList, 0);
        QCOMPARE(Lines(form.choiceLabels), first);

        // Loading selects the first choice, so this delete removes "Нет". The save then stores
        // only "Да" for entry "a", while "b" keeps its three.
        DeleteChoice(form);
        SaveEntry(form);
        ClickLine(form.tweakList, 1);
        QCOMPARE(Lines(form.choiceLabels), second);
        QCOMPARE(Lines(form.choiceValues), (QStringList{u"0"_s, u"2"_s, u"3"_s}));
        ClickLine(form.tweakList, 0);
        QCOMPARE(Lines(form.choiceLabels), QStringList{u"Да"_s});
        QCOMPARE(form.choiceCountLabel->text(), u"1"_s);
        QVERIFY(window.prompts.errors.isEmpty());
    }

    // A stored field that does not convert ends the load where it is read; what was loaded
    // before it stays in the fields.
    void loadFailure_data()
    {
        QTest::addColumn<TweakEntry>("entry");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("type");     // valueTypePicker afterwards
        QTest::addColumn<int>("kind");     // kindPicker afterwards
        QTest::addColumn<bool>("checked"); // useChoicesCheck afterwards
        // Each entry below breaks one stored field. The row's expected picker states show how far
        // the load got before the field that failed.
        TweakEntry type = Entry(u"N"_s);
        type.iType = u"t"_s;
        TweakEntry kind = Entry(u"N"_s);
        kind.iViewType = u"0xZZ"_s;
        TweakEntry separator = Entry(u"N"_s, u"2"_s);
        separator.iMinValue = u"m"_s;
        TweakEntry count = WithChoices(Entry(u"N"_s), {u"a"_s}, {u"1"_s});
        count.iChoiceCount = u"c"_s;
        TweakEntry overpromised = WithChoices(Entry(u"N"_s), {u"a"_s}, {u"1"_s});
        overpromised.iChoiceCount = u"3"_s;
        // A bad type leaves the type at 2 and the kind at 5 from the setup pick, so the type is
        // read before the kind.
        QTest::newRow("type") << type << u"''t'' is not a valid integer value"_s << 2 << 5 << false;
        // A bad view type fails after type 253 loaded as index 0; the kind stays at 5.
        QTest::newRow("kind") << kind << u"''$ZZ'' is not a valid integer value"_s << 0 << 5 << false;
        // View type "2" loads as kind 1, then the separator read from the minimum "m" fails.
        QTest::newRow("separator code") << separator << u"''m'' is not a valid integer value"_s << 0 << 1 << false;
        // A bad count fails after the check was set for the entry's choice, so the window is wide.
        QTest::newRow("number of choices") << count << u"''c'' is not a valid integer value"_s << 0 << 0 << true;
        // The count promises 3 but there is one choice, so reading index 1, the second choice,
        // fails.
        QTest::newRow("fewer choices than counted")
            << overpromised << u"List index out of bounds (1)"_s << 0 << 0 << true;
    }

    void loadFailure()
    {
        QFETCH(TweakEntry, entry);
        QFETCH(QString, error);
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(bool, checked);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        // This setup state is what the rows expect to survive wherever the load stops before the
        // type or kind.
        Pick(form.kindPicker, 5); // "Число", and no choices
        form.tweaks.Append(entry);

        ClickLine(form.tweakList, 0);
        QCOMPARE(window.prompts.errors, QStringList{error});
        // Every row reads the name and key before the field that fails.
        QCOMPARE(form.entryNameEdit->text(), u"N"_s);
        QCOMPARE(form.keyEdit->text(), u"5"_s);
        QCOMPARE(form.valueTypePicker->currentIndex(), type);
        QCOMPARE(form.kindPicker->currentIndex(), kind);
        QCOMPARE(form.useChoicesCheck->isChecked(), checked);
        QCOMPARE(form.OuterWidth(), checked ? MainWindow::kWideWidth : MainWindow::kNarrowWidth);
    }

    // The arrows move the selected entry with its line and keep it selected; nothing is loaded.
    void moves_data()
    {
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<int>("after");
        QTest::newRow("middle up") << 1 << true << QStringList{u"b"_s, u"a"_s, u"c"_s} << 0;
        QTest::newRow("middle down") << 1 << false << QStringList{u"a"_s, u"c"_s, u"b"_s} << 2;
        QTest::newRow("last up") << 2 << true << QStringList{u"a"_s, u"c"_s, u"b"_s} << 1;
        // Moving past either end leaves the order and the selection unchanged.
        QTest::newRow("first up") << 0 << true << QStringList{u"a"_s, u"b"_s, u"c"_s} << 0;
        QTest::newRow("last down") << 2 << false << QStringList{u"a"_s, u"b"_s, u"c"_s} << 2;
        // With nothing selected, no entry moves and the selection stays -1.
        QTest::newRow("none selected") << -1 << false << QStringList{u"a"_s, u"b"_s, u"c"_s} << -1;
    }

    void moves()
    {
        QFETCH(int, selected);
        QFETCH(bool, up);
        QFETCH(QStringList, order);
        QFETCH(int, after);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        for (const QString& name : {u"a"_s, u"b"_s, u"c"_s})
            form.tweaks.Append(WithChoices(Entry(name), {name}, {u"1"_s}));
        if (selected >= 0)
            ClickLine(form.tweakList, selected);
        // The typed name must survive the move, showing the moved entry is not loaded into the
        // editor.
        Type(form.entryNameEdit, u"typed"_s);

        if (up)
            MoveEntryUp(form);
        else
            MoveEntryDown(form);
        QCOMPARE(Names(form.tweaks), order);
        for (const TweakEntry& entry : form.tweaks)
            QCOMPARE(entry.iChoices.first().iDescription, entry.iName);
        QCOMPARE(Lines(form.tweakList), EntryLines(form.tweaks));
        QCOMPARE(form.tweakList->SelectedLine(), after);
        QCOMPARE(form.entryNameEdit->text(), u"typed"_s);
    }

    // The separator keeps one character, the descriptions take no Enter, and the plugin UID takes
    // up to five hexadecimal digits; Backspace always works.
    void filters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        // Only the first character typed is kept.
        QTest::newRow("separator, two typed") << u"separatorEdit"_s << QString() << u"ab"_s << u"a"_s;
        QTest::newRow("separator, one more") << u"separatorEdit"_s << u","_s << u";"_s << u","_s;
        // keyClicks sends '\r' as Enter, which the description drops, so "a" and "b" join.
        QTest::newRow("description, Enter") << u"entryDescriptionEdit"_s << QString() << u"a\rb"_s << u"ab"_s;
        QTest::newRow("plugin description, Enter") << u"pluginDescriptionEdit"_s << QString() << u"a\rb"_s << u"ab"_s;
        // Non-hexadecimal characters are dropped and the rest kept in order: 0, a, F, 9, B.
        QTest::newRow("uid, hexadecimal only") << u"pluginUidEdit"_s << QString() << u"0aFg! 9B"_s << u"0aF9B"_s;
        QTest::newRow("uid, sixth digit") << u"pluginUidEdit"_s << u"00000"_s << u"1"_s << u"00000"_s;
        // Backspace still works when five digits fill the field, removing the last one.
        QTest::newRow("uid, Backspace when full") << u"pluginUidEdit"_s << u"00000"_s << u"\b"_s << u"0000"_s;
    }

    void filters()
    {
        QFETCH(QString, field);
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        // Kind 1 is picked so the separator field is shown for its rows.
        Pick(form.kindPicker, 1);
        QWidget* control = form.findChild<QWidget*>(field);
        QVERIFY(control);
        // The field is either a plain text edit or a line edit; any other widget would be cast
        // wrongly.
        const auto text = [&] {
            if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control))
                return memo->toPlainText();
            return static_cast<const QLineEdit*>(control)->text();
        };
        if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            memo->setPlainText(start);
        else
            static_cast<QLineEdit*>(control)->setText(start);

        // End puts the cursor after the start text, so typed characters are appended.
        QTest::keyClick(control, Qt::Key_End);
        QTest::keyClicks(control, typed);
        QCOMPARE(text(), result);
        QVERIFY(window.prompts.errors.isEmpty());
    }

    // The editing keys work in the filtered fields as in any other, sent as a keyboard sends them
    // (Ctrl with a letter carries a control character). A paste into the plugin UID that would
    // leave anything but up to five hexadecimal digits is refused whole; a description takes a
    // pasted line break, which the repository file keeps, but no Enter, whatever is held with it.
    void editingKeys_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("clipboard"); // before the keys
        QTest::addColumn<QStringList>("keys");  // key sequences; "=text" types the text
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("copied"); // the clipboard afterwards
        const QString uid = u"pluginUidEdit"_s;
        // With all five digits selected, typed text replaces them, so the five-digit limit does
        // not block the replacement.
        QTest::newRow("uid, select all and type")
            << uid << u"00000"_s << u"x"_s << QStringList{u"Ctrl+A"_s, u"=ab"_s} << u"ab"_s << u"x"_s;
        QTest::newRow("uid, copy") << uid << u"12abc"_s << u"x"_s << QStringList{u"Ctrl+A"_s, u"Ctrl+C"_s} << u"12abc"_s
                                   << u"12abc"_s;
        QTest::newRow("uid, copy with Ctrl+Insert")
            << uid << u"12abc"_s << u"x"_s << QStringList{u"Ctrl+A"_s, u"Ctrl+Ins"_s} << u"12abc"_s << u"12abc"_s;
        QTest::newRow("uid, cut") << uid << u"12abc"_s << u"x"_s << QStringList{u"Ctrl+A"_s, u"Ctrl+X"_s} << QString()
                                  << u"12abc"_s;
        QTest::newRow("uid, cut with Shift+Delete")
            << uid << u"12abc"_s << u"x"_s << QStringList{u"Ctrl+A"_s, u"Shift+Del"_s} << QString() << u"12abc"_s;
        QTest::newRow("uid, paste") << uid << u"00000"_s << u"FaC9"_s << QStringList{u"Ctrl+A"_s, u"Ctrl+V"_s}
                                    << u"FaC9"_s << u"FaC9"_s;
        // 123 plus 45 makes exactly five digits, so the paste at the end is accepted.
        QTest::newRow("uid, paste with Shift+Insert")
            << uid << u"123"_s << u"45"_s << QStringList{u"End"_s, u"Shift+Ins"_s} << u"12345"_s << u"45"_s;
        // 123 plus 456 would make six digits; the paste is refused whole, not cut to five.
        QTest::newRow("uid, paste past five digits")
            << uid << u"123"_s << u"456"_s << QStringList{u"End"_s, u"Ctrl+V"_s} << u"123"_s << u"456"_s;
        QTest::newRow("uid, paste of six digits")
            << uid << u"00000"_s << u"123456"_s << QStringList{u"Ctrl+A"_s, u"Ctrl+V"_s} << u"00000"_s << u"123456"_s;
        QTest::newRow("uid, paste with a space")
            << uid << u"00000"_s << u"12 34"_s << QStringList{u"Ctrl+A"_s, u"Ctrl+V"_s} << u"00000"_s << u"12 34"_s;
        // The 'x' is not a hexadecimal digit, so the whole paste is refused.
        QTest::newRow("uid, paste of 0x")
            << uid << u"00000"_s << u"0x12"_s << QStringList{u"Ctrl+A"_s, u"Ctrl+V"_s} << u"00000"_s << u"0x12"_s;
        QTest::newRow("uid, undo") << uid << u"12abc"_s << u"x"_s << QStringList{u"Backspace"_s, u"Ctrl+Z"_s}
                                   << u"12abc"_s << u"x"_s;
        // Ctrl+Shift+Z reapplies the undone Backspace, leaving "12ab".
        QTest::newRow("uid, redo") << uid << u"12abc"_s << u"x"_s
                                   << QStringList{u"Backspace"_s, u"Ctrl+Z"_s, u"Ctrl+Shift+Z"_s} << u"12ab"_s
                                   << u"x"_s;
        // "12abc" is a single word, so Ctrl+Backspace from the end empties the field.
        QTest::newRow("uid, delete a word")
            << uid << u"12abc"_s << u"x"_s << QStringList{u"End"_s, u"Ctrl+Backspace"_s} << QString() << u"x"_s;
        // Both description fields get the same five rows, named after the field.
        for (const QString& memo : {u"entryDescriptionEdit"_s, u"pluginDescriptionEdit"_s}) {
            const QByteArray name = memo.toUtf8();
            QTest::addRow("%s, select all and type", name.constData())
                << memo << u"old"_s << u"x"_s << QStringList{u"Ctrl+A"_s, u"=new"_s} << u"new"_s << u"x"_s;
            QTest::addRow("%s, copy and paste", name.constData())
                << memo << u"ab"_s << u"x"_s << QStringList{u"Ctrl+A"_s, u"Ctrl+C"_s, u"End"_s, u"Ctrl+V"_s}
                << u"abab"_s << u"ab"_s;
            QTest::addRow("%s, undo", name.constData())
                << memo << u"ab"_s << u"x"_s << QStringList{u"End"_s, u"=c"_s, u"Ctrl+Z"_s} << u"ab"_s << u"x"_s;
            // A pasted LF is kept in the text, unlike a typed Enter.
            QTest::addRow("%s, a pasted line break", name.constData())
                << memo << u"ab"_s << u"1\n2"_s << QStringList{u"End"_s, u"Ctrl+V"_s} << u"ab1\n2"_s << u"1\n2"_s;
            // Each modified Enter is refused, so the text stays "ab" and the clipboard is
            // untouched.
            QTest::addRow("%s, Enter with Ctrl, Shift or Alt", name.constData())
                << memo << u"ab"_s << u"x"_s
                << QStringList{u"End"_s, u"Ctrl+Return"_s, u"Shift+Return"_s, u"Alt+Return"_s, u"Ctrl+Enter"_s}
                << u"ab"_s << u"x"_s;
        }
    }

    void editingKeys()
    {
        QFETCH(QString, field);
        QFETCH(QString, start);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, keys);
        QFETCH(QString, result);
        QFETCH(QString, copied);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        QWidget* control = form.findChild<QWidget*>(field);
        QVERIFY(control);
        auto* memo = qobject_cast<QPlainTextEdit*>(control);
        const auto text = [&] { return memo ? memo->toPlainText() : static_cast<const QLineEdit*>(control)->text(); };
        if (memo)
            memo->setPlainText(start);
        else
            static_cast<QLineEdit*>(control)->setText(start);
        // Gives the field focus, as it has when a user types into it.
        control->setFocus();
        // The clipboard is set before the keys, so copy and cut rows show it replaced and every
        // other row shows it unchanged.
        QGuiApplication::clipboard()->setText(clipboard);

        for (const QString& key : keys) {
            if (key.startsWith(u'=')) {
                QTest::keyClicks(control, key.mid(1));
                continue;
            }
            // Only the first key combination of the parsed sequence is used, and each list item
            // names one.
            const QKeyCombination combination = QKeySequence::fromString(key)[0];
            const Qt::Key code = combination.key();
            const Qt::KeyboardModifiers held = combination.keyboardModifiers();
            QString sent;
            // Ctrl with a letter carries its control character. Key_A to Key_Z are contiguous, so
            // Ctrl+A gives U+0001 and Ctrl+Z gives U+001A.
            if (code >= Qt::Key_A && code <= Qt::Key_Z && (held & Qt::ControlModifier))
                sent = QString(QChar(char16_t(code - Qt::Key_A + 1)));
            else if (code == Qt::Key_Return || code == Qt::Key_Enter)
                sent = u"\r"_s;
            else if (code == Qt::Key_Backspace)
                sent = u"\b"_s;
            // Sends a press and a release carrying that text and those modifiers. Keys such as
            // End, Ins and Del carry no text.
            QTest::sendKeyEvent(QTest::Click, control, code, sent, held);
        }
        QCOMPARE(text(), result);
        // The clipboard shows whether copy or cut wrote to it; the other rows expect the starting
        // text.
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
        QVERIFY(window.prompts.errors.isEmpty());
    }
};

ZENTRI_TEST(EntryListTest)
#include "EntryListTest.moc"
