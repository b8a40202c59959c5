// The phone's converter's rules for a text repository source: what it makes of each section and
// line (policies, metadata, values, order) and where it refuses a text.
#include "base/Error.h"
#include "base/Utf16Le.h"
#include "repository/AnyRepositoryFileWriter.h"
#include "repository/RepositoryFileLayout.h"
#include "repository/RepositoryTextInheritance.h"
#include "repository/RepositoryTextParser.h"
#include "support/AnyRepositoryFileBytes.h"
#include "support/SourceRefusal.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

// Checks the converter both ways. Each accepted text must compile, through
// CompileRepositorySource, to exactly the bytes AnyRepositoryFileBytes lays out for the expected
// AnyRepositoryFile. Each refused one must give, through SourceRefusal, a message carrying the
// file name, line and column. makes compiles every text twice, as UTF-8 with LF line ends and as
// UTF-16LE with a byte order mark and CR LF, and both must match. Empty builds the file each row
// starts from, and Source adds the two lines that open every accepted text. kUid is passed to both
// calls and stored by Empty, so a row matches only when the compiler writes the UID it is handed.
constexpr std::uint32_t kUid = 0x101F8766;
const QByteArray kPass = PolicyPackage(1);
const QByteArray kFail = PolicyPackage(0);

// The file an empty "[platsec]" and "[main]" make: always-fail defaults given by nothing.
AnyRepositoryFile Empty(std::uint8_t version)
{
    // Fields left unset keep AnyRepositoryFile's own initial values, so each row changes only what
    // its text adds.
    AnyRepositoryFile f;
    f.uids = {repository_file::kDirectFileStoreUid, 0, repository_file::kCentralRepositoryUid};
    f.streamPosition = repository_file::kStreamPosition;
    f.version = version;
    f.repositoryUid = kUid;
    f.defaultReadPolicy = kFail;
    f.defaultWritePolicy = kFail;
    return f;
}

QString Source(const QString& body)
{
    // The "version 1" here is the text's version; the file format version each row expects is
    // passed to the compiler apart from it.
    return u"cenrep\nversion 1\n"_s + body;
}

} // namespace

class RepositoryTextParserRulesTest : public QObject
{
    Q_OBJECT

private slots:
    void makes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<AnyRepositoryFile>("file");

        AnyRepositoryFile caps = Empty(1);
        caps.defaultReadPolicy = PolicyPackage(3, {15, 16});
        caps.defaultWritePolicy = PolicyPackage(4, {13, 14}, 0x10203040);
        // The read line puts spaces around "=" and after the comma, and the write line gives
        // sid_wr before cap_wr; each side still comes out as one package.
        QTest::newRow("capabilities in any case, seven slots; a SID with three")
            << Source(u"[PlatSec]\ncap_rd = readuserdata, WRITEUSERDATA\nsid_wr=0x10203040 cap_wr=NetworkServices,"
                      "localservices\n[Main]\n"_s)
            << caps;

        AnyRepositoryFile sidOnly = Empty(1);
        sidOnly.defaultReadPolicy = PolicyPackage(4, {}, 1234);
        sidOnly.defaultWritePolicy = kPass;
        // Trace: sid_rd=1234 is read in decimal and gives a package with SID 1234 and no
        // capabilities, while sid_wr=5 followed by cap_wr=alwayspass leaves plain kPass.
        QTest::newRow("a SID alone; alwayspass after a SID drops the SID")
            << Source(u"[platsec]\nsid_rd=1234 sid_wr=5 cap_wr=alwayspass\n[main]\n"_s) << sidOnly;

        // A line that leaves out a policy takes the default one, not the range's that covers it.
        AnyRepositoryFile single = Empty(2);
        single.defaultWritePolicy = PolicyPackage(3, {5});
        single.defaultPolicyKeyMask = 1;
        // The mask range gives only cap_rd, so its write side takes the default write package from
        // [platsec], not always fail.
        single.rangePolicies = {{0, 0xFF, 0, kPass, kPass}, {0x100, 0, 0xF00, kPass, PolicyPackage(3, {5})}};
        // Key 1's line gives only cap_rd, so its high key flag is 1 and its mask flag 0; key 2's
        // gives only cap_wr, so the flags swap and its read is the kFail default. Both lists run
        // by key though the text gives key 2 first.
        single.singlePolicies = {{1, 1, 0, PolicyPackage(3, {15}), PolicyPackage(3, {5})}, {2, 0, 1, kFail, kPass}};
        // Key 1's line gives its meta 0 before the policy, so in version 2 it is stored as
        // kMetaIndividual; key 2 gives none and keeps 0 without the flag.
        single.settings = {{1, kMetaIndividual, 5}, {2, 0, 6}};
        QTest::newRow("single policies and ranges, version 2 flags")
            << Source(u"[platsec]\ncap_wr=WriteDeviceData\n0 0xff cap_rd=alwayspass cap_wr=alwayspass\n"
                      "0x100 mask = 0xf00 cap_rd=alwayspass\n[main]\n"
                      "2 int 6 cap_wr=alwayspass\n1 int 5 0 cap_rd=ReadUserData\n"_s)
            << single;

        // Metadata: the last range covering the key, else the default; the type bits dropped.
        AnyRepositoryFile metas = Empty(1);
        metas.defaultMeta = 0x10;
        metas.rangeMeta = {{0x10, 0x20, 0, 0x1}, {0x18, 0x1F, 0, 0x2}, {0x100, 0, 0xF00, 0x70000073}};
        // Trace: 0x11 lies only in 0x10..0x20 and gets 1; 0x18 lies in both ranges and the later
        // gives 2; 0x30 lies in none and gets the default 0x10; 0x40 gives 0xF0000003, stored as
        // 0x80000003 with 0x70000000 dropped; 0x150 matches 0x100 under mask 0xF00 and gets 0x73,
        // though the range itself keeps 0x70000073.
        metas.settings = {{0x11, 0x1, 0}, {0x18, 0x2, 0}, {0x30, 0x10, 0}, {0x40, 0x80000003, 0}, {0x150, 0x73, 0}};
        const QString metaText = u"[defaultmeta]\n0x10\n0x10 0x20 1\n0x18 0x1f 2\n0x100 mask = 0xf00 0x70000073\n"
                                 "[platsec]\n[main]\n0x11 int 0\n0x18 int 0\n0x30 int 0\n0x40 int 0 0xF0000003\n"
                                 "0x150 int 0\n"_s;
        QTest::newRow("metadata inherited, version 1") << Source(metaText) << metas;
        AnyRepositoryFile flagged = metas;
        flagged.version = 2;
        // Only key 0x40 gave its meta on the line, so only it gains 0x40000000 and becomes
        // 0xC0000003; the inherited ones stay as in version 1.
        flagged.settings = {{0x11, 0x1, 0}, {0x18, 0x2, 0}, {0x30, 0x10, 0}, {0x40, 0xC0000003, 0}, {0x150, 0x73, 0}};
        QTest::newRow("metadata inherited, version 2: given ones flagged") << Source(metaText) << flagged;
        AnyRepositoryFile clean = Empty(2);
        // Unlike key 0x40 above, 0x80000005 given on key 1's line is stored as written with no
        // flag added, and 0xC0000005, which already carries it, is kept unchanged.
        clean.settings = {{1, 0x80000005, 0}, {2, 0xC0000005, 0}};
        QTest::newRow("a clean meta without the individual bit is taken as not given")
            << Source(u"[platsec]\n[main]\n1 int 0 0x80000005\n2 int 0 0xC0000005\n"_s) << clean;

        AnyRepositoryFile values = Empty(1);
        values.settings = {{1, 0, -2147483647 - 1},
                           {2, 0, -1},
                           {3, 0, 2.5},
                           {4, 0, u"a\tb\\c q\"\n"_s},
                           {5, 0, QByteArray("\xE6\x97\xA5\xE6\x97\xA5")},
                           {6, 0, QByteArray::fromHex("00ff10")},
                           {7, 0, QByteArray()},
                           {8, 0, u"'x'"_s}};
        QTest::newRow("values, in key order")
            << Source(u"[platsec]\n[main]\n8 string \"'x'\"\n7 binary -\n6 binary 00FF10\n5 string8 日日日\n"
                      "4 string 'a\\tb\\\\c\\ q\"\\n'\n3 real 0.25e1\n2 int 0xffffffff\n1 int -2147483648\n"_s)
            << values;

        AnyRepositoryFile sections = Empty(3);
        // protected needs a version 3 file, as a refusal below shows. [OWNER] and 0X in capitals
        // are accepted, comment lines are skipped, and cap_rd alone sets read to kPass with the
        // read flag 1, leaving write kFail and unflagged.
        sections.keyspaceType = kProtectedKeyspace;
        sections.owner = 0xE9066A16;
        sections.timeStamp = -5;
        sections.defaultReadPolicy = kPass;
        sections.defaultPolicyHighKey = 1;
        QTest::newRow("protected, owner, time stamp, comments")
            << Source(u"# a comment\nprotected\n[OWNER]\n0XE9066A16\n[timestamp]\n-5\n# another\n"
                      "[platsec]\ncap_rd=AlwaysPass\n[main]\n"_s)
            << sections;

        // A date counts its month and day from zero; the phone's time starts with year 0.
        const QList<std::pair<QString, qint64>> dates{{u"19700000:000000.000000"_s, 62168256000000000},
                                                      {u"20070000:120000.5"_s, 63335908800000005},
                                                      {u"20000128:"_s, 63120038400000000},
                                                      {u":235958"_s, 86398000000},
                                                      {u".000007"_s, 7}};
        // Each date gets its own row. Trace: ":235958" has no date and gives 23*3600+59*60+58 =
        // 86398 seconds, 86398000000 microseconds; ".5" after 120000 adds 5 microseconds, not half
        // a second, as 63335908800000005 shows.
        for (const auto& [date, time] : dates) {
            AnyRepositoryFile stamped = Empty(1);
            stamped.timeStamp = time;
            QTest::addRow("time stamp %s", qPrintable(date))
                << Source(u"[timestamp]\n%1\n[platsec]\n[main]\n"_s.arg(date)) << stamped;
        }

        // Words are compared lower-cased as a whole: the Kelvin sign lower-cases to "k".
        AnyRepositoryFile anyCase = Empty(1);
        anyCase.rangeMeta = {{0x100, 0, 0xF00, 7}};
        anyCase.defaultReadPolicy = kPass;
        anyCase.singlePolicies = {{0x101, 0, 0, kPass, kFail}};
        // Key 0x101 (0x101 & 0xF00 = 0x100) inherits meta 7 from the mask range; its policies,
        // given in mixed case with spaces around the second "=", are stored unflagged because the
        // file is version 1.
        anyCase.settings = {{2, 0, QByteArray("x")}, {0x101, 7, 5}};
        QTest::newRow("words in any case")
            << Source(u"[DefaultMeta]\n0\n0x100 MAS\u212A = 0xF00 7\n[PLATSEC]\nCAP_RD=ALWAYSPASS\n[Main]\n"
                      "0x101 INT 5 Cap_Rd=AlwaysPass Cap_Wr = AlwaysFail\n2 String8 x 0\n"_s)
            << anyCase;

        AnyRepositoryFile bare = Empty(0);
        bare.settings = {{1, 0, 5}};
        // With no section header the line is read as a setting, whereas after [platsec] the same
        // line is read as a range and refused; the expected file is version 0 with always-fail
        // defaults.
        QTest::newRow("no sections at all") << Source(u"1 int 5"_s + u'\n') << bare;
    }
    void makes()
    {
        QFETCH(QString, text);
        QFETCH(AnyRepositoryFile, file);
        // Compared as bytes: a string value may be held as text or as its bytes alike.
        const QByteArray bytes = AnyRepositoryFileBytes(file, DeletedCount::EveryVersion);
        // kUid is written as the repository UID, file.version picks the format the compiler lays
        // out, and t.txt is only the name refusals begin with.
        QCOMPARE(CompileRepositorySource(text.toUtf8(), kUid, file.version, u"t.txt"_s), bytes);
        // CR LF and UTF-16LE with its mark make the same.
        QString crlf = text;
        crlf.replace(u"\n"_s, u"\r\n"_s);
        // FF FE is the UTF-16LE byte order mark; the text after it has CR LF line ends.
        const QByteArray utf16 = QByteArray("\xFF\xFE") + Utf16LeBytes(crlf);
        QCOMPARE(CompileRepositorySource(utf16, kUid, file.version, u"t.txt"_s), bytes);
    }

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        const auto main = [](const char* lines) {
            return QByteArray("cenrep\nversion 1\n[platsec]\n[main]\n") + lines;
        };
        // Positions are line:column counted from 1. Trace: in "version  2" the two spaces put the
        // 2 at column 10.
        QTest::newRow("empty") << QByteArray() << u"t.txt:1:1: ожидалось слово cenrep"_s;
        // A letter whose lower case is longer is no letter of a type's name.
        QTest::newRow("type with a dotted capital I")
            << main("1 \xC4\xB0NT 5\n")
            << u"t.txt:5:3: ожидался тип настройки: int, real, string, string8 или binary"_s;
        QTest::newRow("not UTF-8") << QByteArray("cenrep\xFF")
                                   << u"t.txt:1:1: текст не в UTF-8 и не в UTF-16LE с меткой порядка байт"_s;
        QTest::newRow("version 2") << QByteArray("cenrep\r\nversion  2\r\n")
                                   << u"t.txt:2:10: версия текста 2 не поддерживается, телефон читает версию 1"_s;
        QTest::newRow("owner in decimal")
            << QByteArray("cenrep\nversion 1\n[owner]\n12\n") << u"t.txt:4:1: после [owner] ожидался UID вида 0x…"_s;
        QTest::newRow("protected below version 3")
            << QByteArray("cenrep\nversion 1\nprotected\n") << u"t.txt:3:1: protected хранит только формат версии 3"_s;
        QTest::newRow("range meta without meta")
            << QByteArray("cenrep\nversion 1\n[defaultmeta]\n0x100 0x1ff 5\n[platsec]\n")
            << u"t.txt:5:1: ожидались метаданные диапазона"_s;
        QTest::newRow("platsec without main") << QByteArray("cenrep\nversion 1\n[platsec]\n1 int 5\n")
                                              << u"t.txt:4:3: ожидался верхний ключ диапазона или mask = …"_s;
        QTest::newRow("range without policies")
            << QByteArray("cenrep\nversion 1\n[platsec]\n1 5\n[main]\n")
            << u"t.txt:4:4: у диапазона нет политик cap_rd, sid_rd, cap_wr или sid_wr"_s;
        // Day 28 of month 01, both counted from zero, has no date in 2007; the text is refused at
        // the colon, column 9, with the setting key message, not the time stamp message "now" gets
        // at column 1.
        QTest::newRow("time stamp on a day February 2007 has not")
            << QByteArray("cenrep\nversion 1\n[timestamp]\n20070128:\n")
            << u"t.txt:4:9: ожидался ключ настройки (число до 0xFFFFFFFF)"_s;
        QTest::newRow("time stamp") << QByteArray("cenrep\nversion 1\n[timestamp]\nnow\n")
                                    << u"t.txt:4:1: после [timestamp] ожидалась дата ГГГГММДД:ЧЧММСС.ММММММ или число "
                                       "микросекунд"_s;
        QTest::newRow("type") << main("1 integer 5\n")
                              << u"t.txt:5:3: ожидался тип настройки: int, real, string, string8 или binary"_s;
        QTest::newRow("key") << main("-1 int 5\n") << u"t.txt:5:1: ожидался ключ настройки (число до 0xFFFFFFFF)"_s;
        QTest::newRow("key repeated") << main("1 int 5\n0x1 int 6\n")
                                      << u"t.txt:6:1: ключ 0x00000001 уже задан в строке 5"_s;
        // 4294967296 is one past 0xFFFFFFFF, the largest value the range in the message allows.
        QTest::newRow("int too large") << main("1 int 4294967296\n")
                                       << u"t.txt:5:7: ожидалось целое значение от -2147483648 до 4294967295"_s;
        QTest::newRow("real") << main("1 real x\n")
                              << u"t.txt:5:8: ожидалось вещественное значение, которое телефон принимает"_s;
        // 1025 unquoted letters pass the 1024 UTF-16 unit limit by one; the column is where the
        // value starts.
        QTest::newRow("string of 1025") << main("1 string ") + QByteArray(1025, 'a') + '\n'
                                        << u"t.txt:5:10: строка длиннее 1024 знаков UTF-16: 1025"_s;
        QTest::newRow("string unclosed") << main("1 string \"abc\n") << u"t.txt:5:10: строка не закрыта кавычкой"_s;
        QTest::newRow("string at the very end")
            << main("1 string abc") << u"t.txt:5:10: строка не кончается до конца текста"_s;
        QTest::newRow("binary odd") << main("1 binary abc\n")
                                    << u"t.txt:5:10: нечётное число шестнадцатеричных цифр двоичного значения"_s;
        // 4098 hex digits make 2049 bytes, one over the 2048 limit.
        QTest::newRow("binary of 2049") << main("1 binary ") + QByteArray(4098, 'a') + '\n'
                                        << u"t.txt:5:10: двоичное значение длиннее 2048 байт"_s;
        // The value starts at column 10, so the g of 0aga sits at column 12.
        QTest::newRow("binary digit") << main("1 binary 0aga\n") << u"t.txt:5:12: ожидалась шестнадцатеричная цифра"_s;
        QTest::newRow("capability") << main("1 int 5 0 cap_rd=ReadUserDatum\n")
                                    << u"t.txt:5:18: неизвестная возможность «ReadUserDatum»"_s;
        // The column is the comma after the seventh TCB, where an eighth would begin; with a SID
        // the limit drops to three, and column 36 is the comma after the third.
        QTest::newRow("eight capabilities") << main("1 int 5 cap_rd=TCB,TCB,TCB,TCB,TCB,TCB,TCB,TCB\n")
                                            << u"t.txt:5:43: больше 7 возможностей в одной политике"_s;
        QTest::newRow("four capabilities with a SID") << main("1 int 5 sid_rd=1 cap_rd=TCB,TCB,TCB,TCB\n")
                                                      << u"t.txt:5:36: больше 3 возможностей в одной политике"_s;
        QTest::newRow("SID") << main("1 int 5 sid_wr=x\n") << u"t.txt:5:16: ожидался SID после sid_wr"_s;
        // cap_rd after cap_wr is not taken as a policy of key 1: at column 29, where it starts, it
        // is read as a new setting key.
        QTest::newRow("write before read") << main("1 int 5 0 cap_wr=alwayspass cap_rd=alwayspass\n")
                                           << u"t.txt:5:29: ожидался ключ настройки (число до 0xFFFFFFFF)"_s;
        // UTF-16LE with CR LF gives the same position as UTF-8: column 18 is the x after
        // "cap_rd=".
        QTest::newRow("line counted in UTF-16")
            << QByteArray("\xFF\xFE") +
                   Utf16LeBytes(u"cenrep\r\nversion 1\r\n[platsec]\r\n[main]\r\n1 int 5 0 cap_rd=x\r\n"_s)
            << u"t.txt:5:18: неизвестная возможность «x»"_s;
    }
    void refuses()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        // The row passes only on the whole message, file name, line and column included.
        QCOMPARE(SourceRefusal(text, kUid), message);
    }
};

ZENTRI_TEST(RepositoryTextParserRulesTest)
#include "RepositoryTextParserRulesTest.moc"
