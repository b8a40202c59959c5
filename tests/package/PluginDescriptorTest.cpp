// The plugin descriptor: the worked example byte for byte, the lines written for any header texts,
// how a file fills the header, and which fields a failure leaves set.
#include "package/PluginDescriptor.h"

#include "base/Error.h"
#include "package/Utf16TextFile.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;

namespace {

// Lists the header's fields in the order the "fields" columns use, so one QCOMPARE checks all four
// and shows which ones differ.
QStringList Fields(const PluginHeader& header)
{
    return {header.title, header.description, header.uidDigits, header.packageName};
}

// Each field holds a text that no row writes, so a field a read leaves alone shows up as its "old
// ..." text.
PluginHeader OldHeader()
{
    return {u"old title"_s, u"old description"_s, u"old uid"_s, u"old name"_s};
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    // A failed open stops the run instead of returning empty bytes, which could pass for a file
    // that was written empty.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read back");
    return file.readAll();
}

void PutFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Writing empty bytes writes 0 of 0 and passes, which the "empty file" row relies on. A short
    // write stops the run.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write");
}

} // namespace

class PluginDescriptorTest : public QObject
{
    Q_OBJECT

private slots:
    // Written, read back, and written again from the header it filled: the same 36 bytes.
    void workedExample()
    {
        // FF FE, then AB, x and fac00001, each followed by CR LF.
        const QByteArray expected = QByteArray::fromHex("FFFE 410042000D000A00 78000D000A00") +
                                    QByteArray::fromHex("66006100630030003000300030003100 0D000A00");
        // 2 bytes of mark, then UTF-16 units with CR LF: "AB" is 4 units (8 bytes), "x" is 3 (6
        // bytes) and "fac00001" is 10 (20 bytes), so 2+8+6+20 = 36.
        QCOMPARE(expected.size(), 36);
        QTemporaryDir dir;
        // ReadDescriptor takes the package name from this file's name, so it reads back as "Demo".
        const QString path = dir.filePath(DescriptorFileName(u"Demo"_s));
        WriteDescriptor(path, u"AB"_s, u"x"_s, u"fac00001"_s);
        QCOMPARE(FileBytes(path).toHex(), expected.toHex());

        PluginHeader header;
        const DescriptorTarget target = ReadDescriptor(path, header);
        // The lower-case "fac" is dropped from the third line for uidDigits: "fac00001" becomes
        // "00001". The base name keeps the whole line.
        QCOMPARE(Fields(header), (QStringList{u"AB"_s, u"x"_s, u"00001"_s, u"Demo"_s}));
        QCOMPARE(target.baseName, u"fac00001"_s);
        // The repository file sits beside the descriptor and is named by the base name plus
        // ".cre".
        QCOMPARE(target.repositoryFilePath, dir.path() + u"/fac00001.cre"_s);

        // Putting "fac" back before the digits rebuilds the third line, so writing from the header
        // that was read gives the first bytes again.
        WriteDescriptor(path, header.title, header.description, u"fac"_s + header.uidDigits);
        QCOMPARE(FileBytes(path).toHex(), expected.toHex());
    }

    // A title or description never adds a line: breaks of any kind and NULs are dropped, so the
    // base name stays the third line.
    void writtenLines_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF joins lines")
            << u"T"_s << u"first\r\nsecond\r\n"_s << u"fac1"_s << QStringList{u"T"_s, u"firstsecond"_s, u"fac1"_s};
        QTest::newRow("lone LF") << u"T"_s << u"first\nsecond"_s << u"fac1"_s
                                 << QStringList{u"T"_s, u"firstsecond"_s, u"fac1"_s};
        // CR and LF are dropped one by one, not as pairs: "a\rb\n\rc" gives "abc".
        QTest::newRow("lone CR and LF CR")
            << u"T"_s << u"a\rb\n\rc"_s << u"fac1"_s << QStringList{u"T"_s, u"abc"_s, u"fac1"_s};
        QTest::newRow("break in the title")
            << u"A\r\nB\nC"_s << u"D"_s << u"fac1"_s << QStringList{u"ABC"_s, u"D"_s, u"fac1"_s};
        // The _s literal keeps its embedded NULs, so these texts really hold U+0000 before it is
        // dropped.
        QTest::newRow("NUL") << u"A\0B"_s << u"\0D"_s << u"fac1"_s << QStringList{u"AB"_s, u"D"_s, u"fac1"_s};
        // Empty texts still write their lines, and a base name of just "fac" is written as given.
        QTest::newRow("empty texts") << QString() << QString() << u"fac"_s
                                     << QStringList{QString(), QString(), u"fac"_s};
        // The base name is written as it stands without "fac", and Cyrillic texts go into the
        // UTF-16 file unchanged.
        QTest::newRow("base name without fac")
            << u"Тема"_s << u"Описание"_s << u"0001F"_s << QStringList{u"Тема"_s, u"Описание"_s, u"0001F"_s};
    }
    void writtenLines()
    {
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, baseName);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"p.plg"_s);
        WriteDescriptor(path, title, description, baseName);
        // Utf16TextBytes gives the same layout as the worked example: the mark, then each line
        // followed by CR LF.
        QCOMPARE(FileBytes(path).toHex(), Utf16TextBytes(lines).toHex());
        PluginHeader header;
        QCOMPARE(ReadDescriptor(path, header).baseName, baseName);
        QCOMPARE(header.title, lines[0]);
        QCOMPARE(header.description, lines[1]);
    }

    void read_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("fields"); // title, description, uidDigits, packageName
        QTest::addColumn<QString>("baseName");
        const QByteArray saved = Utf16TextBytes({u"T"_s, u"D"_s, u"fac0001F"_s});
        QTest::newRow("fac dropped from the UID")
            << u"Demo.plg"_s << saved << QStringList{u"T"_s, u"D"_s, u"0001F"_s, u"Demo"_s} << u"fac0001F"_s;
        QTest::newRow("UID alone") << u"Demo.plg"_s << Utf16TextBytes({u"T"_s, u"D"_s, u"0001F"_s})
                                   << QStringList{u"T"_s, u"D"_s, u"0001F"_s, u"Demo"_s} << u"0001F"_s;
        // Only the lower-case prefix is dropped: "FAC1" stays whole in uidDigits.
        QTest::newRow("upper-case FAC kept") << u"Demo.plg"_s << Utf16TextBytes({u"T"_s, u"D"_s, u"FAC1"_s})
                                             << QStringList{u"T"_s, u"D"_s, u"FAC1"_s, u"Demo"_s} << u"FAC1"_s;
        // "fac" alone leaves empty digits, but the base name is still "fac".
        QTest::newRow("fac alone") << u"Demo.plg"_s << Utf16TextBytes({u"T"_s, u"D"_s, u"fac"_s})
                                   << QStringList{u"T"_s, u"D"_s, QString(), u"Demo"_s} << u"fac"_s;
        // With an empty base name, the repository path ends in "/.cre".
        QTest::newRow("empty lines") << u"Demo.plg"_s << Utf16TextBytes({QString(), QString(), QString()})
                                     << QStringList{QString(), QString(), QString(), u"Demo"_s} << QString();
        QTest::newRow("later lines ignored")
            << u"Demo.plg"_s << Utf16TextBytes({u"T"_s, u"D"_s, u"fac1"_s, u"fac2"_s, u"x"_s})
            << QStringList{u"T"_s, u"D"_s, u"1"_s, u"Demo"_s} << u"fac1"_s;
        // With the FF FE mark cut off, the bytes are still read as UTF-16 little-endian.
        QTest::newRow("without the mark")
            << u"Demo.plg"_s << saved.sliced(2) << QStringList{u"T"_s, u"D"_s, u"0001F"_s, u"Demo"_s} << u"fac0001F"_s;
        // T CR, D LF, then "fac1" with no break: a lone CR or a lone LF each ends a line, and the
        // last line needs no break.
        QTest::newRow("lone breaks, none at the end")
            << u"Demo.plg"_s << QByteArray::fromHex("54000D00 44000A00 660061006300 3100")
            << QStringList{u"T"_s, u"D"_s, u"1"_s, u"Demo"_s} << u"fac1"_s;
        QTest::newRow("a.plg") << u"a.plg"_s << saved << QStringList{u"T"_s, u"D"_s, u"0001F"_s, u"a"_s}
                               << u"fac0001F"_s;
        // The package name is the file name without its last ".plg": ".plg" gives an empty name,
        // and "my.tweak.plg" gives "my.tweak".
        QTest::newRow(".plg") << u".plg"_s << saved << QStringList{u"T"_s, u"D"_s, u"0001F"_s, QString()}
                              << u"fac0001F"_s;
        QTest::newRow("dots in the name")
            << u"my.tweak.plg"_s << saved << QStringList{u"T"_s, u"D"_s, u"0001F"_s, u"my.tweak"_s} << u"fac0001F"_s;
    }
    void read()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, fields);
        QFETCH(QString, baseName);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        PutFile(path, bytes);
        // Every row expects all four old texts to be replaced, so any field the read skips would
        // show here.
        PluginHeader header = OldHeader();
        const DescriptorTarget target = ReadDescriptor(path, header);
        QCOMPARE(Fields(header), fields);
        QCOMPARE(target.baseName, baseName);
        QCOMPARE(target.repositoryFilePath, dir.path() + u'/' + baseName + u".cre"_s);
    }

    // The fields before the first missing line are set; the rest keep their old texts.
    void missingLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("fields");
        // The message gives the index of the first missing line: 0 for an empty file, 1 for one
        // line, 2 for two. The package name is set even though the read fails.
        QTest::newRow("empty file") << QByteArray() << u"List index out of bounds (0)"_s
                                    << QStringList{u"old title"_s, u"old description"_s, u"old uid"_s, u"Demo"_s};
        QTest::newRow("byte order mark only")
            << QByteArray("\xFF\xFE") << u"List index out of bounds (0)"_s
            << QStringList{u"old title"_s, u"old description"_s, u"old uid"_s, u"Demo"_s};
        QTest::newRow("one line") << Utf16TextBytes({u"T"_s}) << u"List index out of bounds (1)"_s
                                  << QStringList{u"T"_s, u"old description"_s, u"old uid"_s, u"Demo"_s};
        QTest::newRow("two lines") << Utf16TextBytes({u"T"_s, u"D"_s}) << u"List index out of bounds (2)"_s
                                   << QStringList{u"T"_s, u"D"_s, u"old uid"_s, u"Demo"_s};
        // A line that starts with a NUL counts as missing here: the title is set, and the failure
        // names index 1.
        QTest::newRow("NUL after the first line")
            << Utf16TextBytes({u"T"_s, QString(QChar(0)) + u"D"_s, u"fac1"_s}) << u"List index out of bounds (1)"_s
            << QStringList{u"T"_s, u"old description"_s, u"old uid"_s, u"Demo"_s};
        // UTF-8 bytes pair up into code units that hold no break: one long line.
        QTest::newRow("UTF-8") << QByteArray("AB\r\nCD\r\nfac1\r\n") << u"List index out of bounds (1)"_s
                               << QStringList{u"\u4241\u0A0D\u4443\u0A0D\u6166\u3163\u0A0D"_s, u"old description"_s,
                                              u"old uid"_s, u"Demo"_s};
    }
    void missingLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(QStringList, fields);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Demo.plg"_s);
        PutFile(path, bytes);
        PluginHeader header = OldHeader();
        try {
            ReadDescriptor(path, header);
            // Reached only if ReadDescriptor returns, which this test counts as a failure.
            QFAIL("read");
        } catch (const Error& e) {
            QCOMPARE(e.Message(), message);
        }
        // This is checked after the throw, because it shows which fields were assigned before the
        // failure.
        QCOMPARE(Fields(header), fields);
    }

    // Only the plugin name has changed when the file cannot be opened.
    void cannotOpen()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Gone.plg"_s);
        PluginHeader header = OldHeader();
        try {
            ReadDescriptor(path, header);
            QFAIL("read");
        } catch (const Error& e) {
            // The fixed text is 18 characters before the path and 3 after it, so 21 in all. More
            // than 22 therefore leaves at least two characters of reason.
            QVERIFY2(e.Message().startsWith(u"Cannot open file \""_s + path + u"\". "_s), qPrintable(e.Message()));
            QVERIFY(e.Message().size() > path.size() + 22); // the system's reason follows
        }
        // The package name "Gone" is taken from the path even though the file never existed.
        QCOMPARE(Fields(header), (QStringList{u"old title"_s, u"old description"_s, u"old uid"_s, u"Gone"_s}));
    }

    void cannotCreate()
    {
        QTemporaryDir dir;
        // The "missing" folder is never made, so creating the file must fail.
        const QString path = dir.filePath(u"missing/Demo.plg"_s);
        try {
            WriteDescriptor(path, u"T"_s, u"D"_s, u"fac1"_s);
            QFAIL("written");
        } catch (const Error& e) {
            QVERIFY2(e.Message().startsWith(u"Cannot create file \""_s + path + u"\". "_s), qPrintable(e.Message()));
            // 20 characters before the path and 3 after it make 23, so more than 24 means at least
            // two characters of reason.
            QVERIFY(e.Message().size() > path.size() + 24);
        }
        // Hidden entries are counted too, so neither a temporary file nor the "missing" folder was
        // left behind.
        QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
};

ZENTRI_TEST(PluginDescriptorTest)
#include "PluginDescriptorTest.moc"
