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

Q_DECLARE_METATYPE(zentri::TRepo)

namespace {

TRepo Entry(const QString& name, const QString& kind = u"1"_s)
{
    return {name, name + u" text"_s, u"0x10203040"_s, u"5"_s, u"253"_s, kind, u"-1"_s, u"9"_s, u"0"_s, {}};
}

TRepo WithChoices(TRepo entry, const QStringList& labels, const QStringList& values)
{
    for (qsizetype i = 0; i < labels.size(); ++i)
        entry.iComboElements.append({labels[i], values[i]});
    entry.iNumOfCombo = QString::number(labels.size());
    return entry;
}

QStringList Names(const TweakList& repos)
{
    QStringList names;
    for (const TRepo& entry : repos)
        names.append(entry.iName);
    return names;
}

QStringList EntryLines(const TweakList& repos)
{
    QStringList lines;
    for (const TRepo& entry : repos)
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
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        DeleteEntry(form); // nothing to delete
        for (const QString& name : {u"a"_s, u"b"_s, u"c"_s})
            form.Repos.Append(Entry(name));

        ClickLine(form.RepoList, 1);
        Click(form.isCombo);
        AddChoice(form, u"x"_s, u"1"_s);
        SaveEntry(form);
        QCOMPARE(EntrySignal(form), u"off"_s);
        QCOMPARE(ChoiceSignal(form), u"off"_s);
        ClickLine(form.RepoList, 1);
        QCOMPARE(form.OuterWidth(), TForm1::kWideWidth);
        DeleteEntry(form);
        QCOMPARE(Names(form.Repos), (QStringList{u"a"_s, u"c"_s}));
        QCOMPARE(Lines(form.RepoList), EntryLines(form.Repos));
        QCOMPARE(form.RepoList->SelectedLine(), -1);
        for (const QLineEdit* field : {form.TweakName, form.RepUID, form.RepKey, form.MinValue, form.MaxValue,
                                       form.NewComboName, form.NewComboValue})
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
        QVERIFY(form.TweakDescr->toPlainText().isEmpty());
        QCOMPARE(form.KeyType->currentIndex(), 1);
        QCOMPARE(form.KeyView->currentIndex(), 0);
        QCOMPARE(form.ComboListNames->count(), 0);
        QCOMPARE(form.ComboNum->text(), u"1"_s); // still the former number of choices
        QVERIFY(!form.isCombo->isChecked());
        QVERIFY(!form.GroupBox1->isEnabled());
        QCOMPARE(form.OuterWidth(), TForm1::kNarrowWidth);
        QCOMPARE(EntrySignal(form), u"on"_s);
        QCOMPARE(ChoiceSignal(form), u"on"_s);

        ClickLine(form.RepoList, 0);
        Pick(form.KeyView, 1);
        DeleteEntry(form);
        QCOMPARE(Names(form.Repos), QStringList{u"c"_s});
        QVERIFY(form.LabeledEdit1->isVisibleTo(&form));
        QVERIFY(!form.MinValue->isVisibleTo(&form));
        Type(form.TweakName, u"n"_s);
        Type(form.TweakDescr, u"d"_s);
        Type(form.RepUID, u"1"_s);
        Type(form.RepKey, u"1"_s);
        AddEntry(form);
        QCOMPARE(window.prompts.messages, QStringList{u"Заполните все поля!"_s});
        SaveEntry(form); // no line selected: neither saves nor asks
        DeleteEntry(form);
        QCOMPARE(window.prompts.messages.size(), 1);
        QCOMPARE(form.Repos.Count(), 1);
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
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        for (const QString& name : {u"a"_s, u"b"_s})
            form.Repos.Append(Entry(name));
        ClickLine(form.RepoList, 1);
        Type(form.TweakName, u"edited"_s);

        QWidget* viewport = form.RepoList->viewport();
        const QPoint empty(10, form.RepoList->visualItemRect(form.RepoList->item(1)).bottom() + 40);
        if (gesture == u"click"_s) {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, empty);
        } else if (gesture == u"double"_s) {
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, empty);
        } else {
            QTest::mousePress(viewport, Qt::LeftButton, {},
                              form.RepoList->visualItemRect(form.RepoList->item(1)).center());
            QTest::mouseMove(viewport, empty);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, empty);
        }
        QCOMPARE(form.RepoList->SelectedLine(), 1);
        QCOMPARE(form.TweakName->text(), u"edited"_s);
        SaveEntry(form);
        QCOMPARE(Names(form.Repos), (QStringList{u"a"_s, u"edited"_s}));
        QCOMPARE(Lines(form.RepoList), EntryLines(form.Repos));
    }

    // Selecting a line, with the mouse or the keys, loads its entry with its choices and runs the
    // kind rule, which also sets the width.
    void loadEntry()
    {
        WindowFixture window;
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        form.Repos.Append(WithChoices(Entry(u"plain"_s), {u"Нет"_s, u"Да"_s, u"Иногда"_s}, {u"0"_s, u"1"_s, u"2"_s}));
        form.Repos.Append(Entry(u"slider"_s, u"6"_s));
        Click(form.isCombo);
        AddChoice(form, u"typed"_s, u"9"_s);
        QCOMPARE(ChoiceSignal(form), u"off"_s);

        ClickLine(form.RepoList, 0);
        QCOMPARE(form.TweakName->text(), u"plain"_s);
        QCOMPARE(form.TweakDescr->toPlainText(), u"plain text"_s);
        QCOMPARE(form.RepUID->text(), u"0x10203040"_s);
        QCOMPARE(form.RepKey->text(), u"5"_s);
        QCOMPARE(form.KeyType->currentIndex(), 0);
        QCOMPARE(form.KeyView->currentIndex(), 0);
        QCOMPARE(form.MinValue->text(), u"-1"_s);
        QCOMPARE(form.MaxValue->text(), u"9"_s);
        QVERIFY(form.isCombo->isChecked());
        QVERIFY(form.isCombo->isEnabled());
        QVERIFY(form.GroupBox1->isEnabled());
        QCOMPARE(form.OuterWidth(), TForm1::kWideWidth);
        QCOMPARE(Lines(form.ComboListNames), (QStringList{u"Нет"_s, u"Да"_s, u"Иногда"_s}));
        QCOMPARE(Lines(form.ComboListValues), (QStringList{u"0"_s, u"1"_s, u"2"_s}));
        QCOMPARE(form.ComboListNames->SelectedLine(), 0);
        QCOMPARE(form.ComboListValues->SelectedLine(), 0);
        QCOMPARE(form.ComboNum->text(), u"3"_s);
        QCOMPARE(form.NewComboName->text(), u"Нет"_s);
        QCOMPARE(form.NewComboValue->text(), u"0"_s);
        QCOMPARE(EntrySignal(form), u"on"_s);
        QCOMPARE(ChoiceSignal(form), u"on"_s); // the fields took the first choice

        QTest::keyClick(form.RepoList, Qt::Key_Down);
        QCOMPARE(form.TweakName->text(), u"slider"_s);
        QCOMPARE(form.KeyType->currentIndex(), 2); // the slider's kind forces "Число"
        QCOMPARE(form.KeyView->currentIndex(), 5);
        QVERIFY(!form.isCombo->isChecked());
        QVERIFY(!form.isCombo->isEnabled());
        QVERIFY(!form.GroupBox1->isEnabled());
        QCOMPARE(form.OuterWidth(), TForm1::kNarrowWidth);
        QCOMPARE(form.ComboListNames->count(), 0);
        QCOMPARE(form.ComboNum->text(), u"0"_s);
        QVERIFY(window.prompts.errors.isEmpty());
    }

    // Choices edited for one entry never show up in another: an entry added from edited choices
    // leaves the first one's as they were, and edits not saved are gone once another line is picked.
    void eachEntryKeepsItsChoices()
    {
        WindowFixture window;
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        Click(form.isCombo);
        AddChoice(form, u"Нет"_s, u"0"_s);
        AddChoice(form, u"Да"_s, u"1"_s);
        Type(form.TweakName, u"a"_s);
        AddEntry(form);

        ClickLine(form.ComboListNames, 1);
        Type(form.NewComboName, u"Иногда"_s);
        Type(form.NewComboValue, u"2"_s);
        SaveChoice(form);
        AddChoice(form, u"Всегда"_s, u"3"_s);
        Type(form.TweakName, u"b"_s);
        AddEntry(form);

        const QStringList first{u"Нет"_s, u"Да"_s};
        const QStringList second{u"Нет"_s, u"Иногда"_s, u"Всегда"_s};
        ClickLine(form.RepoList, 0);
        QCOMPARE(Lines(form.ComboListNames), first);
        QCOMPARE(Lines(form.ComboListValues), (QStringList{u"0"_s, u"1"_s}));
        DeleteChoice(form);
        ClickLine(form.RepoList, 1);
        QCOMPARE(Lines(form.ComboListNames), second);
        ClickLine(form.RepoList, 0);
        QCOMPARE(Lines(form.ComboListNames), first);

        DeleteChoice(form);
        SaveEntry(form);
        ClickLine(form.RepoList, 1);
        QCOMPARE(Lines(form.ComboListNames), second);
        QCOMPARE(Lines(form.ComboListValues), (QStringList{u"0"_s, u"2"_s, u"3"_s}));
        ClickLine(form.RepoList, 0);
        QCOMPARE(Lines(form.ComboListNames), QStringList{u"Да"_s});
        QCOMPARE(form.ComboNum->text(), u"1"_s);
        QVERIFY(window.prompts.errors.isEmpty());
    }

    // A stored field that does not convert ends the load where it is read; what was loaded
    // before it stays in the fields.
    void loadFailure_data()
    {
        QTest::addColumn<TRepo>("entry");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("type");     // KeyType afterwards
        QTest::addColumn<int>("kind");     // KeyView afterwards
        QTest::addColumn<bool>("checked"); // isCombo afterwards
        TRepo type = Entry(u"N"_s);
        type.iType = u"t"_s;
        TRepo kind = Entry(u"N"_s);
        kind.iViewType = u"0xZZ"_s;
        TRepo separator = Entry(u"N"_s, u"2"_s);
        separator.iMinValue = u"m"_s;
        TRepo count = WithChoices(Entry(u"N"_s), {u"a"_s}, {u"1"_s});
        count.iNumOfCombo = u"c"_s;
        TRepo overpromised = WithChoices(Entry(u"N"_s), {u"a"_s}, {u"1"_s});
        overpromised.iNumOfCombo = u"3"_s;
        QTest::newRow("type") << type << u"''t'' is not a valid integer value"_s << 2 << 5 << false;
        QTest::newRow("kind") << kind << u"''$ZZ'' is not a valid integer value"_s << 0 << 5 << false;
        QTest::newRow("separator code") << separator << u"''m'' is not a valid integer value"_s << 0 << 1 << false;
        QTest::newRow("number of choices") << count << u"''c'' is not a valid integer value"_s << 0 << 0 << true;
        QTest::newRow("fewer choices than counted")
            << overpromised << u"List index out of bounds (1)"_s << 0 << 0 << true;
    }

    void loadFailure()
    {
        QFETCH(TRepo, entry);
        QFETCH(QString, error);
        QFETCH(int, type);
        QFETCH(int, kind);
        QFETCH(bool, checked);
        WindowFixture window;
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        Pick(form.KeyView, 5); // "Число", and no choices
        form.Repos.Append(entry);

        ClickLine(form.RepoList, 0);
        QCOMPARE(window.prompts.errors, QStringList{error});
        QCOMPARE(form.TweakName->text(), u"N"_s);
        QCOMPARE(form.RepKey->text(), u"5"_s);
        QCOMPARE(form.KeyType->currentIndex(), type);
        QCOMPARE(form.KeyView->currentIndex(), kind);
        QCOMPARE(form.isCombo->isChecked(), checked);
        QCOMPARE(form.OuterWidth(), checked ? TForm1::kWideWidth : TForm1::kNarrowWidth);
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
        QTest::newRow("first up") << 0 << true << QStringList{u"a"_s, u"b"_s, u"c"_s} << 0;
        QTest::newRow("last down") << 2 << false << QStringList{u"a"_s, u"b"_s, u"c"_s} << 2;
        QTest::newRow("none selected") << -1 << false << QStringList{u"a"_s, u"b"_s, u"c"_s} << -1;
    }

    void moves()
    {
        QFETCH(int, selected);
        QFETCH(bool, up);
        QFETCH(QStringList, order);
        QFETCH(int, after);
        WindowFixture window;
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        for (const QString& name : {u"a"_s, u"b"_s, u"c"_s})
            form.Repos.Append(WithChoices(Entry(name), {name}, {u"1"_s}));
        if (selected >= 0)
            ClickLine(form.RepoList, selected);
        Type(form.TweakName, u"typed"_s);

        if (up)
            MoveEntryUp(form);
        else
            MoveEntryDown(form);
        QCOMPARE(Names(form.Repos), order);
        for (const TRepo& entry : form.Repos)
            QCOMPARE(entry.iComboElements.first().iDescription, entry.iName);
        QCOMPARE(Lines(form.RepoList), EntryLines(form.Repos));
        QCOMPARE(form.RepoList->SelectedLine(), after);
        QCOMPARE(form.TweakName->text(), u"typed"_s);
    }

    // The separator keeps one character, the descriptions take no Enter, and the plugin UID takes
    // up to five hexadecimal digits; Backspace always works.
    void filters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("separator, two typed") << u"LabeledEdit1"_s << QString() << u"ab"_s << u"a"_s;
        QTest::newRow("separator, one more") << u"LabeledEdit1"_s << u","_s << u";"_s << u","_s;
        QTest::newRow("description, Enter") << u"TweakDescr"_s << QString() << u"a\rb"_s << u"ab"_s;
        QTest::newRow("plugin description, Enter") << u"SetDescr"_s << QString() << u"a\rb"_s << u"ab"_s;
        QTest::newRow("uid, hexadecimal only") << u"SetUID"_s << QString() << u"0aFg! 9B"_s << u"0aF9B"_s;
        QTest::newRow("uid, sixth digit") << u"SetUID"_s << u"00000"_s << u"1"_s << u"00000"_s;
        QTest::newRow("uid, Backspace when full") << u"SetUID"_s << u"00000"_s << u"\b"_s << u"0000"_s;
    }

    void filters()
    {
        QFETCH(QString, field);
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        WindowFixture window;
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        Pick(form.KeyView, 1);
        QWidget* control = form.findChild<QWidget*>(field);
        QVERIFY(control);
        const auto text = [&] {
            if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control))
                return memo->toPlainText();
            return static_cast<const QLineEdit*>(control)->text();
        };
        if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            memo->setPlainText(start);
        else
            static_cast<QLineEdit*>(control)->setText(start);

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
        const QString uid = u"SetUID"_s;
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
        QTest::newRow("uid, paste with Shift+Insert")
            << uid << u"123"_s << u"45"_s << QStringList{u"End"_s, u"Shift+Ins"_s} << u"12345"_s << u"45"_s;
        QTest::newRow("uid, paste past five digits")
            << uid << u"123"_s << u"456"_s << QStringList{u"End"_s, u"Ctrl+V"_s} << u"123"_s << u"456"_s;
        QTest::newRow("uid, paste of six digits")
            << uid << u"00000"_s << u"123456"_s << QStringList{u"Ctrl+A"_s, u"Ctrl+V"_s} << u"00000"_s << u"123456"_s;
        QTest::newRow("uid, paste with a space")
            << uid << u"00000"_s << u"12 34"_s << QStringList{u"Ctrl+A"_s, u"Ctrl+V"_s} << u"00000"_s << u"12 34"_s;
        QTest::newRow("uid, paste of 0x")
            << uid << u"00000"_s << u"0x12"_s << QStringList{u"Ctrl+A"_s, u"Ctrl+V"_s} << u"00000"_s << u"0x12"_s;
        QTest::newRow("uid, undo") << uid << u"12abc"_s << u"x"_s << QStringList{u"Backspace"_s, u"Ctrl+Z"_s}
                                   << u"12abc"_s << u"x"_s;
        QTest::newRow("uid, redo") << uid << u"12abc"_s << u"x"_s
                                   << QStringList{u"Backspace"_s, u"Ctrl+Z"_s, u"Ctrl+Shift+Z"_s} << u"12ab"_s
                                   << u"x"_s;
        QTest::newRow("uid, delete a word")
            << uid << u"12abc"_s << u"x"_s << QStringList{u"End"_s, u"Ctrl+Backspace"_s} << QString() << u"x"_s;
        for (const QString& memo : {u"TweakDescr"_s, u"SetDescr"_s}) {
            const QByteArray name = memo.toUtf8();
            QTest::addRow("%s, select all and type", name.constData())
                << memo << u"old"_s << u"x"_s << QStringList{u"Ctrl+A"_s, u"=new"_s} << u"new"_s << u"x"_s;
            QTest::addRow("%s, copy and paste", name.constData())
                << memo << u"ab"_s << u"x"_s << QStringList{u"Ctrl+A"_s, u"Ctrl+C"_s, u"End"_s, u"Ctrl+V"_s}
                << u"abab"_s << u"ab"_s;
            QTest::addRow("%s, undo", name.constData())
                << memo << u"ab"_s << u"x"_s << QStringList{u"End"_s, u"=c"_s, u"Ctrl+Z"_s} << u"ab"_s << u"x"_s;
            QTest::addRow("%s, a pasted line break", name.constData())
                << memo << u"ab"_s << u"1\n2"_s << QStringList{u"End"_s, u"Ctrl+V"_s} << u"ab1\n2"_s << u"1\n2"_s;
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
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        QWidget* control = form.findChild<QWidget*>(field);
        QVERIFY(control);
        auto* memo = qobject_cast<QPlainTextEdit*>(control);
        const auto text = [&] { return memo ? memo->toPlainText() : static_cast<const QLineEdit*>(control)->text(); };
        if (memo)
            memo->setPlainText(start);
        else
            static_cast<QLineEdit*>(control)->setText(start);
        control->setFocus();
        QGuiApplication::clipboard()->setText(clipboard);

        for (const QString& key : keys) {
            if (key.startsWith(u'=')) {
                QTest::keyClicks(control, key.mid(1));
                continue;
            }
            const QKeyCombination combination = QKeySequence::fromString(key)[0];
            const Qt::Key code = combination.key();
            const Qt::KeyboardModifiers held = combination.keyboardModifiers();
            QString sent;
            if (code >= Qt::Key_A && code <= Qt::Key_Z && (held & Qt::ControlModifier))
                sent = QString(QChar(char16_t(code - Qt::Key_A + 1)));
            else if (code == Qt::Key_Return || code == Qt::Key_Enter)
                sent = u"\r"_s;
            else if (code == Qt::Key_Backspace)
                sent = u"\b"_s;
            QTest::sendKeyEvent(QTest::Click, control, code, sent, held);
        }
        QCOMPARE(text(), result);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
        QVERIFY(window.prompts.errors.isEmpty());
    }
};

ZENTRI_TEST(EntryListTest)
#include "EntryListTest.moc"
