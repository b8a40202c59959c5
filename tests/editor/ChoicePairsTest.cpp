// The choice group without a window: labels and values kept as pairs with the current one, the
// typed pair following the selection, the count, the most choices an entry holds, the value that
// counts up, and the range rule that refills the minimum and maximum from the choices.
#include "EditorScript.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

// Adds choices with these values (and labels "c"), each as the user types and adds it.
QString Added(const QStringList& values)
{
    // Builds one "label c; value X; addc; " step per value, in order, so each choice is added
    // without counting up. An empty list gives an empty script.
    QString script;
    for (const QString& value : values)
        script += u"label c; value "_s + value + u"; addc; "_s;
    return script;
}

// Shifts by i % 31 so the shift never reaches 31 and the int stays positive. Index 30 gives
// 1073741824, and index 31 starts over at 1, so lists longer than 31 repeat values.
QStringList PowersOfTwo(int count)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values.append(QString::number(1 << (i % 31)));
    return values;
}

} // namespace

class ChoicePairsTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row is run after "choices on; ". It gives the expected labels, values, current index,
    // typed pair, count text and the error lines logged.
    void choiceEdits_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("typed"); // label=value
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("log");
        // Three choices a=1, b=2, c=3, added in that order. After each add the new pair is
        // current.
        const QString three = u"label a; value 1; addc; label b; value 2; addc; label c; value 3; addc; "_s;
        const QStringList none;
        const QStringList abc{u"a"_s, u"b"_s, u"c"_s};
        const QStringList values123{u"1"_s, u"2"_s, u"3"_s};
        // After the three adds, the last pair (index 2) is current and its pair is left in the
        // typed fields.
        QTest::newRow("added, the last current") << three << abc << values123 << 2 << u"c=3"_s << u"3"_s << none;
        QTest::newRow("a line selected types its pair")
            << three + u"selc 0"_s << abc << values123 << 0 << u"a=1"_s << u"3"_s << none;
        // Index 5 is past the three pairs, so none is current. The typed label t stays, and the
        // value 3 is left from the last pair typed.
        QTest::newRow("a line past the end selects none")
            << three + u"label t; selc 5"_s << abc << values123 << -1 << u"t=3"_s << u"3"_s << none;
        QTest::newRow("the current pair replaced whole")
            << three + u"selc 1; label x; value 9; savec"_s << QStringList{u"a"_s, u"x"_s, u"c"_s}
            << QStringList{u"1"_s, u"9"_s, u"3"_s} << 1 << u"x=9"_s << u"3"_s << none;
        // With no pair current, savec replaces nothing. The typed x stays in the fields and the
        // one pair is unchanged.
        QTest::newRow("replace with none current")
            << u"label a; value 1; addc; selc -1; label x; savec"_s << QStringList{u"a"_s} << QStringList{u"1"_s} << -1
            << u"x=1"_s << u"1"_s << none;
        // Deleting index 1 makes c, now at index 1, current. It also overwrites the typed label t
        // with c=3, and the count text drops to 2.
        QTest::newRow("delete in the middle: the next pair current and typed")
            << three + u"selc 1; label t; delc"_s << QStringList{u"a"_s, u"c"_s} << QStringList{u"1"_s, u"3"_s} << 1
            << u"c=3"_s << u"2"_s << none;
        QTest::newRow("delete the last: the new last current")
            << three + u"delc"_s << QStringList{u"a"_s, u"b"_s} << QStringList{u"1"_s, u"2"_s} << 1 << u"b=2"_s
            << u"2"_s << none;
        // With no pair left, none is current and the typed fields keep t=1. The count text becomes
        // 0.
        QTest::newRow("delete the only one: the typed pair stays")
            << u"label a; value 1; addc; label t; delc"_s << none << none << -1 << u"t=1"_s << u"0"_s << none;
        // Deleting with no pair current leaves all three pairs, the typed pair and the count as
        // they were.
        QTest::newRow("delete with none current")
            << three + u"selc -1; delc"_s << abc << values123 << -1 << u"c=3"_s << u"3"_s << none;
        // addc+ adds the typed value as written, then puts its successor in decimal into the value
        // field. 0x10 is 16, so the second pair is "17" and 18 is left typed. Labels stay empty.
        QTest::newRow("the value counts up") << u"value 0x10; addc+; addc+"_s << QStringList{QString(), QString()}
                                             << QStringList{u"0x10"_s, u"17"_s} << 1 << u"=18"_s << u"2"_s << none;
        // The pair "q" is added before the count-up fails, so it is in the list and current. The
        // value field keeps q, and the parse error is logged.
        QTest::newRow("a value that is no number counts up to a failure")
            << u"value q; addc+"_s << QStringList{QString()} << QStringList{u"q"_s} << 0 << u"=q"_s << u"1"_s
            << QStringList{u"''q'' is not a valid integer value"_s};
        // append stores an entry named e with two pairs. Selecting it loads them, with the first
        // pair current and typed.
        QTest::newRow("a loaded entry's pairs, the first current")
            << u"append e a=1 b=2; select 0"_s << QStringList{u"a"_s, u"b"_s} << QStringList{u"1"_s, u"2"_s} << 0
            << u"a=1"_s << u"2"_s << none;
        // The pair deleted from e's loaded pairs was never saved into e. Selecting f and then e
        // again reloads both stored pairs.
        QTest::newRow("each entry its own pairs")
            << u"append e a=1 b=2; append f x=7; select 0; delc; select 1; select 0"_s << QStringList{u"a"_s, u"b"_s}
            << QStringList{u"1"_s, u"2"_s} << 0 << u"a=1"_s << u"2"_s << none;
        // Clearing empties the pairs and both typed texts, but the count text keeps the loaded 2.
        QTest::newRow("cleared: no pairs, the count kept")
            << u"append e a=1 b=2; select 0; clear"_s << none << none << -1 << u"="_s << u"2"_s << none;
        // 44 pairs plus x=5 makes 45, which is still accepted. x is current at index 44, and the
        // count-up leaves x=6 typed.
        QTest::newRow("45 is the most") << Added(PowersOfTwo(44)) + u"label x; value 5; addc+"_s
                                        << QStringList(44, u"c"_s) + QStringList{u"x"_s}
                                        << PowersOfTwo(44) + QStringList{u"5"_s} << 44 << u"x=6"_s << u"45"_s << none;
        // With 45 pairs already, addc+ adds nothing and does not count up. Index 44 stays current,
        // x=5 stays typed, and only the refusal message is logged.
        QTest::newRow("the 46th is refused, nothing changes")
            << Added(PowersOfTwo(45)) + u"label x; value 5; addc+"_s << QStringList(45, u"c"_s) << PowersOfTwo(45) << 44
            << u"x=5"_s << u"45"_s
            << QStringList{u"Вариант не добавлен: вариантов выбора было бы 46, а их может быть не больше 45."_s};
    }

    // Checks every piece of choice state the model holds against the row. The log is compared
    // first so that an unexpected error message shows before the state differences.
    void choiceEdits()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, values);
        QFETCH(int, current);
        QFETCH(QString, typed);
        QFETCH(QString, count);
        QFETCH(QStringList, log);
        EditorScript run;
        run.Run(u"choices on; "_s + script);
        QCOMPARE(run.log, log);
        QCOMPARE(run.editor.Choices().Labels(), labels);
        QCOMPARE(run.editor.Choices().Values(), values);
        QCOMPARE(run.editor.Choices().Current(), current);
        // Label and value are joined with '=' to match the row's typed column. An empty label
        // gives "=value".
        QCOMPARE(run.editor.ChoiceLabel() + u'=' + run.editor.ChoiceValue(), typed);
        QCOMPARE(run.editor.ChoiceCount(), count);
        // Difference is empty only when the view mirror agrees with the model in everything it was
        // told.
        QCOMPARE(run.shown.Difference(), QString());
    }

    // Plain: the minimum and maximum span the values and 100 and -100, written as typed. Bitmask:
    // 0 to 2 to the power n, at most 0x7fffffff. Other kinds keep theirs, cut to the largest
    // maximum. A value that is no number ends the rule where it is read.
    void rangeRule_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("error");
        // An empty error means the rule is expected to finish without logging.
        const QString ok;
        // The minimum starts at 100 and the maximum at -100, and each value widens them. 5, -3 and
        // 200 give -3 to 200.
        QTest::newRow("plain") << u"choices on; "_s + Added({u"5"_s, u"-3"_s, u"200"_s}) << u"-3"_s << u"200"_s << ok;
        // Both values are above 100, so the starting minimum of 100 is kept. The maximum rises to
        // 300.
        QTest::newRow("plain, all large")
            << u"choices on; "_s + Added({u"200"_s, u"300"_s}) << u"100"_s << u"300"_s << ok;
        // 0x10 (16) is the largest value and is written back as "0x10", the text of that choice,
        // not as 16.
        QTest::newRow("plain, as typed") << u"choices on; "_s + Added({u"0x10"_s, u"3"_s}) << u"3"_s << u"0x10"_s << ok;
        // With no values left, the start values stay, and the minimum 100 is above the maximum
        // -100.
        QTest::newRow("plain, none left")
            << u"choices on; "_s + Added({u"7"_s}) + u"delc"_s << u"100"_s << u"-100"_s << ok;
        // savec replaces the current pair, 8 (the last one added), with -9. The values 7 and -9
        // then give -9 to 7.
        QTest::newRow("plain, a replaced value")
            << u"choices on; "_s + Added({u"7"_s, u"8"_s}) + u"value -9; savec"_s << u"-9"_s << u"7"_s << ok;
        // 5 is read first and lowers the minimum to 5. 0xZZ fails when read, so the maximum keeps
        // its start of -100 and the error is the last line logged.
        QTest::newRow("plain, a word after a number") << u"choices on; "_s + Added({u"5"_s, u"0xZZ"_s}) << u"5"_s
                                                      << u"-100"_s << u"''0xZZ'' is not a valid integer value"_s;
        // Three bitmask choices give 0 to 2 to the power 3, which is 8.
        QTest::newRow("bitmask, three") << u"kind 3; "_s + Added({u"1"_s, u"2"_s, u"4"_s}) << u"0"_s << u"8"_s << ok;
        // Only the count matters for a bitmask, so the single value "x" still gives a maximum of
        // 2.
        QTest::newRow("bitmask, words") << u"kind 3; "_s + Added({u"x"_s}) << u"0"_s << u"2"_s << ok;
        QTest::newRow("bitmask, 30") << u"kind 3; "_s + Added(PowersOfTwo(30)) << u"0"_s << u"1073741824"_s << ok;
        // 2 to the power 31 does not fit in an int, so the maximum is cut to 0x7fffffff, written
        // in hex.
        QTest::newRow("bitmask, 31") << u"kind 3; "_s + Added(PowersOfTwo(31)) << u"0"_s << u"0x7fffffff"_s << ok;
        // A slider keeps its typed 2 to 40 even though the choice 99 lies outside it.
        QTest::newRow("slider keeps its range")
            << u"kind 5; min 2; max 40; "_s + Added({u"99"_s}) << u"2"_s << u"40"_s << ok;
        // 0x80000000 is one past 0x7fffffff, so the maximum is cut back to it. The minimum stays
        // at the new editor's 0.
        QTest::newRow("slider, a maximum past the largest")
            << u"kind 5; max 0x80000000; "_s + Added({u"1"_s}) << u"0"_s << u"0x7fffffff"_s << ok;
        // The maximum zz cannot be read, so it is left as typed and the error is logged.
        QTest::newRow("slider, a maximum that is no number")
            << u"kind 5; max zz; "_s + Added({u"1"_s}) << u"0"_s << u"zz"_s << u"''zz'' is not a valid integer value"_s;
    }

    void rangeRule()
    {
        QFETCH(QString, script);
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(QString, error);
        EditorScript run;
        // The script runs as written: rows switch choices on themselves, with "choices on" or with
        // kind 3.
        run.Run(script);
        // Only the last logged line is compared, with an empty log standing for no error.
        QCOMPARE(run.log.isEmpty() ? QString() : run.log.last(), error);
        QCOMPARE(run.editor.Fields().minimum, min);
        QCOMPARE(run.editor.Fields().maximum, max);
        // A failed rule leaves the choice's unsaved mark on; the entry's unsaved mark is on either way.
        QCOMPARE(run.editor.ChoiceUnsaved(), !error.isEmpty());
        QVERIFY(run.editor.EntryUnsaved());
        QCOMPARE(run.shown.Difference(), QString());
    }
};

ZENTRI_TEST(ChoicePairsTest)
#include "ChoicePairsTest.moc"
