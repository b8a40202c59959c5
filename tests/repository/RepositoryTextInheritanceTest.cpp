// What the dump writes of the features later format versions add: a meta or policy on a line only
// where the file flags it as given or the phone would inherit another, the default policies, the
// keyspace type and the time stamp; version 0 and 1 files keep every meta and policy on the line.
#include "base/HexText.h"
#include "repository/AnyRepositoryFile.h"
#include "repository/RepositoryFileLayout.h"
#include "repository/RepositoryText.h"
#include "support/AnyRepositoryFileBytes.h"
#include "support/TestRegistry.h"
#include "support/TextLines.h"

#include <QTest>
#include <limits>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

const QByteArray kPass = PolicyPackage(1);
const QByteArray kFail = PolicyPackage(0);
const QByteArray kReadUserData = PolicyPackage(2, {15});
const QByteArray kWriteUserData = PolicyPackage(2, {16});

// A file of the version with always-pass default policies flagged as given.
AnyRepositoryFile Base(std::uint8_t version)
{
    AnyRepositoryFile f = EmptyRepositoryFile(version);
    f.defaultPolicyHighKey = version >= 2 ? 1 : 0;
    f.defaultPolicyKeyMask = version >= 2 ? 1 : 0;
    return f;
}

// One int setting 1 under key 0x10 with the stored meta, the default meta (0x01000000 unless
// given), and metadata ranges 0x10..0x1F (0x02000000) and, over it, keys 0x1X by mask (0x03000000).
AnyRepositoryFile MetaFile(std::uint8_t version, std::uint32_t meta, bool ranges,
                           std::uint32_t defaultMeta = 0x01000000)
{
    AnyRepositoryFile f = Base(version);
    f.defaultMeta = defaultMeta;
    if (ranges)
        f.rangeMeta = {{0x10, 0x1F, 0, 0x02000000}, {0x10, 0, 0xFFFFFFF0, 0x03000000}};
    f.settings = {{0x10, meta, 1}};
    return f;
}

// One int setting under key 0x10 with a single policy of the given flags and packages, under
// defaults that read with ReadUserData and write with WriteUserData.
AnyRepositoryFile SingleFile(std::uint8_t version, AccessPolicy single, bool range = false)
{
    AnyRepositoryFile f = Base(version);
    f.defaultReadPolicy = kReadUserData;
    f.defaultWritePolicy = kWriteUserData;
    single.iLowKey = 0x10;
    f.singlePolicies = {single};
    if (range)
        f.rangePolicies = {{0x00, 0xFF, 0, kFail, kFail}};
    f.settings = {{0x10, 0, 1}};
    return f;
}

// The lines after one that equals `from`, up to one that starts with `to` or the end.
QStringList Section(const QString& text, const QString& from, const QString& to = QString())
{
    const QStringList lines = TextLines(text);
    QStringList out;
    for (qsizetype i = lines.indexOf(from) + 1; i > 0 && i < lines.size(); ++i) {
        if (!to.isEmpty() && lines[i].startsWith(to))
            break;
        out << lines[i];
    }
    return out;
}

// The comment lines after the one naming the repository.
// The file is written and read back before it is printed, so each row is a file the writer lays out.
QString Dump(const AnyRepositoryFile& file)
{
    return RepositoryText(ReadAnyRepositoryFile(AnyRepositoryFileBytes(file)));
}

} // namespace

class RepositoryTextInheritanceTest : public QObject
{
    Q_OBJECT

private slots:
    // From version 2 a meta flagged 0x40000000 was given on the line and is written there without
    // the flag; an unflagged one is left out where the phone inherits the same from the last
    // covering range or the default, written as it is when clean, else written with a note.
    // Versions 0 and 1 write every meta.
    void printsMetaAsGiven_data()
    {
        QTest::addColumn<AnyRepositoryFile>("file");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("note");

        const QString line = u"0x00000010 int 1"_s;
        const QString note = u"# 0x00000010: метаданные %1 не заданы для настройки, но из [defaultMeta] телефон "
                             "вывел бы %2; записаны на строке, и телефон сочтёт их заданными"_s;
        QTest::newRow("version 0, the default")
            << MetaFile(0, 0x01000000, false) << line + u" 0x01000000"_s << QString();
        QTest::newRow("version 1, the default")
            << MetaFile(1, 0x01000000, false) << line + u" 0x01000000"_s << QString();
        QTest::newRow("version 1, individual bit")
            << MetaFile(1, 0x41000000, false) << line + u" 0x41000000"_s << QString();
        QTest::newRow("version 2, the default") << MetaFile(2, 0x01000000, false) << line << QString();
        QTest::newRow("version 3, the default") << MetaFile(3, 0x01000000, false) << line << QString();
        QTest::newRow("version 2, the last covering range") << MetaFile(2, 0x03000000, true) << line << QString();
        QTest::newRow("version 2, a range another covers after it")
            << MetaFile(2, 0x02000000, true) << line + u" 0x02000000"_s
            << note.arg(PrefixedHex(0x02000000), PrefixedHex(0x03000000));
        QTest::newRow("version 2, the default under a range")
            << MetaFile(2, 0x01000000, true) << line + u" 0x01000000"_s
            << note.arg(PrefixedHex(0x01000000), PrefixedHex(0x03000000));
        // A clean meta on the line without the flag is read as not given: the line keeps the bit,
        // so the file compiles back byte for byte, and the phone flags nothing.
        QTest::newRow("version 2, clean bit") << MetaFile(2, 0x81000000, false) << line + u" 0x81000000"_s << QString();
        QTest::newRow("version 3, clean, another meta")
            << MetaFile(3, 0x82000000, false) << line + u" 0x82000000"_s << QString();
        // A default meta that carries the individual bit gives a line without meta none of it.
        QTest::newRow("version 3, default with the individual bit")
            << MetaFile(3, 0x00000000, false, 0x40000000) << line << QString();
        QTest::newRow("version 2, type bits") << MetaFile(2, 0x31000000, false) << line << QString();
        QTest::newRow("version 3, another meta") << MetaFile(3, 0x00000000, false) << line + u" 0x00000000"_s
                                                 << note.arg(PrefixedHex(0), PrefixedHex(0x01000000));
        QTest::newRow("version 2, given") << MetaFile(2, 0x42000000, true) << line + u" 0x02000000"_s << QString();
        QTest::newRow("version 2, given, same as the default")
            << MetaFile(2, 0x41000000, false) << line + u" 0x01000000"_s << QString();
        QTest::newRow("version 3, given 0") << MetaFile(3, 0x40000000, false) << line + u" 0x00000000"_s << QString();
        // The phone's converter takes a clean meta without the flag as inherited: keep the flag.
        QTest::newRow("version 2, given and clean")
            << MetaFile(2, 0xC1000000, false) << line + u" 0xc1000000"_s << QString();
    }
    void printsMetaAsGiven()
    {
        QFETCH(AnyRepositoryFile, file);
        QFETCH(QString, line);
        QFETCH(QString, note);
        const QString text = Dump(file);
        QCOMPARE(Section(text, u"[Main]"_s), QStringList{line});
        QCOMPARE(DumpNotes(text), note.isEmpty() ? QStringList() : QStringList{note});
    }

    // From version 2 a single policy's high key and mask flag its read and write policy as given:
    // the line carries a policy where its flag is set, or where the default it would get instead
    // holds another package; a line without either makes no single policy at all. Version 1 lines
    // carry both.
    void printsSinglePoliciesAsGiven_data()
    {
        QTest::addColumn<AnyRepositoryFile>("file");
        QTest::addColumn<QString>("policies");
        QTest::addColumn<QStringList>("notes");

        const QString flags = u"# ключ 0x00000010: признаки заданных политик чтения и записи %1 и %2, из текста "
                              "телефон поставит %3 и %4"_s;
        const auto flagNote = [&](std::uint32_t h, std::uint32_t m, std::uint32_t nh, std::uint32_t nm) {
            return flags.arg(PrefixedHex(h), PrefixedHex(m), PrefixedHex(nh), PrefixedHex(nm));
        };
        QTest::newRow("both given") << SingleFile(2, {0, 1, 1, kPass, kFail})
                                    << u" cap_rd=alwayspass cap_wr=alwaysfail"_s << QStringList();
        QTest::newRow("read given") << SingleFile(2, {0, 1, 0, kPass, kWriteUserData}) << u" cap_rd=alwayspass"_s
                                    << QStringList();
        QTest::newRow("write given") << SingleFile(3, {0, 0, 1, kReadUserData, kFail}) << u" cap_wr=alwaysfail"_s
                                     << QStringList();
        QTest::newRow("given, same as the default") << SingleFile(2, {0, 1, 1, kReadUserData, kWriteUserData})
                                                    << u" cap_rd=ReadUserData cap_wr=WriteUserData"_s << QStringList();
        QTest::newRow("read given, write not the default")
            << SingleFile(2, {0, 1, 0, kPass, kFail}) << u" cap_rd=alwayspass cap_wr=alwaysfail"_s
            << QStringList{flagNote(1, 0, 1, 1)};
        QTest::newRow("flag 2") << SingleFile(2, {0, 2, 0, kPass, kWriteUserData}) << u" cap_rd=alwayspass"_s
                                << QStringList{flagNote(2, 0, 1, 0)};
        // A package the phone refuses is held as always fail, the same as an always-fail default.
        AnyRepositoryFile refused = SingleFile(2, {0, 0, 1, QByteArray::fromHex("0300"), kPass});
        refused.defaultReadPolicy = kFail;
        QTest::newRow("write given, read refused like the default")
            << refused << u" cap_wr=alwayspass"_s << QStringList();
        QTest::newRow("neither given") << SingleFile(2, {0, 0, 0, kReadUserData, kWriteUserData}) << QString()
                                       << QStringList{u"# Одиночная политика ключа 0x00000010 без признаков заданных "
                                                      "политик не имеет записи в тексте: телефон применит к ключу те "
                                                      "же политики по умолчанию"_s};
        QTest::newRow("neither given, a range over the key")
            << SingleFile(2, {0, 0, 0, kReadUserData, kWriteUserData}, true)
            << u" cap_rd=ReadUserData cap_wr=WriteUserData"_s << QStringList{flagNote(0, 0, 1, 1)};
        QTest::newRow("version 1, no flags") << SingleFile(1, {0, 0, 0, kReadUserData, kWriteUserData})
                                             << u" cap_rd=ReadUserData cap_wr=WriteUserData"_s << QStringList();
    }
    void printsSinglePoliciesAsGiven()
    {
        QFETCH(AnyRepositoryFile, file);
        QFETCH(QString, policies);
        QFETCH(QStringList, notes);
        const QString text = Dump(file);
        const QString meta = file.version >= 2 ? QString() : u" 0x00000000"_s;
        QCOMPARE(Section(text, u"[Main]"_s), QStringList{u"0x00000010 int 1"_s + meta + policies});
        QCOMPARE(DumpNotes(text), notes);
    }

    // From version 2 the default policies' flags say whether [platsec] gave each: a default left
    // out is always fail. Version 1 writes both.
    void printsDefaultPoliciesAsGiven_data()
    {
        QTest::addColumn<std::uint8_t>("version");
        QTest::addColumn<std::uint32_t>("highKey");
        QTest::addColumn<std::uint32_t>("mask");
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QByteArray>("write");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("note");

        const QString note = u"# политика по умолчанию: признаки заданных политик чтения и записи %1 и %2, из "
                             "текста телефон поставит %3 и %4"_s;
        QTest::newRow("both given") << std::uint8_t{2} << 1u << 1u << kFail << kPass
                                    << QStringList{u"cap_rd=alwaysfail cap_wr=alwayspass"_s} << QString();
        QTest::newRow("neither given") << std::uint8_t{2} << 0u << 0u << kFail << kFail << QStringList() << QString();
        QTest::newRow("write given") << std::uint8_t{3} << 0u << 1u << kFail << kReadUserData
                                     << QStringList{u"cap_wr=ReadUserData"_s} << QString();
        QTest::newRow("read not given, not always fail")
            << std::uint8_t{2} << 0u << 1u << kPass << kPass << QStringList{u"cap_rd=alwayspass cap_wr=alwayspass"_s}
            << note.arg(PrefixedHex(0), PrefixedHex(1), PrefixedHex(1), PrefixedHex(1));
        QTest::newRow("version 1") << std::uint8_t{1} << 0u << 0u << kFail << kFail
                                   << QStringList{u"cap_rd=alwaysfail cap_wr=alwaysfail"_s} << QString();
    }
    void printsDefaultPoliciesAsGiven()
    {
        QFETCH(std::uint8_t, version);
        QFETCH(std::uint32_t, highKey);
        QFETCH(std::uint32_t, mask);
        QFETCH(QByteArray, read);
        QFETCH(QByteArray, write);
        QFETCH(QStringList, lines);
        QFETCH(QString, note);
        AnyRepositoryFile file = Base(version);
        file.defaultPolicyHighKey = highKey;
        file.defaultPolicyKeyMask = mask;
        file.defaultReadPolicy = read;
        file.defaultWritePolicy = write;
        const QString text = Dump(file);
        QCOMPARE(Section(text, u"[platsec]"_s, u"[Main]"_s), lines);
        QCOMPARE(DumpNotes(text), note.isEmpty() ? QStringList() : QStringList{note});
    }

    // The sections before the metadata, in the order the phone reads them: "protected" for keyspace
    // type 1 of a version 3 file (another type only noted), the owner, the time stamp in decimal.
    void printsHeaderSections_data()
    {
        QTest::addColumn<std::uint8_t>("version");
        QTest::addColumn<std::uint8_t>("keyspaceType");
        QTest::addColumn<std::uint32_t>("owner");
        QTest::addColumn<qint64>("timeStamp");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("note");

        QTest::newRow("version 3, type 0")
            << std::uint8_t{3} << std::uint8_t{0} << 0u << 0LL << QStringList() << QString();
        QTest::newRow("version 3, protected")
            << std::uint8_t{3} << std::uint8_t{1} << 0u << 0LL << QStringList{u"protected"_s} << QString();
        QTest::newRow("version 3, type 7") << std::uint8_t{3} << std::uint8_t{7} << 0u << 0LL << QStringList()
                                           << u"# Тип пространства ключей 7 не имеет записи в тексте"_s;
        QTest::newRow("version 1, time stamp") << std::uint8_t{1} << std::uint8_t{0} << 0u << 63'400'000'000'000'000LL
                                               << QStringList{u"[timestamp]"_s, u"63400000000000000"_s} << QString();
        QTest::newRow("version 0, largest time stamp")
            << std::uint8_t{0} << std::uint8_t{0} << 0u << std::numeric_limits<qint64>::max()
            << QStringList{u"[timestamp]"_s, u"9223372036854775807"_s} << QString();
        QTest::newRow("version 2, negative time stamp")
            << std::uint8_t{2} << std::uint8_t{0} << 0u << -5LL << QStringList{u"[timestamp]"_s, u"-5"_s} << QString();
        QTest::newRow("version 3, all of them")
            << std::uint8_t{3} << std::uint8_t{1} << 0xE9066A16u << 1LL
            << QStringList{u"protected"_s, u"[owner]"_s, u"0xe9066a16"_s, u"[timestamp]"_s, u"1"_s} << QString();
    }
    void printsHeaderSections()
    {
        QFETCH(std::uint8_t, version);
        QFETCH(std::uint8_t, keyspaceType);
        QFETCH(std::uint32_t, owner);
        QFETCH(qint64, timeStamp);
        QFETCH(QStringList, lines);
        QFETCH(QString, note);
        AnyRepositoryFile file = Base(version);
        file.keyspaceType = keyspaceType;
        file.owner = owner;
        file.timeStamp = timeStamp;
        const QString text = Dump(file);
        QStringList before;
        for (const QString& line : TextLines(text).mid(2)) {
            if (line == u"[defaultMeta]"_s)
                break;
            if (!line.startsWith(u'#'))
                before << line;
        }
        QCOMPARE(before, lines);
        QCOMPARE(DumpNotes(text), note.isEmpty() ? QStringList() : QStringList{note});
    }
};

ZENTRI_TEST(RepositoryTextInheritanceTest)
#include "RepositoryTextInheritanceTest.moc"
