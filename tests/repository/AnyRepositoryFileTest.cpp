// Reading repository files of every version and printing them as text sources: whole files,
// the forms of values and policies, the editor's own files, damaged files and the dump of a path.
#include "repository/AnyRepositoryFile.h"

#include "base/ByteWriter.h"
#include "base/Error.h"
#include "base/Utf16Le.h"
#include "repository/RepositoryFileLayout.h"
#include "repository/RepositoryFileWriter.h"
#include "repository/RepositoryText.h"
#include "support/AnyRepositoryFileBytes.h"
#include "support/RepositoryFileRecords.h"
#include "support/SampleEntries.h"
#include "support/TestRegistry.h"
#include "support/TextLines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <limits>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

namespace rf = repository_file;

// The 8-bit descriptor and the file's bytes, written as the phone's writer lays them out.
QByteArray Descriptor(QByteArrayView bytes)
{
    // Returns the length header followed by the bytes. printsValueForms puts type byte 2 in front
    // of it to build a string setting value, so every text and binary form goes through the same
    // header the file uses.
    return test::AnyFileDescriptor(bytes);
}

// Builds one policy package of the given type. The defaults are no capabilities and an all-ones
// SID field, which an always-pass package needs to be accepted; printsPolicies shows this by
// breaking each field in turn.
QByteArray Policy(std::uint8_t type, QList<std::uint8_t> caps = {}, std::uint32_t id = 0xFFFFFFFF)
{
    return test::PolicyPackage(type, std::move(caps), id);
}

// Type 1 prints as alwayspass and type 0 as alwaysfail. Both are built once and shared by every
// model below, so a change to Policy shifts all the expected lines together.
const QByteArray kPass = Policy(1);
const QByteArray kFail = Policy(0);

// Encodes text as little-endian UTF-16 bytes, the form a string value has when it prints as
// "string" rather than "string8".
QByteArray Utf16Le(const QString& text)
{
    return Utf16LeBytes(text);
}

// Serializes a model into file bytes through the test support writer. The tests read these bytes
// back with ReadAnyRepositoryFile and expect the same model, so writer and reader are checked
// against each other.
QByteArray Bytes(const AnyRepositoryFile& f)
{
    return test::AnyRepositoryFileBytes(f);
}

// Version 0: capabilities and a SID, UTF-16 text, 8-bit text, no deleted settings.
AnyRepositoryFile Version0()
{
    // The owner is set, so the text gains an [owner] section; Version2 leaves it unset and its
    // text has none.
    AnyRepositoryFile f = EmptyRepositoryFile(0);
    f.owner = 0x101F8766;
    // Key 1 reads with capabilities 15 and 16 and writes with SID 0x10203040 plus capability 13;
    // key 2 reads alwaysfail. The text puts a SID before the capabilities, as in
    // "sid_wr=0x10203040 cap_wr=NetworkServices".
    f.singlePolicies = {{1, 0, 0, Policy(3, {15, 16}), Policy(4, {13}, 0x10203040)},
                        {2, 0, 0, kFail, Policy(4, {}, 0x10203040)}};
    // Only the default write policy is set; the default read left by EmptyRepositoryFile prints in
    // [platsec] as cap_rd=alwayspass.
    f.defaultWritePolicy = Policy(2, {5});
    // One setting of each kind. The negative int is plain. The UTF-16 string holds a quote and a
    // backslash, which the text escapes. The raw 8-bit bytes print as string8. Only the string
    // carries metadata 0x01000000.
    f.settings = {{1, 0, -5}, {2, 0x01000000, u"Привет \"мир\"\\"_s}, {3, 0, QByteArray("string8")}};
    return f;
}

// Version 2: ranges of policies and metadata (one with both a high key and a mask), a vendor policy, a real and binary
// value, the default policy's high key and mask, a time stamp and deleted settings.
AnyRepositoryFile Version2()
{
    AnyRepositoryFile f = EmptyRepositoryFile(2);
    // This single policy carries high key 1 and mask 1. Its setting's metadata equals
    // [defaultMeta], yet the text notes that the phone would derive 0x02000000 from the range
    // 0x100..0x1FF.
    f.singlePolicies = {{0x100, 1, 1, Policy(2, {4, 5}), Policy(2, {5})}};
    // The first range writes with a VID policy, which has no text form and becomes alwaysfail with
    // a note. The second range has high key 0 and mask 0xF000, so it prints in the "mask =" form.
    f.rangePolicies = {{0x100, 0x1FF, 0, Policy(2, {4}), Policy(5, {5}, 0x70000001)},
                       {0x1000, 0, 0xF000, kPass, kFail}};
    f.defaultReadPolicy = kFail;
    f.defaultPolicyHighKey = 1;
    f.defaultPolicyKeyMask = 1;
    f.defaultMeta = 0x01000000;
    // The third range has both a high key and a mask, which one text line cannot hold. It is
    // therefore written twice, once as a range and once with its mask, and a note says so.
    f.rangeMeta = {
        {0x100, 0x1FF, 0, 0x02000000}, {0x1000, 0, 0xF000, 0x03000000}, {0x2000, 0x20FF, 0xFF00, 0x04000000}};
    // The time stamp prints in decimal under [timestamp], so 0x1234567890 appears as 78187493520.
    f.timeStamp = 0x1234567890;
    // The values are a real, binary bytes that print as hex, and an empty QString that prints as
    // string "".
    f.settings = {{0x100, 0x01000000, 1.5}, {0x101, 0, QByteArray::fromHex("000102ff80")}, {0x1001, 0, QString()}};
    // Deleted settings have no text form and appear only in a comment line at the top of the text.
    f.deletedSettings = {0x200, 0x201};
    return f;
}

// Version 3: the keyspace type, a line break in a string, a policy package the phone cannot use.
AnyRepositoryFile Version3()
{
    AnyRepositoryFile f = EmptyRepositoryFile(3);
    // Keyspace type 1 makes the text carry a "protected" line before [owner].
    f.keyspaceType = 1;
    f.owner = 0xE9066A16;
    // Key 5's write package is only two bytes, so it is noted as invalid and printed as
    // cap_wr=alwaysfail. Key 9 has a policy but only a deleted setting, so its policy is noted as
    // having no setting.
    f.singlePolicies = {{5, 0, 0, kPass, QByteArray::fromHex("0300")}, {9, 0, 0, kPass, kPass}};
    // Capabilities 0 to 3 and 17 to 19 print by name in [platsec], in the order they are stored.
    f.defaultWritePolicy = Policy(3, {0, 1, 2, 3, 17, 18, 19});
    // The string's CR and LF print as \r and \n escapes while the tab stays raw. The UTF-8
    // QByteArray prints as string8 with its accented letter intact.
    f.settings = {{5, 0, 2147483647}, {6, 0, u"line\r\nЁ\t"_s}, {7, 0, u"Zürich"_s.toUtf8()}};
    f.deletedSettings = {9};
    return f;
}

// One int setting with key 0x10 whose single policy reads with the package given.
AnyRepositoryFile WithReadPolicy(const QByteArray& package)
{
    // Version 1 lines carry metadata and both policies, so printsPolicies can compare one whole
    // line and vary only its cap_rd part.
    AnyRepositoryFile f = EmptyRepositoryFile(1);
    f.singlePolicies = {{0x10, 0, 0, package, kPass}};
    f.settings = {{0x10, 0, 1}};
    return f;
}

// The lines after "[Main]", and the comment lines after the first (which names the repository).
QStringList MainLines(const QString& text)
{
    const QStringList lines = TextLines(text);
    // If "[Main]" is missing, indexOf gives -1 and mid(0) returns every line. A comparison then
    // fails on the header lines instead of passing on an empty list.
    return lines.mid(lines.indexOf(u"[Main]"_s) + 1);
}

QString Message(QByteArrayView bytes)
{
    // Returns the error's message, or "(read)" when the bytes decode. A row that expects a failure
    // then shows that the file was accepted instead of throwing.
    try {
        ReadAnyRepositoryFile(bytes);
    } catch (const Error& e) {
        return e.Message();
    }
    return u"(read)"_s;
}

QByteArray Patched(QByteArray bytes, qsizetype at, const char* hex, qsizetype replaced = -1)
{
    // With a negative count, as many bytes are overwritten as the patch holds, so the size stays
    // the same. With a given count, that many bytes are replaced, so a one-byte header can become
    // a longer one and shift everything after it. Example: Patched(file, 199, "0d40", 1) turns the
    // one-byte string header at 199 into two bytes and grows the file by one.
    const QByteArray patch = QByteArray::fromHex(hex);
    bytes.replace(at, replaced < 0 ? patch.size() : replaced, patch);
    return bytes;
}

} // namespace

// Every test has a _data function that adds one row per case. Its body fetches the row and
// compares the decoded model, the printed text, the notes or the error message.
class AnyRepositoryFileTest : public QObject
{
    Q_OBJECT

private slots:
    // Whole files of every version, printed exactly; each also reads back as the model it was
    // built from, and bytes after the last field change nothing.
    void printsWholeFiles_data()
    {
        // Each row holds the file bytes, the model they must decode to and the exact text that
        // model must print.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<AnyRepositoryFile>("model");
        QTest::addColumn<QString>("text");

        // One entry with a single choice whose value holds a backslash. It becomes 12 settings:
        // key 1, the nine keys 100 to 108, and the choice's name and value at 109 and 110.
        const QByteArray editor = RepositoryFileBytes(u"12345"_s, {WithChoices(u"254"_s, {{u"Low"_s, u"a\\b"_s}})});
        AnyRepositoryFile editorModel = EmptyRepositoryFile(1);
        editorModel.repositoryUid = 0xFAC12345;
        editorModel.owner = rf::kOwnerUid;
        // These are the values the editor stores for that entry, in key order. The model also
        // needs one always-pass single policy per setting, which the loop adds, because the
        // expected text shows one on every line.
        const QList<Setting> editorSettings{{1, 0, 1},           {100, 0, u"Tone"_s}, {101, 0, u"Volume"_s},
                                            {102, 0, 268435457}, {103, 0, 5},         {104, 0, 254},
                                            {105, 0, 1},         {106, 0, 0},         {107, 0, 10},
                                            {108, 0, 1},         {109, 0, u"Low"_s},  {110, 0, u"a\\b"_s}};
        for (const Setting& s : editorSettings)
            editorModel.singlePolicies.append({s.iKey, 0, 0, kPass, kPass});
        editorModel.settings = editorSettings;
        // Every line of the editor's file ends with the same metadata and policies, so the
        // expected text appends this tail through arg.
        const QString access = u" 0x00000000 cap_rd=alwayspass cap_wr=alwayspass"_s;
        const QString editorText = u"cenrep\nversion 1\n# Репозиторий 0xfac12345, формат версии 1\n"
                                   "[owner]\n0xe9066a16\n[defaultMeta]\n0x00000000\n[platsec]\n"
                                   "cap_rd=alwayspass cap_wr=alwayspass\n[Main]\n"_s +
                                   u"0x00000001 int 1%1\n0x00000064 string \"Tone\"%1\n"
                                   "0x00000065 string \"Volume\"%1\n0x00000066 int 268435457%1\n"
                                   "0x00000067 int 5%1\n0x00000068 int 254%1\n0x00000069 int 1%1\n"
                                   "0x0000006a int 0%1\n0x0000006b int 10%1\n0x0000006c int 1%1\n"
                                   "0x0000006d string \"Low\"%1\n0x0000006e string \"a\\\\b\"%1\n"_s.arg(access);
        QTest::newRow("version 1, the editor's") << editor << editorModel << editorText;
        // Bytes after the last field are ignored: the same model and the same text come back.
        QTest::newRow("version 1, trailing bytes") << editor + "junk" << editorModel << editorText;

        QTest::newRow("version 0")
            << Bytes(Version0()) << Version0()
            << u"cenrep\nversion 1\n# Репозиторий 0x101f8766, формат версии 0\n[owner]\n0x101f8766\n"
               "[defaultMeta]\n0x00000000\n[platsec]\ncap_rd=alwayspass cap_wr=WriteDeviceData\n[Main]\n"
               "0x00000001 int -5 0x00000000 cap_rd=ReadUserData,WriteUserData sid_wr=0x10203040 "
               "cap_wr=NetworkServices\n"
               "0x00000002 string \"Привет \\\"мир\\\"\\\\\" 0x01000000 cap_rd=alwaysfail sid_wr=0x10203040\n"
               "0x00000003 string8 \"string8\" 0x00000000\n"_s;

        // The comment lines at the top of the version 2 text cover each place where the text
        // cannot carry the model exactly: the deleted keys, the range written on two lines, the
        // VID policy, and metadata the phone would derive differently.
        QTest::newRow("version 2")
            << Bytes(Version2()) << Version2()
            << u"cenrep\nversion 1\n# Репозиторий 0x101f8766, формат версии 2\n"
               "# Удалённые настройки: 0x00000200 0x00000201\n"
               "# диапазон 0x00002000..0x000020ff с маской 0x0000ff00 метаданных записан двумя строками\n"
               "# диапазон 0x00000100..0x000001ff, запись: политика VID 0x70000001 и WriteDeviceData не имеет "
               "записи в тексте, вместо неё alwaysfail\n"
               "# 0x00000100: метаданные 0x01000000 не заданы для настройки, но из [defaultMeta] телефон вывел бы "
               "0x02000000; записаны на строке, и телефон сочтёт их заданными\n"
               "# 0x00000101: метаданные 0x00000000 не заданы для настройки, но из [defaultMeta] телефон вывел бы "
               "0x02000000; записаны на строке, и телефон сочтёт их заданными\n"
               "# 0x00001001: метаданные 0x00000000 не заданы для настройки, но из [defaultMeta] телефон вывел бы "
               "0x03000000; записаны на строке, и телефон сочтёт их заданными\n"
               "[timestamp]\n78187493520\n"
               "[defaultMeta]\n0x01000000\n0x00000100 0x000001ff 0x02000000\n"
               "0x00001000 mask = 0x0000f000 0x03000000\n0x00002000 0x000020ff 0x04000000\n"
               "0x00002000 mask = 0x0000ff00 0x04000000\n[platsec]\ncap_rd=alwaysfail cap_wr=alwayspass\n"
               "0x00000100 0x000001ff cap_rd=ReadDeviceData cap_wr=alwaysfail\n"
               "0x00001000 mask = 0x0000f000 cap_rd=alwayspass cap_wr=alwaysfail\n[Main]\n"
               "0x00000100 real 1.5 0x01000000 cap_rd=ReadDeviceData,WriteDeviceData cap_wr=WriteDeviceData\n"
               "0x00000101 binary 000102ff80 0x00000000\n0x00001001 string \"\" 0x00000000\n"_s;

        // Version 3's notes cover the policy flags the phone would set differently, the invalid
        // two-byte package and key 9's unused policy. In [Main] the lines for keys 5 to 7 carry no
        // metadata field.
        QTest::newRow("version 3")
            << Bytes(Version3()) << Version3()
            << u"cenrep\nversion 1\n# Репозиторий 0x101f8766, формат версии 3\n"
               "# Удалённые настройки: 0x00000009\n"
               "# политика по умолчанию: признаки заданных политик чтения и записи 0x00000000 и 0x00000000, из "
               "текста телефон поставит 0x00000001 и 0x00000001\n"
               "# ключ 0x00000005: признаки заданных политик чтения и записи 0x00000000 и 0x00000000, из текста "
               "телефон поставит 0x00000000 и 0x00000001\n"
               "# ключ 0x00000005, запись: пакет политики 0300 (2 байт) недействителен, телефон применяет "
               "alwaysfail\n"
               "# Одиночная политика ключа 0x00000009 без настройки: cap_rd=alwayspass cap_wr=alwayspass\n"
               "protected\n[owner]\n0xe9066a16\n[defaultMeta]\n0x00000000\n[platsec]\n"
               "cap_rd=alwayspass cap_wr=TCB,CommDD,PowerMgmt,MultimediaDD,Location,SurroundingsDD,UserEnvironment\n"
               "[Main]\n0x00000005 int 2147483647 cap_wr=alwaysfail\n"
               "0x00000006 string \"line\\r\\nЁ\t\"\n0x00000007 string8 \"Zürich\"\n"_s;

        // The root stream may start later than right after the store header.
        QByteArray later = Bytes(Version0());
        // Four bytes of padding go in where the stream began. The low byte of the stream position
        // at 16 moves from 20 to 24 so that reading starts after them. The model records position
        // 24, and the text gains a header note naming it.
        later.insert(20, "pad!");
        later[16] = 24;
        AnyRepositoryFile laterModel = Version0();
        laterModel.streamPosition = 24;
        // The expected text is RepositoryText of the unchanged model plus one note inserted before
        // [owner], so only that note is checked literally.
        QString laterText = RepositoryText(Version0());
        laterText.insert(laterText.indexOf(u"[owner]"_s),
                         u"# Заголовок файла: UID 0x10000037 0x00000000 0x10202be9, данные со смещения 24\n"_s);
        QTest::newRow("version 0, stream after padding") << later << laterModel << laterText;
    }
    void printsWholeFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(AnyRepositoryFile, model);
        QFETCH(QString, text);
        // Both the decoded model and its text must match. A reader change that still prints the
        // same text, and a printer change on a correct model, are each caught on their own.
        const AnyRepositoryFile read = ReadAnyRepositoryFile(bytes);
        QCOMPARE(read, model);
        QCOMPARE(RepositoryText(read), text);
    }

    // Every file the editor writes decodes to its settings and prints one line for each.
    // A descriptor's length takes one, two or four bytes by its size: a policy package of each
    // size around the bounds comes back as it was written.
    void readsBackEveryDescriptorLength_data()
    {
        QTest::addColumn<int>("size");
        // Sizes 63 and 64, and 8191 and 8192, sit on each side of the bounds where the length
        // header grows. 10000 is the largest policy the reader accepts, as refusesDamagedFiles
        // shows.
        for (const int size : {0, 63, 64, 8191, 8192, 10000})
            QTest::addRow("%d bytes", size) << size;
    }
    void readsBackEveryDescriptorLength()
    {
        QFETCH(int, size);
        AnyRepositoryFile f = EmptyRepositoryFile(1);
        // The read package is filled with a repeated byte to the given size. Equality of the whole
        // model checks that its exact length survived the header.
        f.singlePolicies = {{0x10, 0, 0, QByteArray(size, '\x5A'), kPass}};
        f.settings = {{0x10, 0, 1}};
        // Writing and then reading must give an identical model, policies included.
        QCOMPARE(ReadAnyRepositoryFile(Bytes(f)), f);
    }

    void readsEveryEditorFile_data()
    {
        QTest::addColumn<QList<TweakEntry>>("entries");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("no entries") << QList<TweakEntry>{}
                                    << QStringList{
                                           u"0x00000001 int 0 0x00000000 cap_rd=alwayspass cap_wr=alwayspass"_s};
        QTest::newRow("integer choices")
            << QList<TweakEntry>{Tone(), WithChoices(u"255"_s, {{u"мин"_s, u"-0x10"_s}, {u"max"_s, u"2147483647"_s}})}
            << QStringList{u"0x000000d1 string \"мин\" 0x00000000 cap_rd=alwayspass cap_wr=alwayspass"_s,
                           u"0x000000d2 int -16 0x00000000 cap_rd=alwayspass cap_wr=alwayspass"_s,
                           u"0x000000d4 int 2147483647 0x00000000 cap_rd=alwayspass cap_wr=alwayspass"_s};
        QTest::newRow("real choices")
            << QList<TweakEntry>{WithChoices(u"253"_s, {{u"a"_s, u"-.25"_s}, {u"b"_s, u"1e10"_s}})}
            << QStringList{u"0x0000006e real -0.25 0x00000000 cap_rd=alwayspass cap_wr=alwayspass"_s,
                           u"0x00000070 real 1e+10 0x00000000 cap_rd=alwayspass cap_wr=alwayspass"_s};
        QTest::newRow("string choices")
            << QList<TweakEntry>{WithChoices(u"254"_s, {{u"\"q\""_s, QString(1024, u'Ж')}, {QString(), u"a\r\nb"_s}})}
            << QStringList{u"0x0000006d string \"\\\"q\\\"\" 0x00000000 cap_rd=alwayspass cap_wr=alwayspass"_s,
                           u"0x0000006e string \"%1\" 0x00000000 cap_rd=alwayspass cap_wr=alwayspass"_s.arg(
                               QString(1024, u'Ж')),
                           u"0x0000006f string \"\" 0x00000000 cap_rd=alwayspass cap_wr=alwayspass"_s,
                           u"0x00000070 string \"a\\r\\nb\" 0x00000000 cap_rd=alwayspass cap_wr=alwayspass"_s};
    }
    void readsEveryEditorFile()
    {
        QFETCH(QList<TweakEntry>, entries);
        QFETCH(QStringList, lines);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"fac12345.cre"_s);
        // The file written to disk feeds DumpRepositoryFile and the bytes built in memory feed the
        // reader. The text comparison below ties the two paths together.
        WriteRepositoryFile(path, u"12345"_s, entries);
        const QByteArray bytes = RepositoryFileBytes(u"12345"_s, entries);

        const AnyRepositoryFile file = ReadAnyRepositoryFile(bytes);
        QCOMPARE(file.version, std::uint8_t{1});
        QCOMPARE(file.repositoryUid, 0xFAC12345u);
        // The count is one setting at key 1 plus nine per entry and two per choice. The editor row
        // in printsWholeFiles gives 1 + 9 + 2 = 12.
        qsizetype expectedSettings = 1;
        for (const TweakEntry& e : entries)
            expectedSettings += 9 + 2 * e.iChoices.size();
        QCOMPARE(file.settings.size(), expectedSettings);
        // Each setting has exactly one single policy at the same index, matched by low key.
        QCOMPARE(file.singlePolicies.size(), expectedSettings);
        for (qsizetype i = 0; i < file.settings.size(); ++i)
            QCOMPARE(file.singlePolicies[i].iLowKey, file.settings[i].iKey);
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // The name is the first of an entry's nine settings. For the second entry the index
            // also skips the first entry's two settings per choice. In the editor row, i = 0 gives
            // index 1, key 100 and the name "Tone".
            const Setting& name = file.settings[1 + 9 * i + (i > 0 ? 2 * entries[0].iChoices.size() : 0)];
            QCOMPARE(name.iKey, 100u * static_cast<std::uint32_t>(i + 1));
            QCOMPARE(std::get<QString>(name.iValue), entries[i].iName);
        }

        // DumpRepositoryFile reads the path from disk and must print exactly what RepositoryText
        // prints for the decoded model.
        const QString text = DumpRepositoryFile(path);
        QCOMPARE(text, RepositoryText(file));
        const QStringList main = MainLines(text);
        // Every setting prints one line in [Main], each listed line must be among them, and an
        // editor file gives no notes at all.
        QCOMPARE(main.size(), expectedSettings);
        for (const QString& line : lines)
            QVERIFY2(main.contains(line), qPrintable(line));
        QVERIFY(DumpNotes(text).isEmpty());
    }

    // A string value is printed as "string" when its bytes are UTF-16 text, "string8" when they
    // are 8-bit text, "binary" otherwise; every form is stored back as the same bytes.
    void printsValueForms_data()
    {
        QTest::addColumn<QByteArray>("typeAndValue");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("note");

        // Type byte 2 followed by a length header and the bytes forms a string value. The reader
        // then picks string, string8 or binary from those bytes alone.
        const auto string = [](const QByteArray& bytes) { return QByteArray(1, '\2') + Descriptor(bytes); };
        QTest::newRow("int") << QByteArray::fromHex("00feffffff") << u"int -2"_s << QString();
        QTest::newRow("int max") << QByteArray::fromHex("00ffffff7f") << u"int 2147483647"_s << QString();
        QTest::newRow("real") << QByteArray::fromHex("01000000000000f83f") << u"real 1.5"_s << QString();
        // The smallest subnormal double prints as 5e-324, the shortest digits that read back to
        // the same bits.
        QTest::newRow("real tiny") << QByteArray::fromHex("010100000000000000") << u"real 5e-324"_s << QString();
        // The phone's reading rounds these shortest digits (13.8901939880734) one unit off.
        QTest::newRow("real, shortest digits misread")
            << QByteArray::fromHex("01fdbda381c7c72b40") << u"real 13.890193988073401"_s << QString();
        // The phone reads every zero of the text as +0.
        QTest::newRow("real -0") << QByteArray::fromHex("010000000000000080") << u"real 0"_s
                                 << u"# 0x00000010: вещественное значение -0 записано как 0: телефон читает любой "
                                    "ноль как +0"_s;
        // NaN has no text form, so the setting line is dropped and only the note remains. The body
        // then expects [Main] to be empty.
        QTest::newRow("real nan") << QByteArray::fromHex("01000000000000f87f") << QString()
                                  << u"# 0x00000010: вещественное значение nan (0x7ff80000) не имеет записи в "
                                     "тексте, настройка пропущена"_s;
        QTest::newRow("UTF-16 text") << string(Utf16Le(u"Тон"_s)) << u"string \"Тон\""_s << QString();
        QTest::newRow("UTF-16 outside the BMP") << string(Utf16Le(u"😀"_s)) << u"string \"😀\""_s << QString();
        QTest::newRow("empty") << string({}) << u"string \"\""_s << QString();
        // Two ASCII bytes still print as string8: an even length alone does not make bytes count
        // as UTF-16 text.
        QTest::newRow("ASCII, even length") << string("ab") << u"string8 \"ab\""_s << QString();
        QTest::newRow("ASCII with escapes") << string("a\"\\b\t") << u"string8 \"a\\\"\\\\b\t\""_s << QString();
        QTest::newRow("UTF-8, odd length") << string("\xc3\xa9t\xc3\xa9") << u"string8 \"été\""_s << QString();
        // The phone converts a string8 value into twice its UTF-16 units of bytes: three-byte sequences
        // fit only beside shorter ones.
        QTest::newRow("UTF-8, three-byte sequences only")
            << string(u"日本語"_s.toUtf8()) << u"binary e697a5e69cace8aa9e"_s << QString();
        // A lone euro sign is three bytes but only one UTF-16 unit, that is two bytes. It does not
        // fit, so it prints as binary.
        QTest::newRow("UTF-8, euro sign") << string("\xe2\x82\xac") << u"binary e282ac"_s << QString();
        // "a€€" is seven bytes but three UTF-16 units, that is six bytes, so it is one byte over.
        QTest::newRow("UTF-8, one byte over")
            << string("a\xe2\x82\xac\xe2\x82\xac") << u"binary 61e282ace282ac"_s << QString();
        // "ab€" is five bytes and three units, that is six bytes, so it fits and prints as
        // string8.
        QTest::newRow("UTF-8, three-byte sequence that fits")
            << string("ab\xe2\x82\xac") << u"string8 \"ab€\""_s << QString();
        QTest::newRow("odd length, not UTF-8") << string("\xff\x01\x02") << u"binary ff0102"_s << QString();
        // A lone surrogate, a control character and U+FFFF are not accepted as text, so each
        // prints as hex.
        QTest::newRow("lone surrogate") << string(QByteArray::fromHex("00d8")) << u"binary 00d8"_s << QString();
        QTest::newRow("control character") << string(Utf16Le(u"a\u0001"_s)) << u"binary 61000100"_s << QString();
        QTest::newRow("U+FFFF") << string("\xff\xff") << u"binary ffff"_s << QString();
        // 1025 'x' bytes exceed what the converter takes and print as binary. Replacing each "xx"
        // pair in 2050 x's gives "78" 1025 times, the hex of those bytes.
        QTest::newRow("UTF-8 longer than the converter takes")
            << string(QByteArray(1025, 'x')) << u"binary "_s + QString(2050, u'x').replace(u"xx"_s, u"78"_s)
            << QString();
        // 2048 bytes is the longest string the reader allows, as refusesDamagedFiles shows, and it
        // needs the two-byte header.
        QTest::newRow("2048 bytes, two-byte header")
            << string(Utf16Le(QString(1024, u'Ё'))) << u"string \"%1\""_s.arg(QString(1024, u'Ё')) << QString();
        // The longer header forms are read whatever the length they carry.
        QTest::newRow("two-byte header for 2 bytes")
            << QByteArray::fromHex("0215000004") << u"string \"Ѐ\""_s << QString();
        // The same two bytes under a four-byte header still read, because the reader does not
        // demand the shortest form.
        QTest::newRow("four-byte header for 2 bytes")
            << QByteArray::fromHex("022b0000000004") << u"string \"Ѐ\""_s << QString();
    }
    void printsValueForms()
    {
        QFETCH(QByteArray, typeAndValue);
        QFETCH(QString, line);
        QFETCH(QString, note);
        AnyRepositoryFile model = EmptyRepositoryFile(1);
        // The only setting is an int and there are no deleted settings. The file therefore ends
        // with the type byte and four value bytes, then the four-byte deleted-settings count. That
        // 5-byte span is replaced by the row's type and value, which may be longer or shorter.
        model.settings = {{0x10, 0, 0}};
        QByteArray bytes = Bytes(model);
        bytes.replace(bytes.size() - 4 - 5, 5, typeAndValue);
        const QString text = RepositoryText(ReadAnyRepositoryFile(bytes));
        QCOMPARE(MainLines(text),
                 line.isEmpty() ? QStringList() : QStringList{u"0x00000010 "_s + line + u" 0x00000000"_s});
        QCOMPARE(DumpNotes(text), note.isEmpty() ? QStringList() : QStringList{note});
    }

    // Capabilities by name, SID policies in the text's own form; a vendor policy or a package the
    // phone cannot use is written as always fail, with a note.
    void printsPolicies_data()
    {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("note");

        QTest::newRow("always fail") << kFail << u"cap_rd=alwaysfail"_s << QString();
        QTest::newRow("always pass") << kPass << u"cap_rd=alwayspass"_s << QString();
        // A type-1 package whose capability and SID bytes are not all 0xFF falls back to
        // alwaysfail. Here every such byte is zero.
        QTest::newRow("always pass, zero bytes")
            << QByteArray::fromHex("0100000000000000") << u"cap_rd=alwaysfail"_s
            << u"# ключ 0x00000010, чтение: пакет политики 0100000000000000 недействителен: у alwayspass поля "
               "возможностей и SID не все FF, телефон применяет alwaysfail"_s;
        QTest::newRow("always pass with a capability")
            << Policy(1, {5}) << u"cap_rd=alwaysfail"_s
            << u"# ключ 0x00000010, чтение: пакет политики 0105ffffffffffff недействителен: у alwayspass поля "
               "возможностей и SID не все FF, телефон применяет alwaysfail"_s;
        QTest::newRow("always pass with a SID")
            << Policy(1, {}, 0x12345678) << u"cap_rd=alwaysfail"_s
            << u"# ключ 0x00000010, чтение: пакет политики 01ffffff78563412 недействителен: у alwayspass поля "
               "возможностей и SID не все FF, телефон применяет alwaysfail"_s;
        // Capabilities print by name in their stored order, not sorted: 0, 19, 8 stays TCB,
        // UserEnvironment, ProtServ.
        QTest::newRow("three capabilities")
            << Policy(2, {0, 19, 8}) << u"cap_rd=TCB,UserEnvironment,ProtServ"_s << QString();
        QTest::newRow("seven capabilities") << Policy(3, {9, 10, 11, 12, 13, 14, 15})
                                            << u"cap_rd=DiskAdmin,NetworkControl,AllFiles,SwEvent,NetworkServices,"
                                               "LocalServices,ReadUserData"_s
                                            << QString();
        // A type-2 package is invalid when its SID field is anything but all ones.
        QTest::newRow("three capabilities and a SID field")
            << Policy(2, {5}, 0x12345678) << u"cap_rd=alwaysfail"_s
            << u"# ключ 0x00000010, чтение: пакет политики 0205ffff78563412 недействителен: у трёх возможностей "
               "поле SID не FFFFFFFF, телефон применяет alwaysfail"_s;
        // Type 3 with no capabilities requires nothing, so it prints as alwayspass.
        QTest::newRow("no capabilities") << Policy(3) << u"cap_rd=alwayspass"_s << QString();
        QTest::newRow("SID only") << Policy(4, {}, 0xA0001234) << u"sid_rd=0xa0001234"_s << QString();
        // Type 4 prints its SID before its capabilities.
        QTest::newRow("SID and capabilities")
            << Policy(4, {6, 7}, 1) << u"sid_rd=0x00000001 cap_rd=DRM,TrustedUI"_s << QString();
        QTest::newRow("VID") << Policy(5, {}, 0x70000001) << u"cap_rd=alwaysfail"_s
                             << u"# ключ 0x00000010, чтение: политика VID 0x70000001 не имеет записи в тексте, "
                                "вместо неё alwaysfail"_s;
        // The phone ignores capability numbers it does not know and demands the others.
        QTest::newRow("unknown capability") << Policy(2, {20}) << u"cap_rd=alwayspass"_s
                                            << u"# ключ 0x00000010, чтение: возможности с номерами 20 телефон не "
                                               "знает и не требует"_s;
        // The unknown 25 and 254 are dropped from the line and listed in the note in stored order.
        // The known 5 and 4 keep their order as WriteDeviceData, ReadDeviceData.
        QTest::newRow("unknown capabilities among known")
            << Policy(3, {25, 5, 0xFE, 4}) << u"cap_rd=WriteDeviceData,ReadDeviceData"_s
            << u"# ключ 0x00000010, чтение: возможности с номерами 25, 254 телефон не знает и не требует"_s;
        QTest::newRow("SID and an unknown capability")
            << Policy(4, {25}, 1) << u"sid_rd=0x00000001"_s
            << u"# ключ 0x00000010, чтение: возможности с номерами 25 телефон не знает и не требует"_s;
        // Type 6, an empty package and a 9-byte package are all invalid. The note prints the
        // bytes, or "-" for none, and adds the length only when it is not 8.
        QTest::newRow("unknown type") << Policy(6) << u"cap_rd=alwaysfail"_s
                                      << u"# ключ 0x00000010, чтение: пакет политики 06ffffffffffffff "
                                         "недействителен, телефон применяет alwaysfail"_s;
        QTest::newRow("empty package") << QByteArray() << u"cap_rd=alwaysfail"_s
                                       << u"# ключ 0x00000010, чтение: пакет политики - (0 байт) недействителен, "
                                          "телефон применяет alwaysfail"_s;
        QTest::newRow("nine bytes") << kPass + '\0' << u"cap_rd=alwaysfail"_s
                                    << u"# ключ 0x00000010, чтение: пакет политики 01ffffffffffffff00 (9 байт) "
                                       "недействителен, телефон применяет alwaysfail"_s;
    }
    void printsPolicies()
    {
        QFETCH(QByteArray, package);
        QFETCH(QString, read);
        QFETCH(QString, note);
        // The whole line is compared; only its cap_rd part changes from row to row.
        const QString text = RepositoryText(ReadAnyRepositoryFile(Bytes(WithReadPolicy(package))));
        QCOMPARE(MainLines(text), QStringList{u"0x00000010 int 1 0x00000000 "_s + read + u" cap_wr=alwayspass"_s});
        QCOMPARE(DumpNotes(text), note.isEmpty() ? QStringList() : QStringList{note});
    }

    // The phone takes the first single policy of a key: a later one is a duplicate, said so whether
    // or not the key has a setting, and only a key without any setting is "без настройки".
    void printsSinglePoliciesWithoutUse_data()
    {
        QTest::addColumn<QList<Setting>>("settings");
        QTest::addColumn<QStringList>("notes");

        // The second policy of key 0x10 is the duplicate. It reads and writes alwaysfail, which
        // shows that it is the one skipped.
        const QString duplicate = u"# Одиночная политика ключа 0x00000010 повторена, телефон берёт первую, эта "
                                  "пропущена: cap_rd=alwaysfail cap_wr=alwaysfail"_s;
        QTest::newRow("key with a setting") << QList<Setting>{{0x10, 0, 1}} << QStringList{duplicate};
        QTest::newRow("key without a setting")
            << QList<Setting>{}
            << QStringList{
                   u"# Одиночная политика ключа 0x00000010 без настройки: cap_rd=alwayspass cap_wr=alwayspass"_s,
                   duplicate};
    }
    void printsSinglePoliciesWithoutUse()
    {
        QFETCH(QList<Setting>, settings);
        QFETCH(QStringList, notes);
        AnyRepositoryFile model = EmptyRepositoryFile(1);
        // The first policy passes and the second fails, so the printed line proves the first one
        // was taken.
        model.singlePolicies = {{0x10, 0, 0, kPass, kPass}, {0x10, 0, 0, kFail, kFail}};
        model.settings = settings;
        const QString text = RepositoryText(ReadAnyRepositoryFile(Bytes(model)));
        QCOMPARE(DumpNotes(text), notes);
        // Without a setting, [Main] has no line, so only the notes are checked.
        if (!settings.isEmpty())
            QCOMPARE(MainLines(text),
                     QStringList{u"0x00000010 int 1 0x00000000 cap_rd=alwayspass cap_wr=alwayspass"_s});
    }

    // Each setting takes the first single policy of its key and every policy no setting takes is
    // noted, whether the policies and the settings come in key order or not (a setting whose key
    // falls back finds a policy the others passed by); the dump of the bytes, which reads the
    // policies again where they stand, says the same as the text of the decoded file.
    void matchesSinglePoliciesInAnyOrder_data()
    {
        QTest::addColumn<QList<std::uint32_t>>("singleKeys");
        QTest::addColumn<QList<std::uint32_t>>("settingKeys");
        QTest::addColumn<QStringList>("notes");

        // Builds the note for an unused policy of a one-digit key. The key is pasted after seven
        // zeros, so this only fits keys below 0x10.
        const auto unused = [](const char* key) {
            return u"# Одиночная политика ключа 0x0000000%1 без настройки: cap_rd=alwayspass cap_wr=alwayspass"_s.arg(
                QLatin1StringView(key));
        };
        QTest::newRow("both in key order")
            << QList<std::uint32_t>{1, 3, 5} << QList<std::uint32_t>{1, 3, 5} << QStringList();
        // Setting 5 comes before setting 3, so the reader must look back for key 3's policy, which
        // is stored before 5's.
        QTest::newRow("a setting's key falls back")
            << QList<std::uint32_t>{1, 3, 5} << QList<std::uint32_t>{1, 5, 3} << QStringList();
        // Both settings of key 3 take the same first policy, and no note appears.
        QTest::newRow("a setting's key repeated")
            << QList<std::uint32_t>{1, 3, 5} << QList<std::uint32_t>{1, 3, 3, 5} << QStringList();
        QTest::newRow("policies out of key order")
            << QList<std::uint32_t>{5, 1, 3} << QList<std::uint32_t>{1, 3, 5} << QStringList();
        // Policies 2, 6 and 7 have no settings and are noted in the order they are stored.
        QTest::newRow("policies without settings between and after")
            << QList<std::uint32_t>{1, 2, 3, 6, 7} << QList<std::uint32_t>{1, 3}
            << QStringList{unused("2"), unused("6"), unused("7")};
        // Notes follow stored policy order, so 7 is noted before 2.
        QTest::newRow("out of order, without settings")
            << QList<std::uint32_t>{7, 3, 2, 1} << QList<std::uint32_t>{3, 1} << QStringList{unused("7"), unused("2")};
    }
    void matchesSinglePoliciesInAnyOrder()
    {
        QFETCH(QList<std::uint32_t>, singleKeys);
        QFETCH(QList<std::uint32_t>, settingKeys);
        QFETCH(QStringList, notes);
        // Keys 3 and 5 have policies of their own, so a line shows whose it carries.
        AnyRepositoryFile model = EmptyRepositoryFile(1);
        for (const std::uint32_t key : singleKeys)
            model.singlePolicies.append({key, 0, 0, key == 3 ? kFail : kPass, key == 5 ? kFail : kPass});
        QStringList lines;
        for (const std::uint32_t key : settingKeys) {
            model.settings.append({key, 0, static_cast<std::int32_t>(key)});
            // The expected line has the key in eight hex digits, a value equal to the key, cap_rd
            // alwaysfail only for key 3 and cap_wr alwaysfail only for key 5. Key 3 gives
            // "0x00000003 int 3 0x00000000 cap_rd=alwaysfail cap_wr=alwayspass".
            lines << u"0x%1 int %2 0x00000000 cap_rd=%3 cap_wr=%4"_s.arg(key, 8, 16, QLatin1Char('0'))
                         .arg(key)
                         .arg(key == 3 ? u"alwaysfail"_s : u"alwayspass"_s,
                              key == 5 ? u"alwaysfail"_s : u"alwayspass"_s);
        }
        const QByteArray bytes = Bytes(model);
        // The dump works on the raw bytes and must equal the text of the decoded model, so both
        // ways of matching policies to settings have to agree.
        const QString text = DumpRepositoryBytes(bytes, u"fac101f8766.cre"_s);
        QCOMPARE(text, RepositoryText(ReadAnyRepositoryFile(bytes)));
        QCOMPARE(MainLines(text), lines);
        QCOMPARE(DumpNotes(text), notes);
    }

    // A damaged file names the offset where reading failed and what was expected there: cut at
    // every field, counts larger than the bytes left (2^31 fails before anything is allocated),
    // and values the phone refuses.
    void refusesDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");

        // Version 3, one of each record: single policy at 34, range policy at 68, default
        // policies at 98, range metadata at 132, time stamp at 148, settings at 160 (int,
        // real, "Ё"), deleted settings at 202, 210 bytes.
        AnyRepositoryFile model = EmptyRepositoryFile(3);
        model.singlePolicies = {{1, 0, 0, kPass, kPass}};
        model.rangePolicies = {{2, 3, 0, kPass, kPass}};
        model.rangeMeta = {{2, 3, 0, 1}};
        model.settings = {{1, 0, 1}, {2, 0, 2.0}, {3, 0, u"Ё"_s}};
        model.deletedSettings = {4};
        const QByteArray file = Bytes(model);
        // The offsets in the cut table hold only for this exact size, so a change that moves any
        // field fails here first.
        QCOMPARE(file.size(), 210);
        // Every expected message has the same form: the offset where reading stopped and what was
        // expected there.
        const auto row = [](const char* name, const QByteArray& bytes, int offset, const QString& what) {
            QTest::newRow(name) << bytes
                                << u"Файл репозитория повреждён: смещение %1: ожидалось %2."_s.arg(offset).arg(what);
        };
        // Each entry is the cut size, the offset reported and what was expected there. A cut
        // inside a fixed field reports that field's start: cutting at 5 stops in the second UID at
        // 4. When a count is whole but the bytes after it cannot hold one record, the count's own
        // offset is reported with its bound: a cut at 34 leaves nothing after the count at 30, so
        // the bound is 0.
        const QList<std::tuple<int, int, QString>> cuts{
            {0, 0, u"подпись 0x10000037"_s},
            {5, 4, u"второй UID файла"_s},
            {8, 8, u"третий UID файла"_s},
            {12, 12, u"контрольная сумма UID 0xcc776985"_s},
            {19, 16, u"начало данных репозитория"_s},
            {20, 20, u"версия формата 0, 1, 2 или 3"_s},
            {21, 21, u"UID репозитория"_s},
            {25, 25, u"тип пространства ключей"_s},
            {26, 26, u"UID владельца"_s},
            {30, 30, u"число одиночных политик"_s},
            {34, 30, u"число одиночных политик не больше 0"_s},
            {47, 30, u"число одиночных политик не больше 0"_s},
            {48, 47, u"политика чтения из 8 байт"_s},
            {55, 55, u"заголовок политики записи"_s},
            {63, 56, u"политика записи из 8 байт"_s},
            {64, 64, u"число политик диапазонов"_s},
            {98, 98, u"заголовок политики чтения по умолчанию"_s},
            {99, 99, u"политика чтения по умолчанию из 8 байт"_s},
            {107, 107, u"заголовок политики записи по умолчанию"_s},
            {115, 108, u"политика записи по умолчанию из 8 байт"_s},
            {116, 116, u"верхний ключ политики по умолчанию"_s},
            {120, 120, u"маска ключей политики по умолчанию"_s},
            {124, 124, u"метаданные по умолчанию"_s},
            {128, 128, u"число диапазонов метаданных"_s},
            {147, 128, u"число диапазонов метаданных не больше 0"_s},
            {148, 148, u"отметка времени"_s},
            {156, 156, u"число настроек"_s},
            {189, 156, u"число настроек не больше 2"_s},
            {190, 190, u"ключ настройки"_s},
            {194, 194, u"метаданные настройки"_s},
            {198, 198, u"тип настройки 0, 1 или 2"_s},
            {199, 199, u"заголовок строки"_s},
            {201, 200, u"строка из 2 байт"_s},
            {202, 202, u"число удалённых настроек"_s},
            {205, 202, u"число удалённых настроек"_s},
            {206, 202, u"число удалённых настроек не больше 0"_s},
        };
        // Each cut keeps the first size bytes of the 210-byte file.
        for (const auto& [size, offset, what] : cuts)
            row(qPrintable(u"cut at %1"_s.arg(size)), file.left(size), offset, what);

        // A cut inside the first record, where the count fits the bytes left.
        AnyRepositoryFile one = EmptyRepositoryFile(0);
        one.settings = {{1, 0, 1}};
        const QByteArray intFile = Bytes(one);
        // Version 0 has no deleted-settings count, so the int value is the last four bytes.
        // Cutting one byte fails in the value, which starts at the original size minus 4.
        row("cut in an int value", intFile.left(intFile.size() - 1), static_cast<int>(intFile.size()) - 4,
            u"целое значение"_s);
        one.settings = {{1, 0, 1.0}};
        const QByteArray realFile = Bytes(one);
        // A real value takes eight bytes, so its start is the original size minus 8.
        row("cut in a real value", realFile.left(realFile.size() - 1), static_cast<int>(realFile.size()) - 8,
            u"вещественное значение"_s);
        // The header byte at 199 is replaced by one that asks for a longer header, but the file
        // ends before that header is complete.
        row("cut in a two-byte header", Patched(file.left(200), 199, "01", 1), 199, u"заголовок строки"_s);
        row("cut in a four-byte header", Patched(file.left(200), 199, "030000", 1), 199, u"заголовок строки"_s);

        // A different signature at 0 is refused before anything else is read.
        row("other store", Patched(file, 0, "38000010"), 0, u"подпись 0x10000037"_s);
        // A changed third UID no longer matches the stored checksum. The message names the
        // checksum the new UIDs require, which differs from the one in the next row.
        row("UID3 changed", Patched(file, 8, "ea2b2010"), 12, u"контрольная сумма UID 0xcc773cd6"_s);
        row("checksum changed", Patched(file, 12, "866977cc"), 12, u"контрольная сумма UID 0xcc776985"_s);
        // Positions 19 and 211 fall just outside 20 to 210, the span from the end of the header to
        // the end of the file.
        row("stream inside the header", Patched(file, 16, "13000000"), 16, u"начало данных репозитория от 20 до 210"_s);
        row("stream past the end", Patched(file, 16, "d3000000"), 16, u"начало данных репозитория от 20 до 210"_s);
        row("version 4", Patched(file, 20, "04"), 20, u"версия формата 0, 1, 2 или 3"_s);
        // The bound is the bytes left after a count divided by the smallest record. After the
        // single-policy count at 30, 176 bytes remain, which hold at most 12 records of at least
        // 14 bytes.
        row("2^31 single policies", Patched(file, 30, "00000080"), 30, u"число одиночных политик не больше 12"_s);
        row("2^32-1 range policies", Patched(file, 64, "ffffffff"), 64, u"число политик диапазонов не больше 10"_s);
        // Metadata ranges are 16-byte records: the 78 bytes after the count at 128 allow 4.
        row("2^31 range metadata", Patched(file, 128, "00000080"), 128, u"число диапазонов метаданных не больше 4"_s);
        // A setting takes at least ten bytes, so the 50 bytes after the count at 156 allow 5, and
        // the 29 left by the cut at 189 allow 2.
        row("2^31 settings", Patched(file, 156, "00000080"), 156, u"число настроек не больше 5"_s);
        row("2^31 deleted settings", Patched(file, 202, "00000080"), 202, u"число удалённых настроек не больше 1"_s);
        row("type 3 (deleted)", Patched(file, 198, "03"), 198, u"тип настройки 0, 1 или 2"_s);
        // Type 3 is refused at the string setting's type byte, and 255 at the int setting's type
        // byte at 168.
        row("type 255", Patched(file, 168, "ff"), 168, u"тип настройки 0, 1 или 2"_s);
        // A header flag for 8-bit data is refused both in a string header and in a policy header.
        row("16-bit string header", Patched(file, 199, "08"), 199, u"заголовок строки с признаком 8-битных данных"_s);
        row("16-bit policy header", Patched(file, 46, "20"), 46,
            u"заголовок политики чтения с признаком 8-битных данных"_s);
        row("string of 2049 bytes", Patched(file, 199, "0d40", 1), 199, u"строка не длиннее 2048 байт"_s);
        // The two-byte header spans 199 and 200, so the missing data is reported at 201.
        row("string longer than the file", Patched(file, 199, "2503", 1), 199 + 2, u"строка из 100 байт"_s);
        // A four-byte header announcing 10001 bytes goes over the 10000-byte limit for policies.
        row("policy of 10001 bytes", Patched(file, 46, "1b710200", 1), 46, u"политика чтения не длиннее 10000 байт"_s);
        AnyRepositoryFile repeated = EmptyRepositoryFile(1);
        // Key 5 repeats. The error points at the third key, the file's last four bytes, because
        // the repeat shows only when that key is read.
        repeated.deletedSettings = {5, 7, 5};
        const QByteArray repeatedFile = Bytes(repeated);
        row("deleted setting repeated", repeatedFile, static_cast<int>(repeatedFile.size()) - 4,
            u"ключ удалённой настройки без повтора"_s);
    }
    void refusesDamagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QCOMPARE(Message(bytes), message);
    }

    // A large file's text goes out in pieces that join into the whole; each setting gets the first
    // single policy of its key whether the policies are stored in key order or not.
    void printsLargeFilesInPieces_data()
    {
        QTest::addColumn<bool>("keyOrder");
        QTest::newRow("single policies in key order") << true;
        QTest::newRow("single policies in reverse order") << false;
    }
    void printsLargeFilesInPieces()
    {
        QFETCH(bool, keyOrder);
        AnyRepositoryFile model = EmptyRepositoryFile(1);
        QStringList lines;
        // 6000 settings, each with value key times 7. Keys divisible by 3 get no single policy, so
        // 4000 policies remain, and the filter below relies on those settings' lines having no
        // cap_rd. Key 4, being even, prints int 28 with cap_rd=alwaysfail.
        for (std::uint32_t key = 1; key <= 6000; ++key) {
            model.settings.append({key, 0, static_cast<std::int32_t>(key) * 7});
            if (key % 3 == 0) // every third key has no single policy
                continue;
            model.singlePolicies.append({key, 0, 0, key % 2 ? kPass : kFail, kPass});
            lines << u"0x%1 int %2 0x00000000 cap_rd=%3 cap_wr=alwayspass"_s.arg(key, 8, 16, QLatin1Char('0'))
                         .arg(key * 7)
                         .arg(key % 2 ? u"alwayspass"_s : u"alwaysfail"_s);
        }
        // Storing the policies in reverse makes the reader find each key's policy out of key
        // order.
        if (!keyOrder)
            std::reverse(model.singlePolicies.begin(), model.singlePolicies.end());
        QList<QByteArray> pieces;
        WriteRepositoryText(ReadAnyRepositoryFile(Bytes(model)),
                            [&pieces](QByteArrayView piece) { pieces.append(piece.toByteArray()); });
        // The text must arrive in more than one piece, and every piece must stay under 128 KiB.
        QVERIFY(pieces.size() > 1);
        for (const QByteArray& piece : std::as_const(pieces))
            QVERIFY(piece.size() < 128 * 1024);
        const QString text = QString::fromUtf8(pieces.join());
        QStringList main;
        for (const QString& line : MainLines(text))
            if (line.contains(u"cap_rd"_s))
                main << line;
        QCOMPARE(main, lines);
        // All 6000 settings print, with or without a policy, and a setting without a single policy
        // produces no note.
        QCOMPARE(MainLines(text).size(), 6000);
        QCOMPARE(DumpNotes(text), QStringList());
    }

    // The dump reads only a regular file of at most 64 MiB, and names it in every failure.
    void dumpsOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");

        // A missing file, a folder and a FIFO fail with an open error. A damaged or oversized file
        // fails with a message that quotes the path in guillemets.
        QTest::newRow("repository file") << u"file"_s << QString();
        QTest::newRow("missing") << u"missing"_s << u"Cannot open file \"%1\". No such file or directory"_s;
        QTest::newRow("folder") << u"folder"_s << u"Cannot open file \"%1\". Is a directory"_s;
        QTest::newRow("FIFO") << u"fifo"_s << u"Cannot open file \"%1\". Not a regular file"_s;
        QTest::newRow("damaged") << u"damaged"_s
                                 << u"Файл репозитория «%1» повреждён: смещение 0: ожидалось подпись 0x10000037."_s;
        QTest::newRow("over 64 MiB") << u"huge"_s << u"Файл репозитория «%1» слишком велик: 67108865 байт."_s;
    }
    void dumpsOnlyRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The name holds a space and a literal %2. The expected message is made by arg on the
        // message, which does not rescan the path it inserts, so the error must contain %2
        // unchanged.
        const QString path = dir.filePath(u"fac101f8766 %2.cre"_s);
        const QByteArray bytes = Bytes(Version3());
        QFile file(path);
        // The damaged file drops its first byte, so the signature check at 0 fails. The huge one
        // is the real file grown by resize to one byte over 64 MiB, 67108865 bytes, which is the
        // size the message quotes.
        if (kind == u"file"_s || kind == u"damaged"_s || kind == u"huge"_s) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kind == u"damaged"_s ? bytes.mid(1) : bytes);
            if (kind == u"huge"_s)
                QVERIFY(file.resize(64 * 1024 * 1024 + 1));
            file.close();
        } else if (kind == u"folder"_s) {
            QVERIFY(QDir(dir.path()).mkdir(u"fac101f8766 %2.cre"_s));
        } else if (kind == u"fifo"_s) {
            // mkfifo makes a named pipe at the path, which exists but is not a regular file.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        // On success the row's message must be empty and the text must equal Version3's; an
        // unexpected success reports the text as the reason. On an Error, the message must match
        // with the path filled in.
        try {
            const QString text = DumpRepositoryFile(path);
            QVERIFY2(message.isEmpty(), qPrintable(text));
            QCOMPARE(text, RepositoryText(Version3()));
        } catch (const Error& e) {
            QCOMPARE(e.Message(), message.arg(path));
        }
    }
};

ZENTRI_TEST(AnyRepositoryFileTest)
#include "AnyRepositoryFileTest.moc"
