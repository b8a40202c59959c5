// The tweak list operations keep the entries and their mirror lines in step, each entry with its own choices.
#include "model/TweakList.h"

#include "base/Error.h"
#include "support/LinesMirror.h"
#include "support/TestRegistry.h"

#include <QStringList>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;
using zentri::test::LinesMirror;

namespace {

// Builds an entry whose key is key, with choices both as the count text and as that many choice
// pairs. Choice j has description key.j and value j, so entry 3 gets 3.0, 3.1 and 3.2.
TweakEntry Entry(const QString& key, int choices = 0)
{
    TweakEntry e{u"name "_s + key, u"descr "_s + key, u"0x12345678"_s,          key, u"255"_s, u"1"_s,
                 u"0"_s,           u"10"_s,           QString::number(choices), {}};
    for (int j = 0; j < choices; ++j)
        e.iChoices.append({key + u'.' + QString::number(j), QString::number(j)});
    return e;
}

// Returns the keys in list order, which the tests use to compare ordering.
QStringList Keys(const TweakList& list)
{
    QStringList keys;
    for (const TweakEntry& e : list)
        keys.append(e.iKey);
    return keys;
}

} // namespace

class TweakListTest : public QObject
{
    Q_OBJECT

    LinesMirror mirror;
    // Created anew in init after the mirror is cleared, and deleted in cleanup. The list is given
    // the mirror, whose lines every test expects to follow it.
    TweakList* list = nullptr;

    // The mirror must hold exactly one line per entry, each equal to EntryLine of the entry at the
    // same index.
    void CheckMirror()
    {
        QCOMPARE(mirror.lines.size(), list->Count());
        for (qsizetype i = 0; i < list->Count(); ++i)
            QCOMPARE(mirror.lines[i], EntryLine(list->At(i)));
    }
    // Appends entries keyed 0 to count-1, where entry i has i choices, so an entry's key alone
    // tells which choices it must hold.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
            list->Append(Entry(QString::number(i), i));
    }

private slots:
    void init()
    {
        mirror.lines.clear();
        list = new TweakList(&mirror);
    }
    void cleanup() { delete list; }

    void entryLine()
    {
        // A line is the key in brackets padded with blanks, then the name, two blanks, and the
        // description in double quotes. An empty description gives empty quotes.
        const TweakEntry e{u"Твик =)"_s, u"Твикнутое описание =)"_s, {}, u"1"_s, {}, {}, {}, {}, {}, {}};
        QCOMPARE(EntryLine(e), u"[ 1 ] Твик =)  \"Твикнутое описание =)\""_s);
        const TweakEntry empty{u"n"_s, QString(), {}, u"7"_s, {}, {}, {}, {}, {}, {}};
        QCOMPARE(EntryLine(empty), u"[ 7 ] n  \"\""_s);
    }

    void appendAndReplace()
    {
        Fill(3);
        CheckMirror();
        // Replace puts the whole new entry in place, choices included, leaving the other entries
        // where they were.
        list->Replace(1, Entry(u"x"_s, 2));
        QCOMPARE(Keys(*list), (QStringList{u"0"_s, u"x"_s, u"2"_s}));
        QCOMPARE(list->At(1).iChoices.size(), 2);
        list->Replace(2, Entry(u"y"_s, 0));
        QVERIFY(list->At(2).iChoices.isEmpty()); // the old choices are gone, not kept
        CheckMirror();
    }

    void deleteKeepsOrderAndChoices_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("first of five") << 5 << 0 << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
        QTest::newRow("middle of five") << 5 << 2 << QStringList{u"0"_s, u"1"_s, u"3"_s, u"4"_s};
        QTest::newRow("last of five") << 5 << 4 << QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s};
        QTest::newRow("only entry") << 1 << 0 << QStringList{};
    }
    void deleteKeepsOrderAndChoices()
    {
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(QStringList, keys);
        Fill(count);
        list->Delete(index);
        QCOMPARE(Keys(*list), keys);
        // Rebuilding each entry from its key recovers the choices Fill gave it, so a choice list
        // left on the wrong entry would fail here.
        for (const TweakEntry& e : *list) // each keeps its own choices
            QCOMPARE(e.iChoices, Entry(e.iKey, e.iKey.toInt()).iChoices);
        CheckMirror();
    }

    void swapKeepsEachEntrysChoices()
    {
        Fill(3);
        // Keys 0, 1, 2 become 0, 2, 1 after the first swap and 2, 0, 1 after the second.
        list->Swap(1, 2);
        list->Swap(1, 0);
        QCOMPARE(Keys(*list), (QStringList{u"2"_s, u"0"_s, u"1"_s}));
        QCOMPARE(list->At(0).iChoices.size(), 2);
        // Editing a choice of the entry now at 0 and replacing it must leave entry 1 with its own
        // "1.0", so swapped entries do not share choice lists.
        TweakEntry changed = list->At(0);
        changed.iChoices[0].iDescription = u"changed"_s;
        list->Replace(0, changed);
        QCOMPARE(list->At(2).iChoices[0].iDescription, u"1.0"_s);
        CheckMirror();
    }

    void clearEmptiesBoth()
    {
        Fill(4);
        list->Clear();
        QVERIFY(list->IsEmpty());
        CheckMirror();
    }

    void badIndexChangesNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("message");
        QTest::newRow("replace past end") << u"replace 3"_s << u"List index out of bounds (3)"_s;
        QTest::newRow("delete negative") << u"delete -1"_s << u"List index out of bounds (-1)"_s;
        // With one index, swap takes the neighbour after it, so swap 2 on three entries fails
        // naming index 3, one past the end.
        QTest::newRow("swap past end") << u"swap 2"_s << u"List index out of bounds (3)"_s;
        // Indexes that are not neighbours are refused, and the message names the second one.
        QTest::newRow("swap not a neighbour") << u"swap 0 2"_s << u"List index out of bounds (2)"_s;
        QTest::newRow("read past end") << u"at 3"_s << u"List index out of bounds (3)"_s;
    }
    void badIndexChangesNothing()
    {
        QFETCH(QString, operation);
        QFETCH(QString, message);
        Fill(3);
        const QStringList words = operation.split(u' ');
        // The second word is the index, and toInt reads "-1" as a negative index.
        const int i = words[1].toInt();
        try {
            if (words[0] == u"replace"_s)
                list->Replace(i, Entry(u"x"_s));
            else if (words[0] == u"delete"_s)
                list->Delete(i);
            else if (words[0] == u"swap"_s)
                list->Swap(i, words.size() > 2 ? words[2].toInt() : i + 1);
            else
                list->At(i);
            // Reached only when the operation returned instead of throwing Error.
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.Message(), message);
        }
        // After the refusal, the order and the mirror lines must be exactly as Fill left them.
        QCOMPARE(Keys(*list), (QStringList{u"0"_s, u"1"_s, u"2"_s}));
        CheckMirror();
    }
};

ZENTRI_TEST(TweakListTest)
#include "TweakListTest.moc"
