// The entry editor's fields without a window: the entry they compose, the kind rule and the two
// unsaved marks. Every script also checks that what the model told its view shows what it holds.
#include "EditorScript.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

// Joins the shown flags in a fixed order with '+'. If none is shown the result is empty.
QString Shown(KindFields shown)
{
    QStringList parts;
    if (shown.range)
        parts.append(u"range"_s);
    if (shown.separator)
        parts.append(u"separator"_s);
    if (shown.pathTarget)
        parts.append(u"path"_s);
    return parts.join(u'+');
}

} // namespace

class EditorFieldsTest : public QObject
{
    Q_OBJECT

private slots:
    // The entry the fields compose: each kind's parameter in the minimum, choices only while used.
    void compose_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("entry");
        // The new editor's name, description, uid and key, which every row except the line-breaks
        // row keeps.
        const QString start = u"Твик =)|Твикнутое описание =)|0x12345678|1|"_s;
        // The new editor stores type 255, kind 1, range 0 to 0x7fffffff and no choices.
        QTest::newRow("new editor") << QString() << start + u"255|1|0|0x7fffffff|0"_s;
        // The separator ab is stored in the minimum as 97, the code of its first character, with a
        // maximum of 0.
        QTest::newRow("uid list") << u"kind 1; sep ab"_s << start + u"254|2|97|0|0"_s;
        QTest::newRow("uid list, no separator") << u"kind 1"_s << start + u"254|2|0|0|0"_s;
        QTest::newRow("path to a folder") << u"kind 2; target 1"_s << start + u"254|3|1|0|0"_s;
        // Kind 4 sets a type of its own, but the type 0 picked after it wins and is stored as 253.
        QTest::newRow("type picked after the kind") << u"kind 4; type 0; min 1; max 2"_s << start + u"253|5|1|2|0"_s;
        // A \n typed in the description is stored as \r\n.
        QTest::newRow("line breaks") << u"descr a\nb"_s << u"Твик =)|a\r\nb|0x12345678|1|255|1|0|0x7fffffff|0"_s;
        // The range rule gives 1 to 2 from the two values. The count 2 and both pairs are stored.
        QTest::newRow("choices") << u"choices on; label a; value 1; addc; label b; value 2; addc"_s
                                 << start + u"255|1|1|2|2|a=1|b=2"_s;
        // With choices off, no pairs are stored and the count is 0. The range 1 to 1 stays from
        // the rule.
        QTest::newRow("choices not used")
            << u"choices on; label a; value 1; addc; choices off"_s << start + u"255|1|1|1|0"_s;
        // Two bitmask choices give 0 to 4. Their labels are empty, so each pair is stored as
        // "=value".
        QTest::newRow("bitmask") << u"kind 3; value 1; addc; value 2; addc"_s << start + u"255|4|0|4|2|=1|=2"_s;
    }

    void compose()
    {
        QFETCH(QString, script);
        QFETCH(QString, entry);
        EditorScript run;
        // Every script ends with an add, so each row checks the one entry its fields composed.
        run.Run(script + u"; add"_s);
        QCOMPARE(run.log, QStringList());
        QCOMPARE(run.editor.Entries().Count(), 1);
        QCOMPARE(DescribeEntry(run.editor.Entries().At(0)), entry);
    }

    // A kind picked shows its fields, decides whether choices are used and may set the type; the
    // fields cleared keep what the last kind showed.
    void kindRule_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("useChoices");
        QTest::addColumn<bool>("free");
        QTest::addColumn<int>("type");
        // A plain kind leaves choice use as it was and keeps the choices free.
        QTest::newRow("plain") << u"type 0; kind 0"_s << u"range"_s << false << true << 0;
        QTest::newRow("plain keeps choices") << u"type 0; choices on; kind 0"_s << u"range"_s << true << true << 0;
        // A uid list switches choices off and sets type 1.
        QTest::newRow("uid list") << u"type 0; choices on; kind 1"_s << u"separator"_s << false << false << 1;
        QTest::newRow("path") << u"type 0; choices on; kind 2"_s << u"path"_s << false << false << 1;
        // A bitmask switches choices on and sets type 2.
        QTest::newRow("bitmask") << u"type 0; kind 3"_s << u"range"_s << true << false << 2;
        QTest::newRow("program uid") << u"type 0; choices on; kind 4"_s << u"range"_s << false << false << 2;
        QTest::newRow("slider") << u"type 0; choices on; kind 5"_s << u"range"_s << false << false << 2;
        // A plain kind after a bitmask keeps choices on and does not reset the type 2.
        QTest::newRow("plain after bitmask") << u"type 0; kind 3; kind 0"_s << u"range"_s << true << true << 2;
        // Clearing the fields keeps the separator shown and the type 1 from the uid list.
        QTest::newRow("cleared after uid list") << u"kind 1; clear"_s << u"separator"_s << false << false << 1;
        QTest::newRow("a loaded slider") << u"choices on; append s; kind 5; add; select 1"_s << u"range"_s << false
                                         << false << 2;
    }

    void kindRule()
    {
        QFETCH(QString, script);
        QFETCH(QString, shown);
        QFETCH(bool, useChoices);
        QFETCH(bool, free);
        QFETCH(int, type);
        EditorScript run;
        run.Run(script);
        QCOMPARE(run.log, QStringList());
        QCOMPARE(Shown(run.editor.ShownFields()), shown);
        QCOMPARE(run.editor.Fields().useChoices, useChoices);
        QCOMPARE(run.editor.ChoicesFree(), free);
        QCOMPARE(run.editor.Fields().type, type);
        QCOMPARE(run.shown.Difference(), QString());
    }

    // What turns the entry's unsaved mark and the choice's unsaved mark on, and what turns them off.
    void changeSignals_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected"); // entry/choice
        QTest::newRow("new editor") << QString() << u"off/off"_s;
        QTest::newRow("a text typed") << u"name x"_s << u"on/off"_s;
        // 1 is already the new editor's key, so typing it does not turn the mark on.
        QTest::newRow("the same text typed") << u"key 1"_s << u"off/off"_s;
        QTest::newRow("added") << u"name x; add"_s << u"off/off"_s;
        // A refused add leaves the entry's mark on.
        QTest::newRow("add refused") << u"name ; add"_s << u"on/off"_s;
        // Typing the separator or picking file or folder on its own does not turn the entry's mark
        // on.
        QTest::newRow("separator") << u"sep ab"_s << u"off/off"_s;
        QTest::newRow("file or folder") << u"target 1"_s << u"off/off"_s;
        QTest::newRow("type picked") << u"type 2"_s << u"on/off"_s;
        QTest::newRow("kind picked") << u"kind 0"_s << u"on/off"_s;
        QTest::newRow("choices switched on") << u"choices on"_s << u"on/off"_s;
        // Typing a choice label turns on only the choice's mark.
        QTest::newRow("choice typed") << u"label x"_s << u"off/on"_s;
        // Adding a choice turns the choice's mark off and the entry's mark on.
        QTest::newRow("choice added") << u"value 5; addc"_s << u"on/off"_s;
        QTest::newRow("choice saved") << u"value 5; addc; add; label y; savec"_s << u"on/off"_s;
        // Deleting a choice turns on both marks.
        QTest::newRow("choice deleted") << u"value 5; addc; add; label y; delc"_s << u"on/on"_s;
        QTest::newRow("a line selected") << u"add; select 0"_s << u"on/off"_s;
        // Clearing the fields turns on both marks.
        QTest::newRow("fields cleared") << u"add; clear"_s << u"on/on"_s;
    }

    void changeSignals()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        EditorScript run;
        run.Run(script);
        // Refused adds are a case under test here, so their "incomplete" lines are dropped before
        // the log must be empty.
        run.log.removeAll(u"incomplete"_s);
        QCOMPARE(run.log, QStringList());
        const auto state = [](bool on) { return on ? u"on"_s : u"off"_s; };
        QCOMPARE(state(run.editor.EntryUnsaved()) + u'/' + state(run.editor.ChoiceUnsaved()), expected);
        QCOMPARE(run.shown.Difference(), QString());
    }
};

ZENTRI_TEST(EditorFieldsTest)
#include "EditorFieldsTest.moc"
