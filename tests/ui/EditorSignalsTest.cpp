// The two change signals: the entry signal on "Сохранить" and "Добавить" under the fields, the
// choice signal on the choice group's pair; what turns each on and what turns it off.
#include "EditorDriver.h"
#include "WindowFixture.h"
#include "support/TestRegistry.h"

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

class EditorSignalsTest : public QObject
{
    Q_OBJECT

private slots:
    // Every change of the entry turns the signal on; the separator, the file-or-folder choice and
    // the two check boxes beside the fields do not.
    void entrySignal_data()
    {
        QTest::addColumn<int>("kind"); // picked before the entry is added
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("signal");
        for (const char* field : {"TweakName", "TweakDescr", "RepUID", "RepKey", "MinValue", "MaxValue"})
            QTest::newRow(field) << 0 << QString::fromLatin1(field) << u"on"_s;
        QTest::newRow("type picked") << 0 << u"KeyType"_s << u"on"_s;
        QTest::newRow("kind picked") << 0 << u"KeyView"_s << u"on"_s;
        QTest::newRow("choices switched on") << 0 << u"isCombo"_s << u"on"_s;
        QTest::newRow("line clicked") << 0 << u"RepoList"_s << u"on"_s;
        QTest::newRow("separator") << 1 << u"LabeledEdit1"_s << u"off"_s;
        QTest::newRow("file or folder") << 2 << u"ComboBox1"_s << u"off"_s;
        QTest::newRow("next key box") << 0 << u"IncKey"_s << u"off"_s;
        QTest::newRow("count up box") << 0 << u"CheckBox2"_s << u"off"_s;
    }

    void entrySignal()
    {
        QFETCH(int, kind);
        QFETCH(QString, action);
        QFETCH(QString, signal);
        WindowFixture window;
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        QCOMPARE(EntrySignal(form), u"off"_s);
        if (action == u"CheckBox2"_s) { // the box is in the choice group
            Click(form.isCombo);
            AddChoice(form, u"a"_s, u"1"_s);
        }
        Pick(form.KeyView, kind);
        QCOMPARE(EntrySignal(form), u"on"_s);
        AddEntry(form);
        QCOMPARE(EntrySignal(form), u"off"_s);

        if (action == u"TweakDescr"_s)
            QTest::keyClicks(form.TweakDescr, u"!"_s);
        else if (auto* field = form.findChild<QLineEdit*>(action))
            QTest::keyClicks(field, u"9"_s);
        else if (auto* list = form.findChild<QComboBox*>(action))
            Pick(list, 1);
        else if (auto* box = form.findChild<QCheckBox*>(action))
            Click(box);
        else
            ClickLine(form.RepoList, 0);
        QCOMPARE(EntrySignal(form), signal);
        QCOMPARE(ChoiceSignal(form), u"off"_s);
    }

    // Typing a label or a value turns the choice signal on; add and replace turn it off, delete
    // leaves it. Each change of the choices turns the entry signal on.
    void choiceSignal()
    {
        WindowFixture window;
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        Click(form.isCombo);
        QCOMPARE(ChoiceSignal(form), u"off"_s);
        QTest::keyClicks(form.NewComboValue, u"5"_s);
        QCOMPARE(ChoiceSignal(form), u"on"_s);
        AddChoice(form);
        QCOMPARE(ChoiceSignal(form), u"off"_s);
        AddEntry(form);
        QCOMPARE(EntrySignal(form), u"off"_s);

        QTest::keyClicks(form.NewComboName, u"x"_s);
        QCOMPARE(ChoiceSignal(form), u"on"_s);
        QCOMPARE(EntrySignal(form), u"off"_s);
        SaveChoice(form);
        QCOMPARE(ChoiceSignal(form), u"off"_s);
        QCOMPARE(EntrySignal(form), u"on"_s);
        AddEntry(form);
        QTest::keyClicks(form.NewComboName, u"y"_s);
        DeleteChoice(form);
        QCOMPARE(ChoiceSignal(form), u"on"_s);
        QCOMPARE(EntrySignal(form), u"on"_s);
    }
};

ZENTRI_TEST(EditorSignalsTest)
#include "EditorSignalsTest.moc"
