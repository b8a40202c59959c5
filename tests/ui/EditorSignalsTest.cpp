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
        for (const char* field :
             {"entryNameEdit", "entryDescriptionEdit", "repositoryUidEdit", "keyEdit", "minimumEdit", "maximumEdit"})
            QTest::newRow(field) << 0 << QString::fromLatin1(field) << u"on"_s;
        QTest::newRow("type picked") << 0 << u"valueTypePicker"_s << u"on"_s;
        QTest::newRow("kind picked") << 0 << u"kindPicker"_s << u"on"_s;
        QTest::newRow("choices switched on") << 0 << u"useChoicesCheck"_s << u"on"_s;
        QTest::newRow("line clicked") << 0 << u"tweakList"_s << u"on"_s;
        QTest::newRow("separator") << 1 << u"separatorEdit"_s << u"off"_s;
        QTest::newRow("file or folder") << 2 << u"pathTargetPicker"_s << u"off"_s;
        QTest::newRow("next key box") << 0 << u"incrementKeyCheck"_s << u"off"_s;
        QTest::newRow("count up box") << 0 << u"incrementValueCheck"_s << u"off"_s;
    }

    void entrySignal()
    {
        QFETCH(int, kind);
        QFETCH(QString, action);
        QFETCH(QString, signal);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        QCOMPARE(EntryUnsaved(form), u"off"_s);
        if (action == u"incrementValueCheck"_s) { // the box is in the choice group
            Click(form.useChoicesCheck);
            AddChoice(form, u"a"_s, u"1"_s);
        }
        Pick(form.kindPicker, kind);
        QCOMPARE(EntryUnsaved(form), u"on"_s);
        AddEntry(form);
        QCOMPARE(EntryUnsaved(form), u"off"_s);

        if (action == u"entryDescriptionEdit"_s)
            QTest::keyClicks(form.entryDescriptionEdit, u"!"_s);
        else if (auto* field = form.findChild<QLineEdit*>(action))
            QTest::keyClicks(field, u"9"_s);
        else if (auto* list = form.findChild<QComboBox*>(action))
            Pick(list, 1);
        else if (auto* box = form.findChild<QCheckBox*>(action))
            Click(box);
        else
            ClickLine(form.tweakList, 0);
        QCOMPARE(EntryUnsaved(form), signal);
        QCOMPARE(ChoiceUnsaved(form), u"off"_s);
    }

    // Typing a label or a value turns the choice signal on; add and replace turn it off, delete
    // leaves it. Each change of the choices turns the entry signal on.
    void choiceSignal()
    {
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        Click(form.useChoicesCheck);
        QCOMPARE(ChoiceUnsaved(form), u"off"_s);
        QTest::keyClicks(form.choiceValueEdit, u"5"_s);
        QCOMPARE(ChoiceUnsaved(form), u"on"_s);
        AddChoice(form);
        QCOMPARE(ChoiceUnsaved(form), u"off"_s);
        AddEntry(form);
        QCOMPARE(EntryUnsaved(form), u"off"_s);

        QTest::keyClicks(form.choiceLabelEdit, u"x"_s);
        QCOMPARE(ChoiceUnsaved(form), u"on"_s);
        QCOMPARE(EntryUnsaved(form), u"off"_s);
        SaveChoice(form);
        QCOMPARE(ChoiceUnsaved(form), u"off"_s);
        QCOMPARE(EntryUnsaved(form), u"on"_s);
        AddEntry(form);
        QTest::keyClicks(form.choiceLabelEdit, u"y"_s);
        DeleteChoice(form);
        QCOMPARE(ChoiceUnsaved(form), u"on"_s);
        QCOMPARE(EntryUnsaved(form), u"on"_s);
    }
};

ZENTRI_TEST(EditorSignalsTest)
#include "EditorSignalsTest.moc"
