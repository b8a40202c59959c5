// The UTF-16 text file: the bytes written for a list of lines, how any bytes are cut into lines,
// and the errors of a path that cannot be written or read.
#include "package/Utf16TextFile.h"

#include "base/Error.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;

namespace {

// Reads the whole file back as raw bytes, so a test can check the exact output, the lone two-byte
// mark included. The helper returns a value and so cannot use QVERIFY; qFatal stops the whole run
// instead.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read back");
    return file.readAll();
}

} // namespace

class Utf16TextFileTest : public QObject
{
    Q_OBJECT

private slots:
    // Every row also reads back as the lines it was written from.
    void bytes_data()
    {
        QTest::addColumn<QStringList>("lines");
        // The hex strings hold spaces only to group code units for the eye: QByteArray::fromHex
        // skips characters that are not hex digits.
        QTest::addColumn<QByteArray>("hex");
        QTest::newRow("no lines") << QStringList() << QByteArray("FFFE");
        // Every line, the last one included, ends with CR LF. So one empty line gives the mark
        // plus 0D000A00 and differs from no lines at all.
        QTest::newRow("one empty line") << QStringList{QString()} << QByteArray("FFFE 0D000A00");
        QTest::newRow("last line ends too")
            << QStringList{u"AB"_s, u"x"_s} << QByteArray("FFFE 410042000D000A00 78000D000A00");
        // Each UTF-16 unit is written low byte first: U+042F becomes 2F04, and U+1F600 becomes the
        // pair D83D DE00, written 3DD8 00DE.
        QTest::newRow("cyrillic and a surrogate pair")
            << QStringList{u"Я😀"_s} << QByteArray("FFFE 2F04 3DD800DE 0D000A00");
    }
    void bytes()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, hex);
        const QByteArray bytes = Utf16TextBytes(lines);
        // Both sides pass through toHex, so a mismatch prints two readable strings; fromHex has
        // already dropped the grouping spaces.
        QCOMPARE(bytes.toHex(), QByteArray::fromHex(hex).toHex());
        // Reading the written bytes must give back the same list, so the rows need no second table
        // for the reverse.
        QCOMPARE(Utf16TextLines(bytes), lines);
    }

    void lines_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("byte order mark only") << QByteArray("FFFE") << QStringList();
        QTest::newRow("one byte") << QByteArray("41") << QStringList();
        QTest::newRow("with the mark") << QByteArray("FFFE 41000D000A00 42000D000A00") << QStringList{u"A"_s, u"B"_s};
        // Without a mark the bytes are still read low byte first, and a last line with no break
        // still counts.
        QTest::newRow("without the mark") << QByteArray("41000D000A00 4200") << QStringList{u"A"_s, u"B"_s};
        // The dangling 42 cannot make a 16-bit unit and is dropped, not turned into a line of its
        // own.
        QTest::newRow("odd last byte") << QByteArray("FFFE 4100 42") << QStringList{u"A"_s};
        QTest::newRow("odd byte after a break") << QByteArray("41000A00 42") << QStringList{u"A"_s};
        QTest::newRow("lone CR") << QByteArray("41000D004200") << QStringList{u"A"_s, u"B"_s};
        QTest::newRow("lone LF") << QByteArray("41000A004200") << QStringList{u"A"_s, u"B"_s};
        // Only CR followed by LF merges into one break. LF then CR ends "A" and then an empty
        // line.
        QTest::newRow("LF CR is two breaks")
            << QByteArray("41000A000D004200") << QStringList{u"A"_s, QString(), u"B"_s};
        QTest::newRow("CR CR LF is two breaks")
            << QByteArray("41000D000D000A004200") << QStringList{u"A"_s, QString(), u"B"_s};
        // A final break closes the last line without opening another, matching the writer, which
        // ends every line with a break.
        QTest::newRow("break at the end adds no line") << QByteArray("41000D000A00") << QStringList{u"A"_s};
        QTest::newRow("empty line before the end")
            << QByteArray("41000D000A000D000A00") << QStringList{u"A"_s, QString()};
        QTest::newRow("a break alone") << QByteArray("0D000A00") << QStringList{QString()};
        // Everything from the first 0000 unit on is ignored, so C and its break never appear,
        // while B before it is kept as a last line.
        QTest::newRow("NUL ends the text")
            << QByteArray("41000D000A00 4200 0000 43000D000A00") << QStringList{u"A"_s, u"B"_s};
        QTest::newRow("NUL first") << QByteArray("FFFE 0000 4100") << QStringList();
        QTest::newRow("NUL after a break") << QByteArray("41000A00 0000 4200") << QStringList{u"A"_s};
        // Only a leading FFFE is taken as the mark; a second one stays in the text as U+FEFF.
        QTest::newRow("a second mark is text") << QByteArray("FFFE FFFE 4100") << QStringList{u"\uFEFFA"_s};
        // FEFF is no mark here: the bytes are read low byte first as the units FFFE and 4100.
        QTest::newRow("big-endian mark is text") << QByteArray("FEFF 0041") << QStringList{u"\uFFFE\u4100"_s};
        // Unpaired surrogates pass through as they are rather than being replaced.
        QTest::newRow("lone surrogates kept")
            << QByteArray("00D8 4100 00DC") << QStringList{QChar(0xD800) + u"A"_s + QChar(0xDC00)};
    }
    void lines()
    {
        QFETCH(QByteArray, hex);
        QFETCH(QStringList, lines);
        QCOMPARE(Utf16TextLines(QByteArray::fromHex(hex)), lines);
    }

    void decodesNoMoreThanAsked()
    {
        const QByteArray bytes = Utf16TextBytes({u"A"_s, u"B"_s, u"C"_s});
        // The cap counts lines, not bytes: 2 returns the first two of three, and 0 returns none
        // even though the bytes hold text.
        QCOMPARE(Utf16TextLines(bytes, 2), (QStringList{u"A"_s, u"B"_s}));
        QCOMPARE(Utf16TextLines(bytes, 0), QStringList());
    }

    // The old file is replaced whole, even by the shorter two-byte file, and nothing else is left.
    void writeReplacesWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Demo.plg"_s);
        WriteUtf16TextFile(path, {u"a much longer first version"_s, u"with a second line"_s});
        // The empty list writes only the mark. Had the longer first version been overwritten in
        // place, its tail would still follow FFFE.
        WriteUtf16TextFile(path, {});
        QCOMPARE(FileBytes(path), QByteArray::fromHex("FFFE"));
        WriteUtf16TextFile(path, {u"Демо"_s});
        QCOMPARE(ReadUtf16TextFile(path), QStringList{u"Демо"_s});
        // Hidden entries are listed too, so a leftover temporary or backup file beside the target
        // would fail the check.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{u"Demo.plg"_s});
    }

    // A folder in place of the file: neither written over nor read as text.
    void folderAsFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Demo.plg"_s);
        QVERIFY(QDir(dir.path()).mkdir(u"Demo.plg"_s));
        try {
            WriteUtf16TextFile(path, {u"A"_s});
            QFAIL("written");
        } catch (const Error& e) {
            QVERIFY2(e.Message().startsWith(u"Cannot create file \""_s + path + u"\". "_s), qPrintable(e.Message()));
            // The fixed prefix is 20 characters, then the path, then three for the closing quote,
            // period and space. A size above path + 24 therefore means at least two characters of
            // reason follow.
            QVERIFY(e.Message().size() > path.size() + 24);
        }
        // The failed write left the folder as it was.
        QVERIFY(QFileInfo(path).isDir());
        try {
            ReadUtf16TextFile(path);
            QFAIL("read");
        } catch (const Error& e) {
            QVERIFY2(e.Message().startsWith(u"Cannot open file \""_s + path + u"\". "_s), qPrintable(e.Message()));
            // Here the prefix is 18 characters plus the path plus three, so a size above path + 22
            // again demands at least two characters of reason.
            QVERIFY(e.Message().size() > path.size() + 22);
        }
    }
};

ZENTRI_TEST(Utf16TextFileTest)
#include "Utf16TextFileTest.moc"
