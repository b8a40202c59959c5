// The binary repository file: the worked example byte for byte, the setting forms, the limits,
// and what is left on disk when a save is refused.
#include "repository/RepositoryFileWriter.h"

#include "base/ByteReader.h"
#include "base/Error.h"
#include "support/RepositoryFileRecords.h"
#include "support/RepositorySettings.h"
#include "support/SampleEntries.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;
using zentri::test::Settings;
using zentri::test::Tone;
using zentri::test::WithChoices;
using zentri::test::WriteRepositoryFile;

namespace {

// Returns the text's UTF-16 code units as raw bytes in the host's byte order, two bytes per code
// unit. Every string setting's value below is compared in this form.
QByteArray Utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

} // namespace

class RepositoryFileWriterTest : public QObject
{
    Q_OBJECT

private slots:
    // Builds the expected file for set UID "12345" with one Tone entry by hand, then checks it
    // twice: once against RepositoryFileBytes in memory and once against what WriteRepositoryFile
    // leaves on disk.
    void workedExample()
    {
        const QByteArray policyTail = "0000000022"
                                      "01FFFFFFFFFFFFFF"
                                      "22"
                                      "01FFFFFFFFFFFFFF";
        QByteArray hex = "37000010"
                         "00000000"
                         "E92B2010"
                         "856977CC"
                         "14000000"
                         "01"
                         "4523C1FA"
                         "166A06E9"
                         "0A000000";
        // Writes one record for each of the ten keys the single entry produces, key 1 and keys 100
        // to 108. Each record holds the key as two hex digits (100 gives "64"), three zero bytes,
        // eight zero bytes, and then policyTail without its first eight hex digits.
        for (int key : {1, 100, 101, 102, 103, 104, 105, 106, 107, 108})
            hex += QByteArray::number(key, 16).rightJustified(2, '0') +
                   "000000"
                   "00000000"
                   "00000000" +
                   policyTail.mid(8);
        // After the records come the full policyTail once more and then sixteen zero bytes.
        hex += policyTail;
        hex += QByteArray(32, '0');
        hex += "0A000000";
        // From here the settings follow in key order. Each has the key's bytes, four zero bytes, a
        // type byte and then the value. The two text settings carry a length prefix before their
        // UTF-16 code units, and the others carry four value bytes.
        hex += "01000000"
               "00000000"
               "00"
               "01000000";
        hex += "64000000"
               "00000000"
               "02"
               "22"
               "54006F006E006500";
        hex += "65000000"
               "00000000"
               "02"
               "32"
               "56006F006C0075006D006500";
        hex += "66000000"
               "00000000"
               "00"
               "01000010";
        hex += "67000000"
               "00000000"
               "00"
               "05000000";
        hex += "68000000"
               "00000000"
               "00"
               "FF000000";
        hex += "69000000"
               "00000000"
               "00"
               "01000000";
        hex += "6A000000"
               "00000000"
               "00"
               "00000000";
        hex += "6B000000"
               "00000000"
               "00"
               "0A000000";
        hex += "6C000000"
               "00000000"
               "00"
               "00000000";
        // Four zero bytes close the file after the last setting.
        hex += "00000000";
        const QByteArray expected = QByteArray::fromHex(hex);
        // Checking the size first tells a slip in the hand-built hex apart from a difference in
        // the writer's output.
        QCOMPARE(expected.size(), 523);
        // The bytes are compared as hex so that a failure shows where they part.
        QCOMPARE(RepositoryFileBytes(u"12345"_s, {Tone()}).toHex(), expected.toHex());

        QTemporaryDir dir;
        const QString path = dir.filePath(RepositoryFileName(u"12345"_s));
        // The file name is built from the set UID alone: "fac", then the UID, then ".cre".
        QVERIFY(path.endsWith(u"/fac12345.cre"_s));
        WriteRepositoryFile(path, u"12345"_s, {Tone()});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The saved file holds exactly the bytes RepositoryFileBytes returns, with nothing added.
        QCOMPARE(file.readAll(), expected);
    }

    // Each row gives a choice type, the setting type its values get, and the expected value bytes
    // of the two choices. Strings keep their text as written, integers take four bytes, and reals
    // take the eight bytes of the double.
    void choiceValues_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("settingType");
        QTest::addColumn<QByteArray>("low");
        QTest::addColumn<QByteArray>("high");
        QTest::newRow("string") << u"254"_s << 2 << Utf16(u"1"_s) << Utf16(u"0x2"_s);
        QTest::newRow("integer") << u"255"_s << 0 << QByteArray::fromHex("01000000") << QByteArray::fromHex("02000000");
        QTest::newRow("real") << u"253"_s << 1 << QByteArray::fromHex("000000000000F03F")
                              << QByteArray::fromHex("0000000000000040");
    }
    void choiceValues()
    {
        QFETCH(QString, type);
        QFETCH(int, settingType);
        QFETCH(QByteArray, low);
        QFETCH(QByteArray, high);
        // Only the string row keeps "0x2" as text. The numeric rows use "2" for the second value.
        const QString highText = type == u"254"_s ? u"0x2"_s : u"2"_s;
        const auto s =
            Settings(RepositoryFileBytes(u"12345"_s, {WithChoices(type, {{u"Low"_s, u"1"_s}, {u"High"_s, highText}})}));
        // There are fourteen settings: the entry count at key 1, nine entry fields at 100 to 108,
        // and two keys for each choice, 109 to 112.
        QCOMPARE(s.size(), 14);
        // Key 108 holds the number of choices, here two.
        QCOMPARE(s[108].value, QByteArray::fromHex("02000000"));
        // Every choice label is a string setting, whatever the entry's type. Only the values at
        // 110 and 112 follow the entry's type.
        QCOMPARE(s[109].type, 2);
        QCOMPARE(s[109].value, Utf16(u"Low"_s));
        QCOMPARE(s[110].type, settingType);
        QCOMPARE(s[110].value, low);
        QCOMPARE(s[111].value, Utf16(u"High"_s));
        QCOMPARE(s[112].type, settingType);
        QCOMPARE(s[112].value, high);
    }

    // Uses two entries, so the second's keys start at 200. Its number fields show which forms of
    // integer text the writer accepts.
    void entriesAndNumbers()
    {
        TweakEntry second = Tone();
        second.iMinValue = u"-100"_s;
        // A leading space and an upper-case "0X" prefix are both accepted, and the value comes out
        // as 31.
        second.iMaxValue = u" 0X1F"_s;
        // A leading "$" also marks hex, so "$1F" gives 31 at key 202.
        second.iUid = u"$1F"_s;
        const auto s = Settings(RepositoryFileBytes(u"1"_s, {WithChoices(u"255"_s, {{u"a"_s, u"7"_s}}), second}));
        // Key 1 counts the entries, two here.
        QCOMPARE(s[1].value, QByteArray::fromHex("02000000"));
        QCOMPARE(s[200].value, Utf16(u"Tone"_s));
        QCOMPARE(s[202].value, QByteArray::fromHex("1F000000"));
        // Negative numbers are stored in two's complement, so -100 becomes 9C FF FF FF.
        QCOMPARE(s[206].value, QByteArray::fromHex("9CFFFFFF"));
        QCOMPARE(s[207].value, QByteArray::fromHex("1F000000"));
        // The first entry has one choice and the second has none, giving 1 + 9 + 2 + 9 = 21
        // settings.
        QCOMPARE(s.size(), 1 + 9 + 2 + 9);
    }

    // Each row pairs a set UID with the four bytes it puts at offset 21 of the file. The UID is
    // converted as hex after "fac" (see the "plugin uid" refusal), so letters such as "ABCDE" are
    // accepted.
    void repositoryUid_data()
    {
        QTest::addColumn<QString>("setUid");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("1") << u"1"_s << QByteArray::fromHex("C1FA0000");
        QTest::newRow("ABCDE") << u"ABCDE"_s << QByteArray::fromHex("DEBCCAFA");
        QTest::newRow("00000") << u"00000"_s << QByteArray::fromHex("0000C0FA");
    }
    void repositoryUid()
    {
        QFETCH(QString, setUid);
        QFETCH(QByteArray, bytes);
        // Offset 21 is where these bytes sit in the worked example, after five four-byte groups
        // and one single byte.
        QCOMPARE(RepositoryFileBytes(setUid, {}).mid(21, 4), bytes);
        // The file name keeps the UID text exactly as given.
        QCOMPARE(RepositoryFileName(setUid), u"fac"_s + setUid + u".cre"_s);
    }

    // The rows show the length prefix growing from one byte at 31 code units to two bytes at 32. A
    // character outside the BMP counts as two UTF-16 code units, so 15 + 2 = 17 units.
    void lengthPrefix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("empty") << QString() << QByteArray::fromHex("02");
        QTest::newRow("4 code units") << u"Tone"_s << QByteArray::fromHex("22");
        // A Cyrillic letter is still one code unit. The prefix follows the UTF-16 length, not the
        // number of UTF-8 bytes.
        QTest::newRow("31 code units") << QString(31, u'я') << QByteArray::fromHex("FA");
        QTest::newRow("32 code units") << QString(32, u'a') << QByteArray::fromHex("0502");
        QTest::newRow("outside the BMP counts two") << QString(15, u'a') + u"😀"_s << QByteArray::fromHex("8A");
        // 1024 code units is the longest text the writer takes, as the "long name" refusal shows.
        QTest::newRow("1024 code units") << QString(1024, u'—') << QByteArray::fromHex("0540");
    }
    void lengthPrefix()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, prefix);
        // The entry's name is the setting of key 100; the description's, key 101, follows it.
        TweakEntry entry = Tone();
        entry.iName = text;
        const QByteArray file = RepositoryFileBytes(u"12345"_s, {entry});
        QCOMPARE(Settings(file).value(100).value, Utf16(text));
        // These nine bytes start the name's record in the worked example, so searching for them
        // finds where key 100's setting begins.
        const QByteArray header = QByteArray::fromHex("640000000000000002");
        const QByteArray settings = file.mid(file.indexOf(header));
        QCOMPARE(settings.left(9), header);
        QCOMPARE(settings.mid(9, prefix.size()).toHex(), prefix.toHex());
        QCOMPARE(settings.mid(9 + prefix.size(), Utf16(text).size()), Utf16(text));
        // Key 101's record follows at once, which pins the prefix's length in bytes to exactly
        // what the row gives.
        QCOMPARE(settings.mid(9 + prefix.size() + Utf16(text).size(), 4), QByteArray::fromHex("65000000"));
    }

    // Every failure is found before the file is created: the error names the first failing text
    // in key order, and an existing file of that name is left as it was.
    void refusedSaveLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("setUid");
        QTest::addColumn<QList<TweakEntry>>("entries");
        QTest::addColumn<QString>("message");

        // Each bad entry fails on one field. The rows pair them so that each shows which failure
        // is reported first.
        TweakEntry badKey = Tone();
        badKey.iKey = u"5 "_s;
        TweakEntry badMax = Tone();
        badMax.iMaxValue = u"1.5"_s;
        // The second choice's "0xZZ" is reported as "$ZZ", because the "0x" prefix is rewritten to
        // "$" before the text is converted.
        TweakEntry badChoice = WithChoices(u"255"_s, {{u"a"_s, u"1"_s}, {u"b"_s, u"0xZZ"_s}});
        // A comma is not taken as a decimal point.
        TweakEntry badReal = WithChoices(u"253"_s, {{u"a"_s, u"1,5"_s}});
        QList<TweakChoice> many;
        // Builds forty-six choices, one more than the limit of 45.
        for (int j = 0; j < 46; ++j)
            many.append({QString::number(j), QString::number(j)});
        TweakEntry longName = Tone();
        longName.iName = QString(1025, u'x');
        // A label over the limit is reported under its entry's name.
        TweakEntry longLabel = WithChoices(u"254"_s, {{QString(1025, u'x'), u"1"_s}});
        longLabel.iName = u"Звук"_s;
        TweakEntry missingChoice = WithChoices(u"255"_s, {{u"a"_s, u"1"_s}});
        // The count says two but only one choice exists, so reaching for the second fails with the
        // list's index error.
        missingChoice.iChoiceCount = u"2"_s;

        // The path is fac1.cre whatever the set UID is, so even a bad UID row checks that the
        // named file is left alone.
        QTest::newRow("plugin uid") << u"12345G"_s << QList<TweakEntry>{Tone()}
                                    << u"''$fac12345G'' is not a valid integer value"_s;
        // The key "5 " fails on its trailing space, although a leading space passes elsewhere.
        QTest::newRow("first entry before second")
            << u"1"_s << QList<TweakEntry>{badKey, badMax} << u"''5 '' is not a valid integer value"_s;
        QTest::newRow("choice before next entry")
            << u"1"_s << QList<TweakEntry>{badChoice, badMax} << u"''$ZZ'' is not a valid integer value"_s;
        QTest::newRow("real choice") << u"1"_s << QList<TweakEntry>{badReal}
                                     << u"''1,5'' is not a valid floating point value"_s;
        // Entries are numbered from 1 in the message, so the second entry is reported as "Твик 2".
        QTest::newRow("46 choices") << u"1"_s << QList<TweakEntry>{Tone(), WithChoices(u"255"_s, many)}
                                    << u"Твик 2 «Tone»: 46 вариантов выбора, а их может быть не больше 45."_s;
        QTest::newRow("long name") << u"1"_s << QList<TweakEntry>{longName}
                                   << u"Твик 1 «"_s + longName.iName +
                                          u"»: текст длиной 1025 знаков, а телефон загружает строки не длиннее 1024."_s;
        QTest::newRow("long label")
            << u"1"_s << QList<TweakEntry>{longLabel}
            << u"Твик 1 «Звук»: текст длиной 1025 знаков, а телефон загружает строки не длиннее 1024."_s;
        QTest::newRow("fewer choices than counted")
            << u"1"_s << QList<TweakEntry>{missingChoice} << u"List index out of bounds (1)"_s;
    }
    void refusedSaveLeavesTheOldFile()
    {
        QFETCH(QString, setUid);
        QFETCH(QList<TweakEntry>, entries);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // A file of that name already exists, holding "old", before the save is tried.
        const QString path = dir.filePath(u"fac1.cre"_s);
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        try {
            WriteRepositoryFile(path, setUid, entries);
            // Reaching this line means the save was accepted, which fails the row.
            QFAIL("written");
        } catch (const Error& e) {
            QCOMPARE(e.Message(), message);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
        // No other file appears in the directory, so a refused save leaves no partial or temporary
        // file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"fac1.cre"_s});
    }

    // Checks that both upper limits together are accepted: 45 choices, each with a 1024-code-unit
    // label.
    void fortyFiveChoicesAndLongestTextFit()
    {
        QList<TweakChoice> choices;
        for (int j = 0; j < 45; ++j)
            choices.append({QString(1024, u'x'), QString::number(j)});
        const auto s = Settings(RepositoryFileBytes(u"1"_s, {WithChoices(u"255"_s, choices)}));
        // 1 + 9 + 2 × 45 = 100 settings.
        QCOMPARE(s.size(), 1 + 9 + 90);
        // The last key is 100 + 8 + 90 = 198.
        QCOMPARE(s.lastKey(), 198);
    }

    // Texts far longer than most make the file outgrow the room first set aside for it, here at
    // every entry; each text still comes out whole and under its own key.
    void longTextsInEveryEntry()
    {
        QList<TweakEntry> entries;
        for (int i = 0; i < 3; ++i) {
            QList<TweakChoice> choices;
            for (int j = 0; j < 45; ++j)
                choices.append({QString(1024, QChar(u'a' + j % 26)), QString(1000 + i, QChar(u'А' + j))});
            entries.append(WithChoices(u"254"_s, choices));
        }
        const auto s = Settings(RepositoryFileBytes(u"1"_s, entries));
        // Each entry has its 9 fields and 90 choice settings.
        QCOMPARE(s.size(), 1 + 3 * (9 + 90));
        for (int i = 0; i < 3; ++i) {
            const int m = 100 * (i + 1);
            QCOMPARE(s[m].value, Utf16(entries[i].iName));
            for (int j = 0; j < 45; ++j) {
                // Choice j's label is at m + 9 + 2j and its value comes right after. For j = 44 in
                // the first entry these are keys 197 and 198.
                QCOMPARE(s[m + 9 + 2 * j].value, Utf16(entries[i].iChoices[j].iDescription));
                QCOMPARE(s[m + 10 + 2 * j].value, Utf16(entries[i].iChoices[j].iValue));
            }
        }
    }

    void cannotCreate()
    {
        QTemporaryDir dir;
        // The parent directory "missing" does not exist, so the file cannot be opened.
        const QString path = dir.filePath(u"missing/fac1.cre"_s);
        try {
            WriteRepositoryFile(path, u"1"_s, {Tone()});
            QFAIL("written");
        } catch (const Error& e) {
            QVERIFY2(e.Message().startsWith(u"Cannot create file \""_s + path + u"\". "_s), qPrintable(e.Message()));
            // The fixed text around the path is 23 characters, so this requires at least two
            // characters of reason after it.
            QVERIFY(e.Message().size() > path.size() + 24); // the system's reason follows
        }
        // A failed create leaves nothing at the path.
        QVERIFY(!QFile::exists(path));
    }
};

ZENTRI_TEST(RepositoryFileWriterTest)
#include "RepositoryFileWriterTest.moc"
