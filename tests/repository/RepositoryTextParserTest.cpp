// Compiling text repository sources: files of every version back from their dump byte for byte,
// the editor's text source into the editor's own file, what the text cannot carry, and refusals.
#include "repository/RepositoryTextParser.h"

#include "base/Error.h"
#include "base/Utf16Le.h"
#include "repository/AnyRepositoryFileWriter.h"
#include "repository/RepositoryFileLayout.h"
#include "repository/RepositoryFileWriter.h"
#include "repository/RepositorySource.h"
#include "repository/RepositoryText.h"
#include "repository/RepositoryTextInheritance.h"
#include "support/AnyRepositoryFileBytes.h"
#include "support/GeneratedPlugins.h"
#include "support/TestRegistry.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <limits>
#include <set>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

constexpr std::uint32_t kUid = 0x101F8766;

// Packages as the converter makes them: pass, fail, up to seven capabilities, a SID and up to three.
QByteArray MadePolicy(QRandomGenerator& random)
{
    QList<std::uint8_t> caps;
    // The four branches are drawn with equal chance. Type 3 gets 1 to 7 capabilities below 20,
    // because bounded(1, 8) excludes 8. Type 4 gets 0 to 3 capabilities and a random 32-bit id.
    // PolicyPackage pads the capabilities with 0xFF to three or seven.
    switch (random.bounded(4)) {
    case 0: return PolicyPackage(1);
    case 1: return PolicyPackage(0);
    case 2:
        for (int i = random.bounded(1, 8); i > 0; --i)
            caps << static_cast<std::uint8_t>(random.bounded(20));
        return PolicyPackage(3, caps);
    default:
        for (int i = random.bounded(0, 4); i > 0; --i)
            caps << static_cast<std::uint8_t>(random.bounded(20));
        return PolicyPackage(4, caps, random.generate());
    }
}

Setting::Value MadeValue(QRandomGenerator& random)
{
    // The texts cover the empty string, quotes and backslashes, tab, CR and LF, a character
    // outside the BMP, surrounding spaces and a 1024-unit string.
    static const QStringList texts{u""_s,        u"plain"_s,      u"Привет, \"мир\" \\ 'x'"_s, u"tab\tcr\rlf\n"_s,
                                   u"😀 emoji"_s, u"  spaces  "_s, QString(1024, u'я')};
    switch (random.bounded(6)) {
    case 0: return static_cast<std::int32_t>(random.generate());
    case 1: {
        // The fixed doubles include the largest magnitude and the smallest subnormal.
        const QList<double> nice{0.0, 1.5, -2.25, 0.1, 1e300, 4.9e-324, -1.7976931348623157e308, 123456789.125};
        if (random.bounded(2) == 0)
            return nice[random.bounded(nice.size())];
        double value = 0;
        // Random bit patterns are redrawn until finite and nonzero. NaN and -0 are exactly what
        // the text cannot carry, as the "NaN, -0" row below shows.
        do
            value = std::bit_cast<double>(random.generate64());
        while (!std::isfinite(value) || value == 0);
        return value;
    }
    case 2: {
        const QString text = texts[random.bounded(texts.size())];
        // If the text comes back from its UTF-16LE bytes, it is stored as a string value.
        // Otherwise its UTF-16LE bytes are stored as a binary value.
        return Utf16TextOf(Utf16LeBytes(text)).has_value() ? Setting::Value(text) : Setting::Value(Utf16LeBytes(text));
    }
    case 3: return QByteArray("string8 \xD0\xBF\xD1\x80\xD0\xB8");
    case 4: {
        // A binary value of 0 to 39 random bytes.
        QByteArray bytes(random.bounded(0, 40), '\0');
        for (char& c : bytes)
            c = static_cast<char>(random.bounded(256));
        return bytes;
    }
    // The byte value is either empty or 2048 bytes of 0x7F.
    default: return QByteArray(random.bounded(2) == 0 ? 0 : 2048, '\x7f');
    }
}

// A file as the phone's converter makes one of the version: settings in key order, metas given
// (flagged from version 2 on) or inherited, single policies giving one or both of their policies,
// ranges of policies and metadata in both forms, the keyspace type and a time stamp.
AnyRepositoryFile ConverterFile(std::uint8_t version, quint32 seed)
{
    QRandomGenerator random(seed);
    // From this version on, the file records whether the default and single policies were given.
    const bool flags = version >= kFirstVersionWithGivenFlags;
    // Metas are drawn with the 0x70000000 bits cleared. The "meta with the type bits" row shows
    // that 0x40000001 compiles to 0x1.
    const auto meta = [&] { return random.generate() & ~0x70000000u; };
    AnyRepositoryFile f;
    f.uids = {repository_file::kDirectFileStoreUid, 0, repository_file::kCentralRepositoryUid};
    f.streamPosition = repository_file::kStreamPosition;
    f.version = version;
    f.repositoryUid = kUid;
    if (version >= kFirstVersionWithKeyspaceType)
        f.keyspaceType = static_cast<std::uint8_t>(random.bounded(2));
    f.owner = random.bounded(2) == 0 ? 0 : random.generate();
    // The shift right keeps the time stamp non-negative when it is cast to int64.
    f.timeStamp = random.bounded(2) == 0 ? 0 : static_cast<std::int64_t>(random.generate64() >> 1);
    // Each default policy is given two times in three. An ungiven default is the always-fail
    // package. With flags, defaultPolicyHighKey and defaultPolicyKeyMask hold 1 for a given read
    // or write default.
    const bool givenRead = random.bounded(3) != 0;
    const bool givenWrite = random.bounded(3) != 0;
    f.defaultReadPolicy = givenRead ? MadePolicy(random) : AlwaysFailPolicy().toByteArray();
    f.defaultWritePolicy = givenWrite ? MadePolicy(random) : AlwaysFailPolicy().toByteArray();
    if (flags) {
        f.defaultPolicyHighKey = givenRead ? 1 : 0;
        f.defaultPolicyKeyMask = givenWrite ? 1 : 0;
    }
    f.defaultMeta = meta();
    // Zero to three range metas are made. A masked range keeps only the low key's top byte, with
    // high key 0 and mask 0xFF000000. An unmasked range has a high key up to 0xFFF above its low
    // key.
    for (int i = random.bounded(4); i > 0; --i) {
        const bool masked = random.bounded(2) == 0;
        const std::uint32_t low = random.generate() & (masked ? 0xFF000000 : 0xFFFFFFFF);
        f.rangeMeta.append({low, masked ? 0 : low + random.bounded(0x1000), masked ? 0xFF000000u : 0u, meta()});
    }
    for (int i = random.bounded(4); i > 0; --i) {
        const bool masked = random.bounded(2) == 0;
        const std::uint32_t low = random.generate() & (masked ? 0x00FF0000 : 0xFFFFFFFF);
        // A value of 0 gives only read, 1 only write and 2 both. The side that is not given
        // repeats the file's default.
        const int given = random.bounded(3); // read, write or both
        f.rangePolicies.append({low, masked ? 0 : low + random.bounded(0x1000), masked ? 0x00FF0000u : 0u,
                                given != 1 ? MadePolicy(random) : f.defaultReadPolicy,
                                given != 0 ? MadePolicy(random) : f.defaultWritePolicy});
    }
    // The set makes keys unique and ascending, so settings come out in key order. Two draws in
    // three are below 64.
    std::set<std::uint32_t> keys;
    for (int i = random.bounded(0, 40); i > 0; --i)
        keys.insert(random.bounded(3) == 0 ? random.generate() : random.bounded(64));
    for (const std::uint32_t key : keys) {
        Setting s{key, 0, MadeValue(random)};
        // One setting in three takes the meta that InheritedMeta finds for its key. The rest carry
        // their own meta, marked kMetaIndividual from the flags version on.
        if (random.bounded(3) == 0) // inherited
            s.iMeta = InheritedMeta(f, key);
        else
            s.iMeta = meta() | (flags ? kMetaIndividual : 0);
        f.settings.append(s);
        // Half the settings get a single policy. Its read and write flags are 1 only from the
        // flags version on and only for the side given.
        if (random.bounded(2) == 0) {
            const int given = random.bounded(3);
            const bool read = given != 1;
            const bool write = given != 0;
            f.singlePolicies.append({key, flags && read ? 1u : 0u, flags && write ? 1u : 0u,
                                     read ? MadePolicy(random) : f.defaultReadPolicy,
                                     write ? MadePolicy(random) : f.defaultWritePolicy});
        }
    }
    return f;
}

// The source is compiled as UTF-8 under kUid in the version given. The file name is the one errors
// would be reported under.
QByteArray Compiled(const QString& text, std::uint8_t version)
{
    return CompileRepositorySource(text.toUtf8(), kUid, version, u"101f8766.txt"_s);
}

// The byte order mark FF FE comes first, then the text with each LF turned into CR LF, as
// UTF-16LE.
QByteArray Utf16WithBom(QString text)
{
    return QByteArray("\xFF\xFE") + Utf16LeBytes(text.replace(u"\n"_s, u"\r\n"_s));
}

} // namespace

// Round trips and refusal-free compiles between repository files, their text dumps and the
// editor's source.
class RepositoryTextParserTest : public QObject
{
    Q_OBJECT

private slots:
    // Every file of the corpus comes back from its dump byte for byte, in UTF-8 with LF and in
    // UTF-16LE with CR LF alike, and the dump of what comes back is the dump compiled.
    void filesComeBackFromTheirDump_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Four versions times 25 seeds give 100 converter files. Each is written with the count of
        // deleted settings in every version.
        for (std::uint8_t version = 0; version <= 3; ++version)
            for (quint32 seed = 1; seed <= 25; ++seed)
                QTest::addRow("version %d, seed %u", version, seed)
                    << AnyRepositoryFileBytes(ConverterFile(version, seed), DeletedCount::EveryVersion);
        // Ten more rows come from files in the editor's own layout, seeded with 7.
        QRandomGenerator random(7);
        for (int i = 0; i < 10; ++i) {
            PluginHeader header;
            QList<TweakEntry> entries;
            GeneratePlugin(random, u"p"_s, header, entries);
            QByteArray bytes = RepositoryFileBytes(header.uidDigits, entries);
            // The four bytes at offset 21 are overwritten with kUid in little-endian, so the file
            // is exactly what compiling under kUid must produce.
            bytes.replace(21, 4, QByteArray::fromHex("66871f10")); // the UID compiled under
            QTest::addRow("the editor's plugin %d", i) << bytes;
        }
    }
    void filesComeBackFromTheirDump()
    {
        QFETCH(QByteArray, file);
        const AnyRepositoryFile decoded = ReadAnyRepositoryFile(file);
        const QString text = RepositoryText(decoded);
        // The dump's version is passed back, because the compiler takes the version from its
        // caller. The same text in UTF-16LE with CR LF must give the same bytes.
        QCOMPARE(Compiled(text, decoded.version), file);
        QCOMPARE(CompileRepositorySource(Utf16WithBom(text), kUid, decoded.version, u"x"_s), file);
        QCOMPARE(RepositoryText(ReadAnyRepositoryFile(Compiled(text, decoded.version))), text);
    }

    // What the text has no form for (the dump says so in a comment, but for the count of
    // deleted settings of version 0): the file compiled from the dump holds instead what the
    // phone's converter makes of the dump's lines.
    void whatTheTextCannotCarry_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("compiled");
        // Seed 0's header and defaults are kept, with one setting (key 1, value 5, and
        // kMetaIndividual where flags exist) and no single policies or ranges. Each row then
        // changes only what it tests.
        const auto base = [](std::uint8_t version) {
            AnyRepositoryFile f = ConverterFile(version, 0);
            f.settings = {{1, version >= kFirstVersionWithGivenFlags ? kMetaIndividual : 0u, 5}};
            f.singlePolicies.clear();
            f.rangeMeta.clear();
            f.rangePolicies.clear();
            return f;
        };
        // The expected file is always written with the deleted count in every version. The input
        // file may use another count.
        const auto row = [](const char* name, const AnyRepositoryFile& file, const AnyRepositoryFile& compiled,
                            DeletedCount count = DeletedCount::EveryVersion) {
            QTest::newRow(name) << AnyRepositoryFileBytes(file, count)
                                << AnyRepositoryFileBytes(compiled, DeletedCount::EveryVersion);
        };
        AnyRepositoryFile file = base(0);
        // The same AnyRepositoryFile is written two ways: without the count in version 0 as input,
        // and with it as expected. The compiled file therefore carries the count.
        row("version 0 without the count of deleted settings", file, file, DeletedCount::FromVersion1);
        file = base(1);
        AnyRepositoryFile compiled = file;
        // The deleted keys 7 and 9 are lost, so the compiled file has none.
        file.deletedSettings = {7, 9};
        row("deleted settings", file, compiled);
        file = compiled;
        file.singlePolicies = {{1, 0, 0, PolicyPackage(5, {1}, 0x1234), PolicyPackage(2, {15})}};
        // The type 5 package becomes always fail. The type 2 package with capability 15 becomes a
        // type 3 package with the same capability.
        compiled.singlePolicies = {{1, 0, 0, AlwaysFailPolicy().toByteArray(), PolicyPackage(3, {15})}};
        row("a vendor policy; three capabilities in their short package", file, compiled);
        file = compiled = base(1);
        // A two-byte package is refused and replaced by always fail.
        file.defaultWritePolicy = QByteArray("\x01\x02");
        compiled.defaultWritePolicy = AlwaysFailPolicy().toByteArray();
        row("a package the phone refuses", file, compiled);
        file = compiled = base(1);
        // The meta 0x40000001 loses its 0x40000000 bit, the NaN setting (key 2) is dropped, and
        // -0.0 becomes 0.0.
        file.settings = {{1, 0x40000001, 5}, {2, 0, std::numeric_limits<double>::quiet_NaN()}, {3, 0, -0.0}};
        compiled.settings = {{1, 0x1, 5}, {3, 0, 0.0}};
        row("meta with the type bits, NaN, -0", file, compiled);
        file = compiled = base(1);
        file.rangeMeta = {{0x10, 0x20, 0xF0, 3}};
        // A range with both a high key and a mask splits into two ranges with the same meta or
        // policies: one with the high key only and one with the mask only.
        compiled.rangeMeta = {{0x10, 0x20, 0, 3}, {0x10, 0, 0xF0, 3}};
        file.rangePolicies = {{0x10, 0x20, 0xF0, AlwaysFailPolicy().toByteArray(), AlwaysFailPolicy().toByteArray()}};
        compiled.rangePolicies = {{0x10, 0x20, 0, AlwaysFailPolicy().toByteArray(), AlwaysFailPolicy().toByteArray()},
                                  {0x10, 0, 0xF0, AlwaysFailPolicy().toByteArray(), AlwaysFailPolicy().toByteArray()}};
        // Setting 1 is given meta 3 on both sides, matching the ranges it falls in.
        compiled.settings[0].iMeta = 3;
        file.settings[0].iMeta = 3;
        row("ranges with both a high key and a mask", file, compiled);
        file = compiled = base(1);
        // A single policy for key 9, which has no setting, is dropped.
        file.singlePolicies = {{9, 0, 0, AlwaysFailPolicy().toByteArray(), AlwaysFailPolicy().toByteArray()}};
        row("a single policy without a setting", file, compiled);
        file = compiled = base(2);
        // In version 2, a single policy whose flags give neither side is dropped.
        file.singlePolicies = {{1, 0, 0, file.defaultReadPolicy, file.defaultWritePolicy}};
        row("version 2: a single policy flagged as giving neither policy", file, compiled);
        file = compiled = base(3);
        file.keyspaceType = 2;
        // The compiled file has keyspace type 0 where the input had 2.
        compiled.keyspaceType = 0;
        row("version 3: keyspace type 2", file, compiled);
    }
    void whatTheTextCannotCarry()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, compiled);
        // A row whose files are equal would test nothing.
        QVERIFY(file != compiled);
        const AnyRepositoryFile decoded = ReadAnyRepositoryFile(file);
        QCOMPARE(Compiled(RepositoryText(decoded), decoded.version), compiled);
        // What comes back is carried whole from then on.
        const QString again = RepositoryText(ReadAnyRepositoryFile(compiled));
        QCOMPARE(Compiled(again, decoded.version), compiled);
        QCOMPARE(RepositoryText(ReadAnyRepositoryFile(Compiled(again, decoded.version))), again);
    }

    // The editor's text source and the editor's own writer make the same file but for the
    // default policies.
    void pluginSourceMakesTheEditorsFile_data()
    {
        QTest::addColumn<QString>("uidDigits");
        QTest::addColumn<QList<TweakEntry>>("entries");
        QRandomGenerator random(11);
        for (int i = 0; i < 20; ++i) {
            PluginHeader header;
            QList<TweakEntry> entries;
            GeneratePlugin(random, u"p"_s, header, entries);
            QTest::addRow("plugin %d", i) << header.uidDigits << entries;
        }
    }
    void pluginSourceMakesTheEditorsFile()
    {
        QFETCH(QString, uidDigits);
        QFETCH(QList<TweakEntry>, entries);
        QStringList lines;
        RenderRepositorySource(entries, lines);
        const auto uid = static_cast<std::uint32_t>(RepositoryUid(uidDigits));
        // The editor's source is joined with LF and a final newline. It is compiled as version 1
        // under the UID and file name the digits give.
        const QByteArray compiled =
            CompileRepositorySource((lines.join(u'\n') + u'\n').toUtf8(), uid, 1, RepositoryFileName(uidDigits));
        // The one difference: the source's "[platsec]" gives no default policies, which the
        // converter makes always fail, where the editor's writer stores always pass.
        AnyRepositoryFile file = ReadAnyRepositoryFile(compiled);
        QCOMPARE(file.defaultReadPolicy, AlwaysFailPolicy().toByteArray());
        QCOMPARE(file.defaultWritePolicy, AlwaysFailPolicy().toByteArray());
        // Only after the defaults are swapped to always pass must the bytes equal the editor's
        // writer.
        file.defaultReadPolicy = AlwaysPassPolicy();
        file.defaultWritePolicy = AlwaysPassPolicy();
        QCOMPARE(AnyRepositoryFileBytes(file), RepositoryFileBytes(uidDigits, entries));
    }
};

ZENTRI_TEST(RepositoryTextParserTest)
#include "RepositoryTextParserTest.moc"
