// The repository's text source: its lines, the escapes of string texts, and a check that a
// small reader of the text form finds the same settings as the binary file holds.
#include "repository/RepositorySource.h"

#include "base/Error.h"
#include "repository/RepositoryFileWriter.h"
#include "support/GeneratedPlugins.h"
#include "support/QuotedValueReader.h"
#include "support/RepositorySettings.h"
#include "support/SampleEntries.h"
#include "support/TestRegistry.h"

#include <QRegularExpression>
#include <QTest>
#include <cstring>

using namespace Qt::StringLiterals;
using namespace zentri;
using zentri::test::Settings;

namespace {

// Every setting line ends with this text: the meta value 0 and both capabilities set to
// alwayspass. The parser's pattern expects it as well.
const QString kAccess = u" 0 cap_rd=alwayspass cap_wr=alwayspass"_s;

// Returns an entry of type 255 with no choices. Its nine texts appear, in order, as the values of
// keys 100 to 108 in oneStartingEntry.
TweakEntry Starting()
{
    return {u"Твик =)"_s,    u"Твикнутое описание =)"_s,
            u"0x12345678"_s, u"1"_s,
            u"255"_s,        u"1"_s,
            u"0"_s,          u"0x7fffffff"_s,
            u"0"_s,          {}};
}

// Builds on Starting, so choice entries share its other fields and differ only in type and
// choices.
TweakEntry WithChoices(const QString& type, const QList<TweakChoice>& choices)
{
    return test::WithChoices(Starting(), type, choices);
}

// Wraps RenderRepositorySource, which fills a list the caller passes in, as a function that
// returns the lines.
QStringList Render(const QList<TweakEntry>& entries)
{
    QStringList lines;
    RenderRepositorySource(entries, lines);
    return lines;
}

// A reader of the text form written here from its grammar: "key type value meta capabilities",
// strings in double quotes read by the phone's rule. Yields the value bytes the binary file
// would hold for each setting.
QMap<qint32, test::Setting> ParseSource(const QStringList& lines)
{
    QMap<qint32, test::Setting> settings;
    // Lines before [Main] are header lines and are skipped. Only the setting lines after it are
    // read.
    qsizetype i = lines.indexOf(u"[Main]"_s);
    if (i < 0)
        qFatal("no [Main] section");
    // A value is either a double-quoted string, where a backslash takes the next character with
    // it, or a run of non-space characters. The line must end with the access text.
    static const QRegularExpression line(
        u"^(\\d+) (int|real|string) (\"(?:[^\"\\\\]|\\\\.)*\"|\\S+) 0 cap_rd=alwayspass cap_wr=alwayspass$"_s);
    for (++i; i < lines.size(); ++i) {
        // Empty lines close each entry and carry no setting.
        if (lines[i].isEmpty())
            continue;
        const auto match = line.match(lines[i]);
        if (!match.hasMatch())
            qFatal("unreadable line: %s", qPrintable(lines[i]));
        const qint32 key = match.captured(1).toInt();
        const QString type = match.captured(2);
        const QString value = match.captured(3);
        QByteArray bytes;
        if (type == u"string"_s) {
            qsizetype end = 0;
            const std::optional<QString> text = test::ReadQuotedValue(value, end);
            // The quoted token must be read to its last character. A string left open, or one with
            // text after its closing quote, stops the test.
            if (!text || end != value.size())
                qFatal("unreadable string: %s", qPrintable(value));
            // Stores the string's UTF-16 code units in host order with setting type 2, the same
            // form the writer test uses for string values.
            bytes = QByteArray(reinterpret_cast<const char*>(text->utf16()), text->size() * 2);
            settings.insert(key, {2, bytes});
        } else if (type == u"real"_s) {
            // Reals are stored as the eight bytes of the double, with setting type 1.
            const double d = value.toDouble();
            bytes.resize(8);
            std::memcpy(bytes.data(), &d, 8);
            settings.insert(key, {1, bytes});
        } else {
            bool ok = false;
            // "0x" marks hex. Anything else is read as decimal, and a sign is allowed.
            const qint64 v = value.startsWith(u"0x"_s) ? value.mid(2).toLongLong(&ok, 16) : value.toLongLong(&ok);
            // Keeping only the low 32 bits lets both "0xFFFFFFFF" and "-2147483648" become four
            // bytes, as the binary file stores them.
            const auto u = static_cast<quint32>(v);
            bytes = QByteArray(reinterpret_cast<const char*>(&u), 4);
            settings.insert(key, {0, bytes});
        }
    }
    return settings;
}

} // namespace

class RepositorySourceTest : public QObject
{
    Q_OBJECT

private slots:
    void oneStartingEntry()
    {
        // The expected lines are the header, then key 1 with the entry count and an empty line,
        // then the entry's lines at 100 to 108 and an empty line closing the entry.
        const QStringList expected{u"cenrep"_s,
                                   u"version 1"_s,
                                   u"[owner]"_s,
                                   u"0xe9066a16"_s,
                                   u"[defaultmeta]"_s,
                                   u" 0"_s,
                                   u"[platsec]"_s,
                                   u" "_s,
                                   u"[Main]"_s,
                                   u"1 int 1"_s + kAccess,
                                   QString(),
                                   u"100 string \"Твик =)\""_s + kAccess,
                                   u"101 string \"Твикнутое описание =)\""_s + kAccess,
                                   u"102 int 0x12345678"_s + kAccess,
                                   u"103 int 1"_s + kAccess,
                                   u"104 int 255"_s + kAccess,
                                   u"105 int 1"_s + kAccess,
                                   u"106 int 0"_s + kAccess,
                                   u"107 int 0x7fffffff"_s + kAccess,
                                   u"108 int 0"_s + kAccess,
                                   QString()};
        QCOMPARE(Render({Starting()}), expected);
        // With no entries nothing is rendered, not even the header.
        QCOMPARE(Render({}), QStringList());
    }

    void choiceAndFieldLines_data()
    {
        QTest::addColumn<TweakEntry>("entry");
        QTest::addColumn<QStringList>("tail"); // the lines before the entry's closing empty line
        QTest::newRow("string choice") << WithChoices(u"254"_s, {{u"A"_s, u"B"_s}})
                                       << QStringList{u"109 string \"A\""_s + kAccess, u"110 string \"B\""_s + kAccess};
        QTest::newRow("integer choice") << WithChoices(u"255"_s, {{u"A"_s, u"7"_s}})
                                        << QStringList{u"109 string \"A\""_s + kAccess, u"110 int 7"_s + kAccess};
        QTest::newRow("real choice") << WithChoices(u"253"_s, {{u"A"_s, u"1.5"_s}})
                                     << QStringList{u"109 string \"A\""_s + kAccess, u"110 real 1.5"_s + kAccess};
        // Backslash, double quote, CR and LF are written as backslash escapes inside the quotes.
        QTest::newRow("escapes") << WithChoices(u"254"_s, {{u"C:\\new \"x\""_s, u"a\r\nb"_s}})
                                 << QStringList{u"109 string \"C:\\\\new \\\"x\\\"\""_s + kAccess,
                                                u"110 string \"a\\r\\nb\""_s + kAccess};
        // A tab is written as it is, with no escape.
        QTest::newRow("tab") << WithChoices(u"254"_s, {{u"a\tb"_s, u"\t"_s}})
                             << QStringList{u"109 string \"a\tb\""_s + kAccess, u"110 string \"\t\""_s + kAccess};
        TweakEntry zeros = WithChoices(u"255"_s, {{u"A"_s, u"7"_s}});
        zeros.iChoiceCount = u"00"_s;
        // The count text is written as given. Neither "00" nor "-1" brings any choice lines, so
        // the entry ends at key 108.
        QTest::newRow("count 00") << zeros << QStringList{u"108 int 00"_s + kAccess};
        zeros.iChoiceCount = u"-1"_s;
        QTest::newRow("negative count") << zeros << QStringList{u"108 int -1"_s + kAccess};
        TweakEntry empty = Starting();
        empty.iMinValue.clear();
        // An empty value leaves two spaces between the type and the meta value.
        QTest::newRow("empty minimum") << empty
                                       << QStringList{u"106 int  0 cap_rd=alwayspass cap_wr=alwayspass"_s,
                                                      u"107 int 0x7fffffff"_s + kAccess, u"108 int 0"_s + kAccess};
    }
    void choiceAndFieldLines()
    {
        QFETCH(TweakEntry, entry);
        QFETCH(QStringList, tail);
        const QStringList lines = Render({entry});
        QCOMPARE(lines.last(), QString());
        // The tail must be exactly the lines just before the closing empty line.
        QCOMPARE(lines.mid(lines.size() - 1 - tail.size(), tail.size()), tail);
    }

    void laterEntriesStartAtTheirHundred()
    {
        // Renders ten copies. Entry n's keys start at 100 × n, so the tenth ends at 1008.
        const QStringList lines = Render(QList<TweakEntry>(10, Starting()));
        QVERIFY(lines.contains(u"200 string \"Твик =)\""_s + kAccess));
        QVERIFY(lines.contains(u"1008 int 0"_s + kAccess));
        // Index 9 is the first line after the nine header lines, and key 1 holds the entry count,
        // 10.
        QCOMPARE(lines[9], u"1 int 10"_s + kAccess);
    }

    void conversionErrorKeepsTheLinesSoFar()
    {
        // The type "25x" cannot be read as an integer, so rendering fails once the choice lines
        // need it.
        TweakEntry bad = WithChoices(u"25x"_s, {{u"A"_s, u"B"_s}});
        QStringList lines;
        try {
            RenderRepositorySource({Starting(), bad}, lines);
            QFAIL("rendered");
        } catch (const Error& e) {
            QCOMPARE(e.Message(), u"''25x'' is not a valid integer value"_s);
        }
        // The nine header lines, the count line and its empty line make 11. The first entry adds
        // 10 with its empty line. The second entry's nine field lines were written before the
        // failure, ending with its count at key 208.
        QCOMPARE(lines.size(), 11 + 10 + 9);
        QCOMPARE(lines.last(), u"208 int 1"_s + kAccess);
    }

    // The companion prints the source as one UTF-8 text: the window's lines, each ended by a line
    // break, a lone surrogate as the window's text would be saved.
    void oneTextHoldsTheLines()
    {
        // No entries give an empty text, matching Render's empty list.
        QCOMPARE(RepositorySourceUtf8({}), QByteArray());
        // Puts lone high and low surrogates in a label, a value and the key, next to escaped
        // characters and a character outside the BMP. The result must match whatever toUtf8 makes
        // of the joined lines.
        TweakEntry lone = WithChoices(u"254"_s, {{u"a\\\"\r\n"_s + QChar(0xDC00), QString(QChar(0xD800)) + u"😀"_s}});
        lone.iKey = QString(QChar(0xD801));
        QCOMPARE(RepositorySourceUtf8({Starting(), lone}), (Render({Starting(), lone}).join(u'\n') + u'\n').toUtf8());
        // A fixed seed keeps the fifty generated plugins the same on every run.
        QRandomGenerator random(20261213);
        for (int round = 0; round < 50; ++round) {
            PluginHeader header;
            QList<TweakEntry> entries;
            test::GeneratePlugin(random, u"plugin"_s, header, entries);
            QCOMPARE(RepositorySourceUtf8(entries), (Render(entries).join(u'\n') + u'\n').toUtf8());
        }
        // Texts shared among entries and choices, as the decoder shares equal values.
        const QString label = u"Вкл \"да\"\r\n"_s;
        // The same QString serves as label and value across choices and entries, alongside null
        // and empty texts.
        const TweakEntry shared =
            WithChoices(u"254"_s, {{label, label}, {label, QString()}, {QString(), label}, {u""_s, label}});
        const QList<TweakEntry> sharing{Starting(), shared, shared, shared};
        QCOMPARE(RepositorySourceUtf8(sharing), (Render(sharing).join(u'\n') + u'\n').toUtf8());
        // A conversion error comes out of the one-text form with the same message as from
        // RenderRepositorySource.
        try {
            (void)RepositorySourceUtf8({Starting(), WithChoices(u"25x"_s, {{u"A"_s, u"B"_s}})});
            QFAIL("rendered");
        } catch (const Error& e) {
            QCOMPARE(e.Message(), u"''25x'' is not a valid integer value"_s);
        }
    }

    // The lines of a list of choices that comes again are the window's lines: the keys of their
    // own entry, the value lines in the form of its type, as many as its count says.
    void repeatedChoicesHoldTheirOwnLines_data()
    {
        QTest::addColumn<QList<TweakEntry>>("entries");
        const QString seven = u"7"_s; // one text as a label, an integer and a string
        const QList<TweakChoice> levels{{seven, seven}, {u"Высокий \"x\""_s, u"2"_s}};
        const TweakEntry ints = WithChoices(u"255"_s, levels);
        // Uses the same entry object three times.
        QTest::newRow("the same list") << QList<TweakEntry>{ints, ints, ints};
        // Uses an equal list that is built separately.
        QTest::newRow("an equal list of its own")
            << QList<TweakEntry>{ints, WithChoices(u"255"_s, {{u"7"_s, u"7"_s}, {u"Высокий \"x\""_s, u"2"_s}})};
        // The same choices under string, real and integer types must give value lines in each
        // entry's own form.
        QTest::newRow("as strings, then reals")
            << QList<TweakEntry>{ints, WithChoices(u"254"_s, levels), WithChoices(u"253"_s, levels), ints};
        TweakEntry fewer = ints;
        fewer.iChoiceCount = u"1"_s;
        // The count is below the list's size, so only the counted choices should be written.
        QTest::newRow("fewer counted") << QList<TweakEntry>{ints, fewer, ints};
        TweakEntry none = ints;
        none.iChoiceCount = u"0"_s;
        // A count of zero sits between two full entries.
        QTest::newRow("none counted") << QList<TweakEntry>{ints, none, ints};
        // The labels are the same but one value differs.
        QTest::newRow("another value") << QList<TweakEntry>{
            ints, WithChoices(u"255"_s, {levels[0], {levels[1].iDescription, u"3"_s}})};
        QTest::newRow("one choice more") << QList<TweakEntry>{
            ints, WithChoices(u"255"_s, levels + QList<TweakChoice>{{u"x"_s, u"9"_s}})};
        // The same choices appear in the other order, between two copies of the original list.
        QTest::newRow("the list after another")
            << QList<TweakEntry>{ints, WithChoices(u"255"_s, {levels[1], levels[0]}), ints};
        // The ninth entry's keys run from 909 past 999 within its list of 50 choices.
        QList<TweakChoice> fifty;
        for (int j = 0; j < 50; ++j)
            fifty.append({u"Вариант %1"_s.arg(j), QString::number(j)});
        // Eight plain entries put the ninth entry's keys at 900, so its 50 choices take keys 909
        // to 1008.
        QList<TweakEntry> nine(8, Starting());
        nine.append(WithChoices(u"255"_s, fifty));
        QTest::newRow("keys growing a digit within a list") << nine;
        // Keys of one more digit from entry 99 on.
        QTest::newRow("keys growing a digit") << QList<TweakEntry>(101, ints);
    }
    void repeatedChoicesHoldTheirOwnLines()
    {
        QFETCH(QList<TweakEntry>, entries);
        // Each row checks the one-text form against the rendered lines joined with a line break
        // after each.
        QCOMPARE(RepositorySourceUtf8(entries), (Render(entries).join(u'\n') + u'\n').toUtf8());
    }

    // The text and the binary file must describe the same settings: same keys, types and values.
    void sourceAgreesWithTheBinaryFile()
    {
        // Uses strings with a backslash, quotes, an empty label, CR LF and a tab, to check
        // escaping against the binary form.
        TweakEntry strings = WithChoices(
            u"254"_s, {{u"C:\\new"_s, u"\"q\""_s}, {QString(), u"line\r\nbreak"_s}, {u"tab\there"_s, u"\t"_s}});
        strings.iName = u"back\\slash \"quoted\""_s;
        // Uses reals in both plain and exponent form, plus a negative minimum.
        TweakEntry reals = WithChoices(u"253"_s, {{u"half"_s, u"0.5"_s}, {u"big"_s, u"-1e+20"_s}});
        reals.iMinValue = u"-100"_s;
        // Uses integers at both ends of 32 bits, "0xFFFFFFFF" and "-2147483648", and a UID with
        // only the top bit set.
        TweakEntry ints = WithChoices(u"255"_s, {{u"all"_s, u"0xFFFFFFFF"_s}, {u"x"_s, u"-2147483648"_s}});
        ints.iUid = u"0x80000000"_s;
        const QList<TweakEntry> entries{Starting(), strings, reals, ints};

        // Reads the text back with the reader above, which shares no code with the writer.
        const auto fromText = ParseSource(Render(entries));
        // Settings decodes the binary file into the same map from key to type and value bytes.
        const auto fromBinary = Settings(RepositoryFileBytes(u"12345"_s, entries));
        // Both sides must hold exactly the same keys.
        QCOMPARE(fromText.keys(), fromBinary.keys());
        for (auto it = fromBinary.cbegin(); it != fromBinary.cend(); ++it) {
            QCOMPARE(fromText[it.key()].type, it->type);
            // Values are compared as hex so a mismatch shows the differing bytes.
            QCOMPARE(fromText[it.key()].value.toHex(), it->value.toHex());
        }
    }
};

ZENTRI_TEST(RepositorySourceTest)
#include "RepositorySourceTest.moc"
