// The entry editor model over the tweak list, without a window: the current entry kept with its
// entry as lines are added, saved, deleted, moved and changed, and loading an entry into the
// fields. Every script also checks that what the model told its view shows what it holds.
#include "EditorScript.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

// Registers TweakEntry with Qt's meta-type system so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(zentri::TweakEntry)

namespace {

// The name the new editor's fields start with. Rows expect it wherever no entry was loaded.
const QString kStartName = u"Твик =)"_s;

// Starts from StoredEntry named N (description "N text", uid 0x10203040, key 5, choice count equal
// to the number of pairs), then overwrites the stored type, kind, minimum and maximum.
TweakEntry Stored(const QString& type, const QString& kind, const QString& min, const QString& max,
                  const QStringList& choices = {})
{
    TweakEntry entry = StoredEntry(u"N"_s, choices);
    entry.iType = type;
    entry.iViewType = kind;
    entry.iMinValue = min;
    entry.iMaxValue = max;
    return entry;
}

} // namespace

class CurrentEntryTest : public QObject
{
    Q_OBJECT

private slots:
    // The current entry is the line the editor works on: selecting loads it, add and save leave
    // it in the fields, a move or a change of the list keeps it with its entry.
    void currentEntry_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("current");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("name"); // the name field afterwards
        QTest::addColumn<QString>("key");  // the key field afterwards
        QTest::addColumn<QStringList>("log");
        const QStringList none;
        QTest::newRow("select loads") << u"append a; append b; select 1"_s << 1 << QStringList{u"a"_s, u"b"_s} << u"b"_s
                                      << u"5"_s << none;
        // Selecting the same line again discards the typed name x and reloads the stored a.
        QTest::newRow("select again loads over edits")
            << u"append a; select 0; name x; select 0"_s << 0 << QStringList{u"a"_s} << u"a"_s << u"5"_s << none;
        QTest::newRow("add makes the new entry current")
            << u"append a; select 0; name n; add"_s << 1 << QStringList{u"a"_s, u"n"_s} << u"n"_s << u"5"_s << none;
        // The entry is added with key 0x10, then the key field counts up to 17 in decimal. The new
        // entry at index 0 is current.
        QTest::newRow("add counts the key up")
            << u"key 0x10; add+"_s << 0 << QStringList{kStartName} << kStartName << u"17"_s << none;
        // The entry is in the list, but the failed count-up leaves no current entry and the key
        // field keeps zz.
        QTest::newRow("add, a key that is no number")
            << u"key zz; add+"_s << -1 << QStringList{kStartName} << kStartName << u"zz"_s
            << QStringList{u"''zz'' is not a valid integer value"_s};
        QTest::newRow("save replaces the current entry") << u"append a; append b; select 0; name x; save"_s << 0
                                                         << QStringList{u"x"_s, u"b"_s} << u"x"_s << u"5"_s << none;
        // With no current entry, save replaces nothing. The fields keep x and the new editor's key
        // 1.
        QTest::newRow("save without a current entry")
            << u"append a; name x; save"_s << -1 << QStringList{u"a"_s} << u"x"_s << u"1"_s << none;
        // An empty name refuses the add and logs "incomplete". The list stays empty and the name
        // field stays empty.
        QTest::newRow("add refused, a field empty")
            << u"name ; add"_s << -1 << QStringList() << QString() << u"1"_s << QStringList{u"incomplete"_s};
        QTest::newRow("save refused, a field empty")
            << u"append a; select 0; descr ; save"_s << 0 << QStringList{u"a"_s} << u"a"_s << u"5"_s
            << QStringList{u"incomplete"_s};
        // Choices switched on with no pair makes the fields incomplete.
        QTest::newRow("add refused, choices used without any")
            << u"choices on; add"_s << -1 << QStringList() << kStartName << u"1"_s << QStringList{u"incomplete"_s};
        // Deleting the current line also empties the name and key fields, and leaves no current
        // entry.
        QTest::newRow("delete clears the fields")
            << u"append a; append b; select 0; delete"_s << -1 << QStringList{u"b"_s} << QString() << QString() << none;
        // With no current entry, delete removes nothing and the start fields stay.
        QTest::newRow("delete without a current entry")
            << u"append a; delete"_s << -1 << QStringList{u"a"_s} << kStartName << u"1"_s << none;
        // Moving up swaps c with b, and the current index follows c from 2 to 1.
        QTest::newRow("up carries the current entry")
            << u"append a; append b; append c; select 2; up"_s << 1 << QStringList{u"a"_s, u"c"_s, u"b"_s} << u"c"_s
            << u"5"_s << none;
        // At index 0 a further up changes neither the order nor the current index.
        QTest::newRow("up to the top and no further")
            << u"append a; append b; append c; select 2; up; up; up"_s << 0 << QStringList{u"c"_s, u"a"_s, u"b"_s}
            << u"c"_s << u"5"_s << none;
        QTest::newRow("down at the end") << u"append a; append b; select 1; down"_s << 1 << QStringList{u"a"_s, u"b"_s}
                                         << u"b"_s << u"5"_s << none;
        // With no current entry, up and down leave the list order unchanged.
        QTest::newRow("move without a current entry")
            << u"append a; append b; up; down"_s << -1 << QStringList{u"a"_s, u"b"_s} << kStartName << u"1"_s << none;
        // Removing a line above the current one lowers the current index, from 2 to 1, so it still
        // points at c.
        QTest::newRow("a line before the current one removed")
            << u"append a; append b; append c; select 2; remove 0"_s << 1 << QStringList{u"b"_s, u"c"_s} << u"c"_s
            << u"5"_s << none;
        // Removing the current line leaves no current entry, but the fields keep the loaded b.
        QTest::newRow("the current line removed")
            << u"append a; append b; select 1; remove 1"_s << -1 << QStringList{u"a"_s} << u"b"_s << u"5"_s << none;
        QTest::newRow("a line appended") << u"append a; select 0; append b"_s << 0 << QStringList{u"a"_s, u"b"_s}
                                         << u"a"_s << u"5"_s << none;
        // Emptying the list leaves no current entry, while the fields keep a.
        QTest::newRow("the list emptied")
            << u"append a; select 0; wipe"_s << -1 << QStringList() << u"a"_s << u"5"_s << none;
    }

    void currentEntry()
    {
        QFETCH(QString, script);
        QFETCH(int, current);
        QFETCH(QStringList, names);
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QStringList, log);
        EditorScript run;
        run.Run(script);
        QCOMPARE(run.log, log);
        QCOMPARE(run.editor.CurrentEntry(), current);
        QCOMPARE(run.Names(), names);
        QCOMPARE(run.editor.Fields().name, name);
        QCOMPARE(run.editor.Fields().key, key);
        QCOMPARE(run.shown.Difference(), QString());
        // The line mirror must hold exactly EntryLine of each stored entry, in list order.
        QCOMPARE(run.LinesDifference(), QString());
        // A current entry is the one in the fields: saving it back changes nothing. (An add that
        // counted the key up left the next entry's key in the fields.)
        if (current >= 0 && log.isEmpty() && !script.endsWith(u"add+"_s)) {
            // The stored entry is copied before the save so it can be compared with what the save
            // writes.
            const TweakEntry before = run.editor.Entries().At(current);
            QCOMPARE(run.editor.SaveEntry(), EntryEdit::Done);
            QCOMPARE(DescribeEntry(run.editor.Entries().At(current)), DescribeEntry(before));
        }
    }

    // Loading puts each stored field where the editor shows it: the kind's parameter in the
    // separator or the file-or-folder choice, the first choice current and typed. A stored
    // number that does not convert ends the load there; the line stays current.
    void load_data()
    {
        QTest::addColumn<TweakEntry>("entry");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<QString>("typed"); // label=value
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("savesBack"); // a save right after the load stores the entry unchanged
        const QString ok;
        // Mixes a CRLF and a lone CR to test how line breaks load.
        TweakEntry crlf = Stored(u"255"_s, u"6"_s, u"0"_s, u"100"_s);
        crlf.iDescription = u"l1\r\nl2\rl3"_s;
        // Stores a choice count of 3 while holding only one pair.
        TweakEntry overpromised = Stored(u"253"_s, u"1"_s, u"-1"_s, u"9"_s, {u"a=1"_s});
        overpromised.iChoiceCount = u"3"_s;
        // Same entry, but with a choice count that is not a number.
        TweakEntry countWord = overpromised;
        countWord.iChoiceCount = u"c"_s;
        // Loading maps the stored type 253 to field type 0 and the stored kind 1 to field kind 0.
        // Both pairs load, and the first one becomes current and typed.
        QTest::newRow("plain with choices")
            << Stored(u"253"_s, u"1"_s, u"-1"_s, u"9"_s, {u"Нет=0"_s, u"Да=1"_s})
            << u"N|N text|0x10203040|5|0|0|-1|9||0|choices"_s << u"Нет=0,Да=1"_s << u"Нет=0"_s << ok << true;
        QTest::newRow("no choices") << Stored(u"253"_s, u"1"_s, u"-1"_s, u"9"_s)
                                    << u"N|N text|0x10203040|5|0|0|-1|9||0|none"_s << QString() << u"=77"_s << ok
                                    << true;
        // The stored minimum 44 loads as the separator ","; the range fields fall back to 0 and
        // 0x7fffffff.
        QTest::newRow("uid list") << Stored(u"254"_s, u"2"_s, u"44"_s, u"0"_s)
                                  << u"N|N text|0x10203040|5|1|1|0|0x7fffffff|,|0|none"_s << QString() << u"=77"_s << ok
                                  << true;
        QTest::newRow("uid list, no separator")
            << Stored(u"254"_s, u"2"_s, u"0"_s, u"0"_s) << u"N|N text|0x10203040|5|1|1|0|0x7fffffff||0|none"_s
            << QString() << u"=77"_s << ok << true;
        // For a path kind, the stored minimum 1 loads as the file-or-folder choice 1.
        QTest::newRow("path to a folder")
            << Stored(u"254"_s, u"3"_s, u"1"_s, u"0"_s) << u"N|N text|0x10203040|5|1|2|0|0x7fffffff||1|none"_s
            << QString() << u"=77"_s << ok << true;
        // Both \r\n and a lone \r load as \n. Saving does not give back the stored text, so
        // savesBack is false.
        QTest::newRow("line breaks") << crlf << u"N|l1\nl2\nl3|0x10203040|5|2|5|0|100||0|none"_s << QString()
                                     << u"=77"_s << ok << false;
        // The stored kind 9 loads as kind -1, and the save does not restore it.
        QTest::newRow("unknown kind") << Stored(u"253"_s, u"9"_s, u"-1"_s, u"9"_s)
                                      << u"N|N text|0x10203040|5|0|-1|-1|9||0|none"_s << QString() << u"=77"_s << ok
                                      << false;
        // The type t fails first, so the load stops there. Type, kind and range keep the preset
        // slider's values, and the typed pair stays typed=77.
        QTest::newRow("type no number") << Stored(u"t"_s, u"1"_s, u"-1"_s, u"9"_s)
                                        << u"N|N text|0x10203040|5|2|5|0|0x7fffffff||0|none"_s << QString()
                                        << u"typed=77"_s << u"''t'' is not a valid integer value"_s << false;
        // The type and kind load, but the separator m fails. The separator field stays empty and
        // the typed pair stays typed=77.
        QTest::newRow("separator no number")
            << Stored(u"254"_s, u"2"_s, u"m"_s, u"0"_s) << u"N|N text|0x10203040|5|1|1|0|0x7fffffff||0|none"_s
            << QString() << u"typed=77"_s << u"''m'' is not a valid integer value"_s << false;
        // The count c fails before any pair loads, so no pairs are shown.
        QTest::newRow("number of choices no number")
            << countWord << u"N|N text|0x10203040|5|0|0|-1|9||0|choices"_s << QString() << u"=77"_s
            << u"''c'' is not a valid integer value"_s << false;
        // The first pair loads, then reading the second of the three counted fails. a=1 is shown,
        // with no pair current.
        QTest::newRow("fewer choices than counted")
            << overpromised << u"N|N text|0x10203040|5|0|0|-1|9||0|choices"_s << u"a=1"_s << u"=77"_s
            << u"List index out of bounds (1)"_s << false;
    }

    void load()
    {
        QFETCH(TweakEntry, entry);
        QFETCH(QString, fields);
        QFETCH(QString, pairs);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(bool, savesBack);
        EditorScript run;
        // The preset gives the fields values that a load stopping early leaves behind, which makes
        // where it stopped visible.
        run.Run(u"kind 5; label typed; value 77"_s); // "Число", no choices
        // Appended straight to the list rather than by a gesture, so the entry is stored exactly
        // as built.
        run.editor.Entries().Append(entry);
        run.Run(u"select 0"_s);
        QCOMPARE(run.log, error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(DescribeFields(run.editor.Fields()), fields);
        QCOMPARE(DescribePairs(run.editor.Choices().Pairs()), pairs);
        // A pair is current only when pairs loaded and the load finished without error.
        QCOMPARE(run.editor.Choices().Current(), pairs.isEmpty() || !error.isEmpty() ? -1 : 0);
        QCOMPARE(run.editor.ChoiceLabel() + u'=' + run.editor.ChoiceValue(), typed);
        // The loaded line stays current even when the load failed part way.
        QCOMPARE(run.editor.CurrentEntry(), 0);
        QCOMPARE(run.shown.Difference(), QString());
        if (savesBack) {
            QCOMPARE(run.editor.SaveEntry(), EntryEdit::Done);
            QCOMPARE(DescribeEntry(run.editor.Entries().At(0)), DescribeEntry(entry));
        }
    }
};

ZENTRI_TEST(CurrentEntryTest)
#include "CurrentEntryTest.moc"
