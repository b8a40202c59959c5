// Reading repository files back: canonical numbers, every string whatever its first character,
// the UID check, and damaged files that must change nothing.
#include "repository/RepositoryFileReader.h"

#include "base/Error.h"
#include "repository/AnyRepositoryFile.h"
#include "repository/RepositoryFileWriter.h"
#include "support/AnyRepositoryFileBytes.h"
#include "support/LinesMirror.h"
#include "support/RecordingPrompts.h"
#include "support/SampleEntries.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

// Writes the bytes to the fixed name fac12345.cre inside the directory and returns that path, so a
// later write in the same directory replaces the file. Tests pass the base name "fac12345" to
// match it. The path is only usable while the QTemporaryDir lives, because it removes its contents
// when destroyed.
QString WriteFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(u"fac12345.cre"_s);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

// Each slot whose name ends in _data fills a table, and Qt Test runs the slot of the same name
// once per row, with QFETCH taking that row's columns.
class RepositoryFileReaderTest : public QObject
{
    Q_OBJECT

private slots:
    // What goes in comes out, numbers in canonical form: the UID as 0x and eight upper-case
    // digits, everything else in decimal.
    void readsBackWhatWasWritten_data()
    {
        // The first column is the entry that gets encoded. The second is what the reader must hand
        // back, which differs from the first only where a number has a canonical form.
        QTest::addColumn<TweakEntry>("written");
        QTest::addColumn<TweakEntry>("read");

        QTest::newRow("plain") << Tone() << Tone();
        // Traced: the UID "0x1000abcd" must come back upper-cased as "0x1000ABCD", and key "0x1F"
        // becomes "31". "0xFFFFFFFF" comes back as "-1", so the minimum is read as a signed 32-bit
        // value, and " +7" loses its space and sign to become "7".
        TweakEntry typed = Tone();
        typed.iUid = u"0x1000abcd"_s;
        typed.iKey = u"0x1F"_s;
        typed.iMinValue = u"0xFFFFFFFF"_s;
        typed.iMaxValue = u" +7"_s;
        TweakEntry canonical = Tone();
        canonical.iUid = u"0x1000ABCD"_s;
        canonical.iKey = u"31"_s;
        canonical.iMinValue = u"-1"_s;
        canonical.iMaxValue = u"7"_s;
        QTest::newRow("canonical numbers") << typed << canonical;

        // Under 254 the values come back exactly as written, "0x2" included. Under 255 "0x10"
        // becomes "16" and "-3" keeps its empty label. Under 253 "1.50" becomes "1.5" and "-.25"
        // becomes "-0.25".
        QTest::newRow("string choices") << WithChoices(u"254"_s, {{u"Low"_s, u"1"_s}, {u"High"_s, u"0x2"_s}})
                                        << WithChoices(u"254"_s, {{u"Low"_s, u"1"_s}, {u"High"_s, u"0x2"_s}});
        QTest::newRow("integer choices") << WithChoices(u"255"_s, {{u"a"_s, u"0x10"_s}, {QString(), u"-3"_s}})
                                         << WithChoices(u"255"_s, {{u"a"_s, u"16"_s}, {QString(), u"-3"_s}});
        QTest::newRow("real choices") << WithChoices(u"253"_s,
                                                     {{u"a"_s, u"1.50"_s}, {u"b"_s, u"-.25"_s}, {u"c"_s, u"2"_s}})
                                      << WithChoices(u"253"_s,
                                                     {{u"a"_s, u"1.5"_s}, {u"b"_s, u"-0.25"_s}, {u"c"_s, u"2"_s}});

        // First characters whose high or low byte a guessing reader would take for a length.
        const QStringList texts{u"—тире"_s,
                                QString(40, u'Ā'),
                                u"Ёлка"_s,
                                u"😀 outside the BMP"_s,
                                QString(),
                                QString(31, u'\u0400'),
                                QString(32, u'\u0004'),
                                QString(1024, u'—'),
                                u"line\r\nbreak"_s};
        // Each text fills the name, the description, both labels and one value, and the second
        // choice gets an empty value; read must equal written. The row name gives the length and
        // first UTF-16 unit, e.g. "text of 40 starting U+0100", "U+0000" for the empty text, and a
        // high surrogate for the emoji.
        for (const QString& text : texts) {
            TweakEntry e = WithChoices(u"254"_s, {{text, text}, {text, QString()}});
            e.iName = text;
            e.iDescription = text;
            QTest::newRow(qPrintable(u"text of %1 starting U+%2"_s.arg(text.size())
                                         .arg(text.isEmpty() ? 0 : text[0].unicode(), 4, 16, QLatin1Char('0'))))
                << e << e;
        }
    }
    // Uses one table row: the entry under test is written and read back from a real file.
    void readsBackWhatWasWritten()
    {
        QFETCH(TweakEntry, written);
        QFETCH(TweakEntry, read);
        QTemporaryDir dir;
        // The entry is placed between two Tone entries, so a length misread in it would shift into
        // its neighbour and fail the list comparison. The UID 12345 matches the base name, so no
        // prompt is expected.
        const QString path = WriteFile(dir, RepositoryFileBytes(u"12345"_s, {Tone(), written, Tone()}));
        LinesMirror mirror;
        TweakList entries(&mirror);
        RecordingPrompts prompts;
        // A no-op reset leaves the list as it is, and the read appends to it.
        ReadRepositoryFile(
            path, u"fac12345"_s, [] {}, entries, prompts);
        // Besides the list, the mirror must get exactly one line per entry, and the middle line
        // must be the line for the canonical entry.
        QCOMPARE(entries.Entries(), (QList<TweakEntry>{Tone(), read, Tone()}));
        QCOMPARE(mirror.lines.size(), 3);
        QCOMPARE(mirror.lines[1], EntryLine(read));
        QVERIFY(prompts.messages.isEmpty());
    }

    // Reads the same file twice. With a no-op reset the file's entry lands after the one already
    // present. With a reset that clears, the callback fires exactly once. The final mirror
    // comparison shows the clearing reaches the mirror too, leaving only the file's line.
    void resetRunsOnceBeforeAppending()
    {
        QTemporaryDir dir;
        const QString path = WriteFile(dir, RepositoryFileBytes(u"12345"_s, {Tone()}));
        LinesMirror mirror;
        TweakList entries(&mirror);
        entries.Append(WithChoices(u"255"_s, {{u"old"_s, u"1"_s}}));
        RecordingPrompts prompts;

        ReadRepositoryFile(
            path, u"fac12345"_s, [] {}, entries, prompts); // append mode
        QCOMPARE(entries.Count(), 2);
        QCOMPARE(entries.At(1), Tone());

        int resets = 0;
        ReadRepositoryFile(
            path, u"fac12345"_s,
            [&] {
                ++resets;
                entries.Clear();
            },
            entries, prompts);
        QCOMPARE(resets, 1);
        QCOMPARE(entries.Entries(), QList<TweakEntry>{Tone()});
        QCOMPARE(mirror.lines, QStringList{EntryLine(Tone())});
    }

    // A choice whose label the file leaves out has no label: it never takes the label of the
    // previous tweak's choice in its place.
    void missingChoiceLabelStaysEmpty()
    {
        // Two tweaks with one labelled choice each. The search for key 209 starts at offset 75 +
        // 30 * 23 = 765, so the match is the second tweak's label key and not any earlier bytes.
        // Zeroing that key removes the label from what the reader sees, and the second choice must
        // then have an empty label rather than "first".
        QByteArray bytes = RepositoryFileBytes(u"12345"_s, {WithChoices(u"255"_s, {{u"first"_s, u"1"_s}}),
                                                            WithChoices(u"255"_s, {{u"second"_s, u"2"_s}})});
        QByteArray labelKey(4, '\0');
        qToLittleEndian<std::int32_t>(209, labelKey.data());
        const qsizetype at = bytes.indexOf(labelKey, 75 + 30 * 23);
        QVERIFY(at > 0);
        bytes.replace(at, 4, QByteArray(4, '\0')); // key 0, which the reader passes over
        QTemporaryDir dir;
        TweakList entries;
        RecordingPrompts prompts;
        ReadRepositoryFile(
            WriteFile(dir, bytes), u"fac12345"_s, [] {}, entries, prompts);
        QCOMPARE(entries.Count(), 2);
        QCOMPARE(entries.At(0).iChoices, (QList<TweakChoice>{{u"first"_s, u"1"_s}}));
        QCOMPARE(entries.At(1).iChoices, (QList<TweakChoice>{{QString(), u"2"_s}}));
    }

    // The file's UID 12345 differs from the base name fac12346. The reader sends the warning and
    // the file's name form "FAC12345" as two prompt messages, then reads the entry anyway.
    void uidMismatchWarnsAndReads()
    {
        QTemporaryDir dir;
        const QString path = WriteFile(dir, RepositoryFileBytes(u"12345"_s, {Tone()}));
        TweakList entries;
        RecordingPrompts prompts;
        ReadRepositoryFile(
            path, u"fac12346"_s, [] {}, entries, prompts);
        QCOMPARE(prompts.messages, (QStringList{u"Уид кре не сходится с названием файла!"_s, u"FAC12345"_s}));
        QCOMPARE(entries.Count(), 1);
    }

    // Both rows fail before any byte is decoded: "plugin" is no hex number, and the missing-file
    // message gets the path put in for %1.
    void failuresBeforeReadingChangeNothing_data()
    {
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("message");
        QTest::newRow("base name not hex") << u"plugin"_s << true << u"''$plugin'' is not a valid integer value"_s;
        QTest::newRow("missing file") << u"fac12345"_s << false
                                      << u"Cannot open file \"%1\". No such file or directory"_s;
    }
    void failuresBeforeReadingChangeNothing()
    {
        QFETCH(QString, baseName);
        QFETCH(bool, exists);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The same path WriteFile would use, so the missing-file row points at a name that was
        // never written.
        QString path = dir.filePath(u"fac12345.cre"_s);
        if (exists)
            WriteFile(dir, RepositoryFileBytes(u"12345"_s, {Tone()}));
        TweakList entries;
        RecordingPrompts prompts;
        bool reset = false;
        // QFAIL fires only if no Error is thrown. Afterwards the reset must not have run and the
        // list must still be empty.
        try {
            ReadRepositoryFile(
                path, baseName, [&] { reset = true; }, entries, prompts);
            QFAIL("read");
        } catch (const Error& e) {
            QCOMPARE(e.Message(), message.contains(u"%1"_s) ? message.arg(path) : message);
        }
        QVERIFY(!reset);
        QVERIFY(entries.IsEmpty());
    }

    // A damaged file ends with an error naming it; the list and the reset are untouched.
    void damagedFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");

        // The good file holds one tweak with one choice. The offsets follow the same arithmetic as
        // the table: settings = 435, namePrefix = 457 and choiceCount = 575. patched overwrites
        // bytes in a copy without changing the file's length.
        const QByteArray good = RepositoryFileBytes(u"12345"_s, {WithChoices(u"254"_s, {{u"a"_s, u"b"_s}})});
        const qsizetype settings = 75 + 30 * 12;
        const qsizetype namePrefix = settings + 13 + 9;                     // key 100, "Tone"
        const qsizetype choiceCount = settings + 13 + 18 + 22 + 6 * 13 + 9; // key 108
        auto patched = [&](qsizetype at, const QByteArray& hex) {
            QByteArray b = good;
            const QByteArray bytes = QByteArray::fromHex(hex);
            b.replace(at, bytes.size(), bytes);
            return b;
        };
        const QString shortFile = u"он короче, чем обещают его счётчики"_s;
        // Every row that runs out of bytes shares one reason, whether the file is empty, is cut
        // after 29 bytes, or holds a count at offset 29 that the rest cannot satisfy.
        QTest::newRow("empty") << QByteArray() << shortFile;
        QTest::newRow("header only") << good.left(29) << shortFile;
        QTest::newRow("negative count") << patched(29, "FFFFFFFF") << shortFile;
        QTest::newRow("count of two billion") << patched(29, "FFFFFF7F") << shortFile;
        QTest::newRow("cut in the last string") << good.left(good.size() - 6) << shortFile;
        QTest::newRow("string longer than the file") << patched(namePrefix, "853E") << shortFile;
        // One byte changed at settings + 8 gives a type the reader does not know, and the reason
        // names key 1.
        QTest::newRow("unknown type") << patched(settings + 8, "07") << u"неизвестный тип 7 у ключа 1"_s;
        QTest::newRow("odd byte length") << patched(namePrefix, "06") << u"неверная длина строки у ключа 100"_s;
        QTest::newRow("four-byte length form")
            << patched(namePrefix, "03") << u"неизвестная длина строки у ключа 100"_s;
        // Choice counts of 46 and -1 are refused with the count in the message. A count of 0
        // leaves the following choice at key 109 with no tweak to belong to.
        QTest::newRow("choice count 46") << patched(choiceCount, "2E000000") << u"46 вариантов выбора у ключа 108"_s;
        QTest::newRow("negative choice count")
            << patched(choiceCount, "FFFFFFFF") << u"-1 вариантов выбора у ключа 108"_s;
        QTest::newRow("choice count 0, choices follow")
            << patched(choiceCount, "00000000") << u"вариант выбора у ключа 109 не относится ни к одному твику"_s;
        // An entry that promises more choices than the file holds is never dropped silently.
        QTest::newRow("fewer choices than counted, file ends")
            << patched(choiceCount, "02000000") << u"у последнего твика не хватает вариантов выбора"_s;
        // Two tweaks, the first promising two choices while holding one. The count sits at 705 +
        // 140 = 845, so the shortfall is found when the next tweak's keys begin, and the reason
        // names key 208.
        QByteArray twoEntries = RepositoryFileBytes(u"12345"_s, {WithChoices(u"254"_s, {{u"a"_s, u"b"_s}}), Tone()});
        twoEntries.replace(75 + 30 * 21 + 13 + 18 + 22 + 6 * 13 + 9, 4, QByteArray::fromHex("02000000"));
        QTest::newRow("fewer choices than counted, next entry follows")
            << twoEntries << u"у твика перед ключом 208 не хватает вариантов выбора"_s;
        // Nor is an entry whose choice count never comes: its count's key is made the maximum's.
        const auto withoutCount = [](const QList<TweakEntry>& entries, std::int32_t countKey) {
            QByteArray bytes = RepositoryFileBytes(u"12345"_s, entries);
            QByteArray key(4, '\0');
            qToLittleEndian(countKey, key.data());
            const qsizetype settingsStart = 75 + 30 * (1 + 9 * entries.size());
            bytes[bytes.indexOf(key, settingsStart)] = static_cast<char>(countKey % 256 - 1);
            return bytes;
        };
        // The reason depends on what follows the entry that lacks its count: the end of the file,
        // or another tweak starting at key 100.
        QTest::newRow("no choice count, file ends")
            << withoutCount({Tone()}, 108) << u"у последнего твика нет числа вариантов выбора"_s;
        QTest::newRow("no choice count, next entry follows")
            << withoutCount({Tone(), Tone()}, 108) << u"у твика с ключа 100 нет числа вариантов выбора"_s;
    }
    // The list starts with one entry and one mirror line. After the failed read both are unchanged
    // and the reset never ran, so the whole file must decode before the reset or any append
    // happens.
    void damagedFileChangesNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = WriteFile(dir, bytes);
        LinesMirror mirror;
        TweakList entries(&mirror);
        entries.Append(Tone());
        RecordingPrompts prompts;
        bool reset = false;
        try {
            ReadRepositoryFile(
                path, u"fac12345"_s, [&] { reset = true; }, entries, prompts);
            QFAIL("read");
        } catch (const Error& e) {
            // The reason from the table is wrapped in a message that also names the path.
            QCOMPARE(e.Message(), u"Файл репозитория «%1» повреждён: %2."_s.arg(path, reason));
        }
        QVERIFY(!reset);
        QCOMPARE(entries.Entries(), QList<TweakEntry>{Tone()});
        QCOMPARE(mirror.lines.size(), 1);
    }

    // A valid repository file that is no plugin of the editor says so, with what it lacks, rather
    // than what the plugin reader took for damage at the wrong places; a damaged plugin stays
    // damaged, and the phone's own judgement of the file's end holds.
    void filesOfOtherLayouts_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // %1 the path; empty: the entries are read

        // The good file parsed into its general form; each row changes a copy and encodes it
        // again. notAPlugin takes the version, the settings count and what is missing, and layout
        // lists how the file departs from the editor's layout.
        const AnyRepositoryFile plugin = ReadAnyRepositoryFile(RepositoryFileBytes(u"12345"_s, {Tone()}));
        const QString notAPlugin = u"Файл репозитория «%1» — исправный файл репозитория (версия %2, настроек: %3), "
                                   u"но не плагин этого редактора: в нём нет %4."_s;
        const QString layout = u"раскладки, которую пишет редактор (у него %1)"_s;

        AnyRepositoryFile ranged = plugin;
        // Adds one range policy to an otherwise plugin-shaped file of version 1 with 10 settings.
        ranged.rangePolicies.append({0x1000, 0x1FFF, 0, AlwaysPassPolicy(), AlwaysPassPolicy()});
        QTest::newRow("range policy") << AnyRepositoryFileBytes(ranged)
                                      << notAPlugin.arg(u"%1"_s, u"1"_s, u"10"_s,
                                                        layout.arg(u"политики диапазонов: 1"_s));
        AnyRepositoryFile later = plugin;
        later.version = 2;
        // Version 2 with one range metadata entry; both differences are listed.
        later.rangeMeta.append({0x100, 0x1FF, 0, 0x01000000});
        QTest::newRow("version 2 with range metadata")
            << AnyRepositoryFileBytes(later)
            << notAPlugin.arg(u"%1"_s, u"2"_s, u"10"_s, layout.arg(u"версия 2; диапазоны метаданных: 1"_s));
        AnyRepositoryFile protectedFile = plugin;
        // Version 3 with the last single policy dropped leaves 9 policies for 10 settings.
        protectedFile.version = 3;
        protectedFile.keyspaceType = 1;
        protectedFile.singlePolicies.removeLast();
        QTest::newRow("version 3, a key without its policy")
            << AnyRepositoryFileBytes(protectedFile)
            << notAPlugin.arg(u"%1"_s, u"3"_s, u"10"_s, layout.arg(u"версия 3; одиночных политик 9 на 10 настроек"_s));
        AnyRepositoryFile capabilities = plugin;
        // The write policy has 8 bytes but the read policy has 2, which is enough for the message
        // about policy lengths.
        capabilities.defaultWritePolicy = QByteArray::fromHex("03010203040506FF");
        capabilities.defaultReadPolicy = QByteArray::fromHex("0301");
        QTest::newRow("a short policy") << AnyRepositoryFileBytes(capabilities)
                                        << notAPlugin.arg(u"%1"_s, u"1"_s, u"10"_s,
                                                          layout.arg(u"политики не по 8 байт"_s));
        // In the editor's layout but with keys no tweak has: the plugin reader would find nothing.
        const QString noTweak = u"числа твиков (ключа 1), ни одного твика (ключей 100–108, 200–208 и так далее)"_s;
        // The settings are in the editor's layout, but neither key is one the message lists, so
        // the file is valid yet holds no tweak.
        QTest::newRow("keys of another repository")
            << AnyRepositoryFileBytes(EditorLayoutFile(1, {{0x80000001, 0, 5}, {0x80000064, 0, u"x"_s}}))
            << notAPlugin.arg(u"%1"_s, u"1"_s, u"2"_s, noTweak);
        QTest::newRow("no settings") << AnyRepositoryFileBytes(EditorLayoutFile(1, {}))
                                     << notAPlugin.arg(u"%1"_s, u"1"_s, u"0"_s, noTweak);

        // With version 2 and no settings, the message lists both the missing tweak keys and the
        // version.
        AnyRepositoryFile emptyLater = EditorLayoutFile(2, {});
        QTest::newRow("version 2, no settings")
            << AnyRepositoryFileBytes(emptyLater)
            << notAPlugin.arg(u"%1"_s, u"2"_s, u"0"_s, noTweak + u", "_s + layout.arg(u"версия 2"_s));
        // Nor tweak nor fault for the plugin reader, but the phone refuses the file: it is damaged.
        QTest::newRow("keys of another repository, UID checksum wrong")
            << AnyRepositoryFileBytes(EditorLayoutFile(1, {{0x80000001, 0, 5}})).replace(12, 1, "\x86")
            << u"Файл репозитория «%1» повреждён: смещение 12: ожидалось контрольная сумма UID 0xcc776985."_s;

        AnyRepositoryFile first = plugin;
        first.version = 0;
        // Version 0 in the editor's layout still reads, giving one Tone.
        QTest::newRow("version 0, the editor's layout") << AnyRepositoryFileBytes(first) << QString();
        // Dropping the last four bytes leaves no count of deleted settings. Putting a count of 1
        // back in their place promises a setting the file does not hold.
        QTest::newRow("no count of deleted settings")
            << AnyRepositoryFileBytes(plugin).chopped(4)
            << u"Файл репозитория «%1» повреждён: после настроек нет числа удалённых настроек."_s;
        QTest::newRow("deleted settings beyond the end")
            << AnyRepositoryFileBytes(plugin).chopped(4) + QByteArray::fromHex("01000000")
            << u"Файл репозитория «%1» повреждён: он короче, чем обещают его счётчики."_s;
        // A choice key with no tweak makes an editor-layout file damaged rather than foreign.
        QTest::newRow("damaged plugin in the editor's layout")
            << AnyRepositoryFileBytes(EditorLayoutFile(1, {{1, 0, 1}, {109, 0, u"a"_s}}))
            << u"Файл репозитория «%1» повреждён: вариант выбора у ключа 109 не относится ни к одному твику."_s;
    }
    void filesOfOtherLayouts()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = WriteFile(dir, bytes);
        TweakList entries;
        RecordingPrompts prompts;
        // A read that succeeds must belong to a row with an empty message. Otherwise the Error's
        // text must equal the row's message with the path filled in.
        try {
            ReadRepositoryFile(
                path, u"fac12345"_s, [] {}, entries, prompts);
            QVERIFY2(message.isEmpty(), "read");
            QCOMPARE(entries.Entries(), QList<TweakEntry>{Tone()});
        } catch (const Error& e) {
            QCOMPARE(e.Message(), message.arg(path));
        }
    }

    // Every cut of a good file is refused, never half-read.
    void everyTruncationIsRefused()
    {
        // UID "1" with base name "f". Each prefix shorter than the full encoding must throw Error,
        // while the whole buffer decodes to both entries.
        const QByteArray good = RepositoryFileBytes(u"1"_s, {WithChoices(u"253"_s, {{u"a"_s, u"1.5"_s}}), Tone()});
        for (qsizetype size = 0; size < good.size(); ++size) {
            try {
                DecodeRepositoryFile(good.left(size), u"f"_s);
                QFAIL(qPrintable(u"a cut at %1 was read"_s.arg(size)));
            } catch (const Error&) {
            }
        }
        QCOMPARE(DecodeRepositoryFile(good, u"f"_s).entries.size(), 2);
    }
};

ZENTRI_TEST(RepositoryFileReaderTest)
#include "RepositoryFileReaderTest.moc"
