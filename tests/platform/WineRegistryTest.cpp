// The Wine registry file reader: value forms and escapes, the key tree in Wine's order, and
// files that are damaged, huge or no registry at all.
#include "platform/WineRegistry.h"

#include "support/TestRegistry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace zentri;

namespace {

// The reader wants this first line: "another header" below shows that a file starting otherwise
// gives an empty registry; #arch=win32 comes before any key, so Is64Bit stays false.
const QByteArray Header = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win32\n\n";

// The text is taken by value because QBuffer reads through a pointer to it; the registry returned
// is used after the buffer is gone. No subtrees means the whole file is kept.
WineRegistry FromText(QByteArray text, const QStringList& subtrees = {})
{
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    return WineRegistry::Read(buffer, subtrees);
}

// UTF-16 with the low byte first and a two-byte zero terminator, the form in which string values
// come back; "A" gives 41 00 00 00.
QByteArray Utf16WithNul(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes += static_cast<char>(c.unicode() & 0xFF) + QByteArray(1, static_cast<char>(c.unicode() >> 8));
    return bytes + QByteArray(2, '\0');
}

} // namespace

// Reads registry text from memory or from files and checks values, the key tree, subtree filtering
// and the bounds on damaged or oversized input.
class WineRegistryTest : public QObject
{
    Q_OBJECT

private slots:
    // Type codes: plain text gives 1, dword 4 and untyped hex 3, while str(n) and hex(n) keep
    // their n.
    void values_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<uint>("type");
        QTest::addColumn<QByteArray>("data");

        // Each doubled backslash in the file becomes a single one in the value, and a terminator
        // is added.
        QTest::newRow("text") << QByteArray("\"a\"=\"C:\\\\Sdk\\\\\"") << u"a"_s << true << 1u
                              << Utf16WithNul(u"C:\\Sdk\\"_s);
        // \x takes up to four hex digits, a backslash before digits up to three octal ones (101 is
        // 65, "A"), \e gives ESC and \[ \] give brackets.
        QTest::newRow("escapes") << QByteArray("\"a\"=\"q\\\"\\\\\\[\\]\\n\\t\\x0431\\101\\e\"") << u"a"_s << true << 1u
                                 << Utf16WithNul(u"q\"\\[]\n\t\u0431A\x1b"_s);
        // Four digits, 00e9, are taken; the following "f" stays a plain letter.
        QTest::newRow("hex escape ends after four digits")
            << QByteArray("\"a\"=\"\\x00e9f\"") << u"a"_s << true << 1u << Utf16WithNul(u"\u00e9f"_s);
        // Octal 101 is taken, and the "2" after it stays a plain digit.
        QTest::newRow("octal escape ends after three digits")
            << QByteArray("\"a\"=\"\\1012\"") << u"a"_s << true << 1u << Utf16WithNul(u"A2"_s);
        // Names take the same escapes as data.
        QTest::newRow("escaped name") << QByteArray("\"x\\\"y\\\\z\"=\"v\"") << u"x\"y\\z"_s << true << 1u
                                      << Utf16WithNul(u"v"_s);
        // The default value @ is found under an empty name.
        QTest::newRow("default value") << QByteArray("@=\"d\"") << QString() << true << 1u << Utf16WithNul(u"d"_s);
        QTest::newRow("expandable taken as stored") << QByteArray("\"a\"=str(2):\"%ProgramFiles%\\\\Sdk\"") << u"a"_s
                                                    << true << 2u << Utf16WithNul(u"%ProgramFiles%\\Sdk"_s);
        // Escaped NULs are kept inside the data, and the terminator comes after them.
        QTest::newRow("multi-string with NULs")
            << QByteArray("\"a\"=str(7):\"a\\0b\\0\"") << u"a"_s << true << 7u << Utf16WithNul(u"a\0b\0"_s);
        // Eight hex digits become four bytes, low byte first: 0003a8c0 gives c0 a8 03 00.
        QTest::newRow("dword") << QByteArray("\"a\"=dword:0003a8c0") << u"a"_s << true << 4u
                               << QByteArray::fromHex("c0a80300");
        QTest::newRow("binary") << QByteArray("\"a\"=hex:01,02,ff") << u"a"_s << true << 3u
                                << QByteArray::fromHex("0102ff");
        // A typed hex list keeps its bytes exactly, with no terminator added.
        QTest::newRow("typed hex") << QByteArray("\"a\"=hex(2):43,00,00,00") << u"a"_s << true << 2u
                                   << QByteArray::fromHex("43000000");
        // An empty list still makes a value, with empty data.
        QTest::newRow("empty hex") << QByteArray("\"a\"=hex:") << u"a"_s << true << 3u << QByteArray();
        // A backslash at a line end continues the list on the next line, whose leading spaces are
        // skipped.
        QTest::newRow("continued hex") << QByteArray("\"a\"=hex(7):41,00,\\\n  42,00,\\\n  00,00") << u"a"_s << true
                                       << 7u << QByteArray::fromHex("410042000000");
        // A CR before each line end, and one at the very end, is ignored.
        QTest::newRow("CR LF line ends") << QByteArray("\"a\"=hex:01,\\\r\n  02\r") << u"a"_s << true << 3u
                                         << QByteArray::fromHex("0102");

        // Each damaged line must leave no value and no name behind.
        const auto damaged = [](const char* row, const char* line) {
            QTest::newRow(row) << QByteArray(line) << u"a"_s << false << 0u << QByteArray();
        };
        damaged("unterminated text", "\"a\"=\"abc");
        damaged("unterminated name", "\"a=1");
        damaged("escape at the end", "\"a\"=\"abc\\");
        damaged("no equals sign", "\"a\" \"b\"");
        damaged("unknown data", "\"a\"=foo:1");
        damaged("dword not hex", "\"a\"=dword:xyz");
        // More than eight digits do not fit a dword.
        damaged("dword too long", "\"a\"=dword:123456789");
        // A hex byte has at most two digits.
        damaged("hex byte too long", "\"a\"=hex:123");
        damaged("hex not hex", "\"a\"=hex:0g");
        damaged("hex type unclosed", "\"a\"=hex(2:41");
        damaged("string type without colon", "\"a\"=str(2)\"x\"");
    }
    // Each row's line goes under one key named Key, after the time stamp lines that the reader
    // passes over.
    void values()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, name);
        QFETCH(bool, found);
        QFETCH(uint, type);
        QFETCH(QByteArray, data);

        const WineRegistry registry = FromText(Header + "[Key] 1716978900\n#time=1dab1c2d3e4f5a6\n" + line + "\n");
        const std::optional<RegistryValue> value = registry.Value(u"Key"_s, name);
        QCOMPARE(value.has_value(), found);
        // A damaged line must not leave a name without a value.
        QCOMPARE(registry.ValueNames(u"Key"_s).size(), found ? 1 : 0);
        if (found) {
            QCOMPARE(value->type, type);
            QCOMPARE(value->data.toHex(), data.toHex());
        }
    }

    void keyTree()
    {
        // The value before any key belongs nowhere, "\]" keeps a bracket inside a key name with
        // the time stamp after the closing one, and the #arch line comes after a key.
        const WineRegistry registry = FromText(Header + "\"orphan\"=\"before any key\"\n"
                                                        "[Software\\\\Beta] 1716978900\n"
                                                        "#time=1dab1c2d3e4f5a6\n"
                                                        "\"zeta\"=\"1\"\n"
                                                        "\"Alpha\"=\"2\"\n"
                                                        "@=\"3\"\n"
                                                        "\"{b}\"=\"4\"\n"
                                                        "[software\\\\beta\\\\Leaf]\n"
                                                        "[Software\\\\alpha\\\\Deep\\\\Deeper]\n"
                                                        "\"v\"=\"x\"\n"
                                                        "[SOFTWARE\\\\BETA]\n"
                                                        "\"ALPHA\"=\"replaced\"\n"
                                                        "[Software\\\\Broken\n"
                                                        "\"lost\"=\"1\"\n"
                                                        "[Software\\\\Gamma\\] x] 1\n"
                                                        "#arch=win64\n"
                                                        "\"binary\"=hex:01,\\\n"
                                                        "[Software\\\\Delta]\n");
        QVERIFY(!registry.Is64Bit()); // "#arch=" only counts before the first key
        // The value before the first key was dropped, so the root has none.
        QCOMPARE(registry.ValueNames(QString()), QStringList());
        // Differently spelled Software lines make one top-level key, named as first seen.
        QCOMPARE(registry.SubkeyNames(QString()), QStringList{u"Software"_s});
        // Lookup ignores case, names sort case-insensitively, and Broken is absent; alpha keeps
        // the spelling of its first appearance.
        QCOMPARE(registry.SubkeyNames(u"SOFTWARE"_s), (QStringList{u"alpha"_s, u"Beta"_s, u"Delta"_s, u"Gamma] x"_s}));
        // A trailing separator in the lookup path is tolerated.
        QCOMPARE(registry.SubkeyNames(u"software\\BETA\\"_s), QStringList{u"Leaf"_s});

        // Sections of one key merge; the default value leads, names sort case-insensitively and
        // keep their first spelling.
        QCOMPARE(registry.ValueNames(u"Software\\Beta"_s), (QStringList{QString(), u"Alpha"_s, u"zeta"_s, u"{b}"_s}));
        // The later section's ALPHA replaces the data but not the name's first spelling.
        QCOMPARE(registry.Value(u"Software\\Beta"_s, u"alpha"_s)->data, Utf16WithNul(u"replaced"_s));

        // A key that only has subkeys exists without a section of its own.
        QVERIFY(registry.HasKey(u"Software\\Alpha\\Deep"_s));
        // The lookup finds Deep under alpha although it asks for Alpha.
        QCOMPARE(registry.ValueNames(u"Software\\Alpha\\Deep"_s), QStringList());
        QVERIFY(!registry.HasKey(u"Software\\Alpha\\Deep\\Missing"_s));

        // A damaged key line loses its values instead of lending them to the key before it, and
        // a hex list cut short does not swallow the key line after it.
        QVERIFY(!registry.HasKey(u"Software\\Broken"_s));
        // The values after the broken key line do not join the BETA section before it.
        QVERIFY(!registry.Value(u"Software\\Beta"_s, u"lost"_s));
        // The hex list cut short by the Delta line is dropped, leaving Gamma with no values.
        QCOMPARE(registry.ValueNames(u"Software\\Gamma] x"_s), QStringList());
        QVERIFY(registry.HasKey(u"Software\\Delta"_s));
    }

    // A read of subtrees keeps a key exactly when the whole read finds it at or below one of
    // them, however its path is spelled, and passes over the values of every other key.
    void subtrees_data()
    {
        QTest::addColumn<QByteArray>("keyLine");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("kept");
        // Each row's key line precedes a continued hex value, so skipping that value also means
        // passing over its continuation line.
        QTest::newRow("below") << QByteArray("[Software\\\\Nokia\\\\S60] 1") << u"Software\\Nokia\\S60"_s << true;
        QTest::newRow("the subtree itself, in capitals")
            << QByteArray("[SOFTWARE\\\\NOKIA] 1") << u"Software\\Nokia"_s << true;
        // Leading, trailing and doubled separators add no empty names.
        QTest::newRow("empty names between")
            << QByteArray("[\\\\Software\\\\\\\\Nokia\\\\X\\\\]") << u"Software\\Nokia\\X"_s << true;
        // An escaped letter still matches, as the path column shows.
        QTest::newRow("escaped letter") << QByteArray("[\\x53oftware\\\\Nokia\\\\X]") << u"Software\\Nokia\\X"_s
                                        << true;
        QTest::newRow("escaped separator")
            << QByteArray("[Software\\x5cNokia\\\\X]") << u"Software\\Nokia\\X"_s << true;
        // The letter folds into the subtree's name when compared.
        QTest::newRow("letter that folds into ASCII")
            << QByteArray("[\xc5\xbfoftware\\\\Nokia\\\\X]") << u"Software\\Nokia\\X"_s << true;
        // A line indented by a non-breaking space is still a key line.
        QTest::newRow("indented by a non-breaking space")
            << QByteArray("\xc2\xa0[Software\\\\Nokia\\\\X]") << u"Software\\Nokia\\X"_s << true;
        // Only whole names match: Nokia2 is not below Nokia.
        QTest::newRow("longer name") << QByteArray("[Software\\\\Nokia2\\\\X]") << u"Software\\Nokia2\\X"_s << false;
        // A key above the subtree is not kept.
        QTest::newRow("above") << QByteArray("[Software]") << u"Software"_s << false;
        QTest::newRow("elsewhere") << QByteArray("[Software\\\\Classes\\\\Nokia]") << u"Software\\Classes\\Nokia"_s
                                   << false;
        // Escapes do not make a key outside the subtree match.
        QTest::newRow("escaped name elsewhere") << QByteArray("[System\\\\\\x4eokia]") << u"System\\Nokia"_s << false;
    }
    // The whole read proves the row's key and value parse, so a missing value in the filtered read
    // comes from the filter alone.
    void subtrees()
    {
        QFETCH(QByteArray, keyLine);
        QFETCH(QString, path);
        QFETCH(bool, kept);
        const QByteArray text = Header + "[Software\\\\Nokia\\\\First]\n" + keyLine + "\n\"v\"=hex:01,\\\n  02\n";
        QVERIFY(FromText(text).Value(path, u"v"_s)); // the whole read finds the key and its value

        // The subtree is spelled with capitals and a trailing separator, yet it matches the keys
        // as written.
        const WineRegistry registry = FromText(text, {u"SOFTWARE\\Nokia\\"_s});
        const std::optional<RegistryValue> value = registry.Value(path, u"v"_s);
        QCOMPARE(value.has_value(), kept);
        if (kept)
            QCOMPARE(value->data, QByteArray("\x01\x02"));
        // First lies within the subtree and stays, whatever the later key is.
        QVERIFY(registry.SubkeyNames(u"Software\\Nokia"_s).contains(u"First"_s));
    }

    void damagedBytesCostOnlyTheirLines()
    {
        // The 17 MiB string makes one oversized line that is dropped without losing the lines
        // after it.
        QByteArray text = Header + "[Software\\\\A]\n\"big\"=\"";
        text += QByteArray(17 * 1024 * 1024, 'x');
        text += "\"\n\"small\"=\"1\"\n";
        // The length is given because the bytes start with a NUL that would end a plain C string;
        // 18 counts every byte.
        text += QByteArray("\0\xff\xfe[\\\"=\x01\n\"\xc3\x28\"=\"2\"\n", 18);
        text += "[Software\\\\B]\n\"v\"=\"1\"\n";
        const WineRegistry registry = FromText(text);
        // big is gone; small and the name with a malformed UTF-8 sequence, shown with a
        // replacement character, are kept, and key B is untouched.
        QCOMPARE(registry.ValueNames(u"Software\\A"_s), (QStringList{u"small"_s, u"\ufffd("_s}));
        QCOMPARE(registry.ValueNames(u"Software\\B"_s), QStringList{u"v"_s});
    }

    void nothingToRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing file") << u"missing"_s;
        QTest::newRow("folder") << u"folder"_s;
        QTest::newRow("FIFO") << u"fifo"_s;
        QTest::newRow("empty file") << u"empty"_s;
        QTest::newRow("another header") << u"header"_s;
        QTest::newRow("endless first line") << u"endless"_s;
    }
    // Each kind gives an empty, 32-bit registry without throwing; with no writer on the FIFO, a
    // blocking open of it would hang the test.
    void nothingToRead()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"system.reg"_s);
        const QByteArray keys = "[Software\\\\Nokia]\n\"a\"=\"1\"\n";
        QFile file(path);
        if (kind == u"folder"_s)
            QVERIFY(QDir().mkdir(path));
        else if (kind == u"fifo"_s)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind != u"missing"_s)
            QVERIFY(file.open(QIODevice::WriteOnly));
        // REGEDIT4 is not Wine's header, and an 8 MiB first line holds no header either, so the
        // keys after them are not read.
        if (kind == u"header"_s)
            file.write("REGEDIT4\n" + keys);
        else if (kind == u"endless"_s)
            file.write(QByteArray(8 * 1024 * 1024, 'W') + "\n" + keys);
        file.close();

        const WineRegistry registry = WineRegistry::ReadFile(path);
        QCOMPARE(registry.SubkeyNames(QString()), QStringList());
        QVERIFY(!registry.Is64Bit());
    }

    // A file beyond the bound is skipped without being read (a sparse file costs no disk); one
    // at the bound is still read.
    void sizeBound_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("read");
        // 32 MiB is the bound; the header and key at the start are read even with zero bytes
        // filling the rest.
        QTest::newRow("at the bound") << qint64(32 * 1024 * 1024) << true;
        QTest::newRow("one byte over") << qint64(32 * 1024 * 1024 + 1) << false;
    }
    void sizeBound()
    {
        QFETCH(qint64, size);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"system.reg"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(Header + "[Software\\\\Nokia]\n\"a\"=\"1\"\n") > 0);
        // resize() pads the file with zero bytes after the written text.
        QVERIFY(file.resize(size));
        file.close();

        const WineRegistry registry = WineRegistry::ReadFile(path);
        QCOMPARE(registry.Value(u"Software\\Nokia"_s, u"a"_s).has_value(), read);
    }
};

ZENTRI_TEST(WineRegistryTest)
#include "WineRegistryTest.moc"
