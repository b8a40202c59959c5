// The package check: packages saved by the editor, and packages put together byte by byte with
// one fault each, with the exact findings they give.
#include "package/PackageCheck.h"

#include "archive/ZipRecords.h"
#include "base/Error.h"
#include "model/Codes.h"
#include "model/NumberText.h"
#include "package/Utf16TextFile.h"
#include "repository/AnyRepositoryFile.h"
#include "repository/RepositoryFileLayout.h"
#include "repository/RepositoryFileWriter.h"
#include "support/AnyRepositoryFileBytes.h"
#include "support/FlowFixture.h"
#include "support/RepositoryFileRecords.h"
#include "support/ScopedVariable.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>
#include <zlib.h>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;
namespace rf = zentri::repository_file;

namespace {

// Makes a package in the folder given and gives its path.
using Maker = std::function<QString(const QString& folder)>;

// One file of a package written byte by byte, stored as it is. The CRC and the size the headers
// declare can be set apart from the data's own.
struct RawEntry
{
    // Flags default to none, and the CRC and size are left unset, so ZipBytes writes the data's
    // own CRC and length unless a row asks for something else.
    RawEntry(QString entryName, QByteArray entryData, std::uint16_t entryFlags = 0,
             std::optional<std::uint32_t> declaredCrc = {}, std::optional<std::uint32_t> declaredSize = {})
        : name(std::move(entryName)), data(std::move(entryData)), flags(entryFlags), crc(declaredCrc),
          size(declaredSize)
    {}

    QString name;
    QByteArray data;
    // Extra general-purpose flags, such as kFlagEncrypted; ZipBytes always adds the UTF-8 name
    // flag to them.
    std::uint16_t flags;
    // When set, this value goes into both the local header and the central record in place of the
    // computed CRC, so the data no longer matches its check sum.
    std::optional<std::uint32_t> crc;
    // When set, this is declared as the uncompressed size; the compressed size is always the real
    // length of the data.
    std::optional<std::uint32_t> size;
};

// Builds the archive in two buffers. Each entry's local header, name and data go into the file,
// and its central record and name into a separate directory. After the loop the directory is
// appended, then the end record that points back at it.
QByteArray ZipBytes(const QList<RawEntry>& entries)
{
    QByteArray file;
    QByteArray directory;
    ByteWriter out(file);
    // The central records are collected apart so they can follow all the data, where the end
    // record's offset says they start.
    ByteWriter central(directory);
    for (const RawEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        // zlib's crc32, seeded with 0, over the entry's data exactly as it is written.
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(entry.data.constData()), static_cast<uInt>(entry.data.size())));
        zip::CentralRecord record;
        record.flags = static_cast<std::uint16_t>(entry.flags | zip::kFlagUtf8Name);
        // For example, the "checksum" row declares 0x12345678, and extracting that entry then
        // fails with the error in badEntry.
        record.crc = entry.crc.value_or(crc);
        record.compressedSize = static_cast<std::uint32_t>(entry.data.size());
        // For example, "one file too large" declares 268435457 bytes for Demo.plg, although its
        // data is only the short descriptor.
        record.uncompressedSize = entry.size.value_or(record.compressedSize);
        record.nameLength = static_cast<std::uint16_t>(name.size());
        // A name that ends in '/', such as "sub/", is marked as a folder; every other name as an
        // archive file.
        record.externalAttributes = entry.name.endsWith(u'/') ? zip::kAttrFolder : zip::kAttrArchive;
        // Taken before the local header is written, so it is where that header starts in the file.
        record.localHeaderOffset = static_cast<std::uint32_t>(file.size());
        zip::LocalHeader local;
        // The local header repeats the central record's flags, CRC, sizes and name length, so a
        // declared fault appears the same way in both places.
        local.flags = record.flags;
        local.crc = record.crc;
        local.compressedSize = record.compressedSize;
        local.uncompressedSize = record.uncompressedSize;
        local.nameLength = record.nameLength;
        local.Write(out);
        out.Bytes(name);
        out.Bytes(entry.data);
        record.Write(central);
        central.Bytes(name);
    }
    zip::EndRecord end;
    // Both counts are the number of entries given, duplicates included, since every entry gets its
    // own record.
    end.entriesOnDisk = end.totalEntries = static_cast<std::uint16_t>(entries.size());
    end.centralDirectorySize = static_cast<std::uint32_t>(directory.size());
    // The file so far ends with the last entry's data, so the directory starts exactly here.
    end.centralDirectoryOffset = static_cast<std::uint32_t>(file.size());
    out.Bytes(directory);
    end.Write(out);
    return file;
}

// Any Error that ValueToReal throws becomes nullopt, so Entry can fall back to storing the text as
// a string.
std::optional<double> Real(const QString& text)
{
    try {
        return ValueToReal(text);
    } catch (const Error&) {
        return std::nullopt;
    }
}

// A repository file of the settings added, in the order added. A number text that does not
// convert, like a real choice value that does not, is stored as a string, as a hand-made file may hold it.
class Settings
{
public:
    // Each setting first adds a policy for its key, so the policy count and the setting count stay
    // equal.
    Settings& Int(std::int32_t key, std::int32_t value)
    {
        Policy(key);
        WriteIntSetting(m_settings, key, value);
        return *this;
    }
    Settings& String(std::int32_t key, const QString& text)
    {
        Policy(key);
        WriteStringSetting(m_settings, key, text);
        return *this;
    }
    // A text that converts to an int is stored as an int; otherwise it is kept as text. For
    // example, the minimum "low" is stored as a string, and the check then finds it is not an
    // integer.
    Settings& Number(std::int32_t key, const QString& text)
    {
        const std::optional<std::int32_t> value = TryValueToInt(text);
        return value ? Int(key, *value) : String(key, text);
    }
    // The entry's fields and choices at the keys of entry number n.
    Settings& Entry(std::int32_t n, const TweakEntry& e)
    {
        // As the expected findings show, entry 1's description sits at key 101 and its choice
        // count at 108, so each entry has its own block of keys starting at m.
        const std::int32_t m = rf::kEntryKeyStep * n;
        // Keys m to m+8 hold, in order: name, description, UID, key, type, view type, minimum,
        // maximum and choice count.
        String(m, e.iName).String(m + 1, e.iDescription).Number(m + 2, e.iUid).Number(m + 3, e.iKey);
        Number(m + 4, e.iType).Number(m + 5, e.iViewType).Number(m + 6, e.iMinValue).Number(m + 7, e.iMaxValue);
        Number(m + 8, e.iChoiceCount);
        // Choice j takes two keys after the count: its description at m+8+2j-1 and its value at
        // m+8+2j. For entry 1, choice 1 uses keys 109 and 110.
        for (std::int32_t j = 1; j <= e.iChoices.size(); ++j) {
            const QString& value = e.iChoices[j - 1].iValue;
            const std::int32_t key = m + 8 + 2 * j;
            String(key - 1, e.iChoices[j - 1].iDescription);
            // Type 255 values go through Number. A type 253 value that converts to a real is
            // written as a real. Anything else is written as a string, for example "x.5" in the
            // "values of another type" row.
            if (e.iType == u"255"_s) {
                Number(key, value);
            } else if (const std::optional<double> real = Real(value); e.iType == u"253"_s && real) {
                Policy(key);
                WriteRealSetting(m_settings, key, *real);
            } else {
                String(key, value);
            }
        }
        return *this;
    }

    // The default UID, 0xFAC12345, matches the "fac12345" that the default descriptor names. The
    // "UID of six digits" row passes 0x00123456 so that the file and its name agree.
    QByteArray Bytes(std::uint32_t repositoryUid = 0xFAC12345) const
    {
        QByteArray file;
        ByteWriter out(file);
        out.U32(rf::kDirectFileStoreUid);
        out.U32(0);
        out.U32(rf::kCentralRepositoryUid);
        out.U32(rf::kUidChecksum);
        out.U32(rf::kStreamPosition);
        out.U8(rf::kFormatVersion);
        out.U32(repositoryUid);
        out.U32(rf::kOwnerUid);
        out.I32(m_count);
        out.Bytes(m_policies);
        QByteArray tail;
        // A further policy for key 0 follows the counted ones. It is not included in m_count.
        WritePolicy(tail, 0);
        out.Bytes(tail);
        out.Zeros(rf::kDefaultMetadataSize);
        out.I32(m_count);
        out.Bytes(m_settings);
        out.U32(0);
        return file;
    }

private:
    // Called before every setting write, so that every setting has exactly one policy and one
    // count.
    void Policy(std::int32_t key)
    {
        WritePolicy(m_policies, key);
        ++m_count;
    }

    QByteArray m_policies;
    QByteArray m_settings;
    std::int32_t m_count = 0;
};

// Three lines by default: title, description and the repository file's base name. Rows pass two or
// five lines to get the line-count findings.
QByteArray Descriptor(const QStringList& lines = {u"Demo"_s, u"Test"_s, u"fac12345"_s})
{
    return Utf16TextBytes(lines);
}

// A repository file with UID digits "12345", matching the default descriptor's "fac12345".
QByteArray Repository(const QList<TweakEntry>& entries = {Tone()})
{
    return RepositoryFileBytes(u"12345"_s, entries);
}

// The package "p.zrk" (or another name) of the files given.
Maker Raw(const QList<RawEntry>& entries, const QString& name = u"p.zrk"_s)
{
    // The lambda captures the entries and the name by value, so the Maker can run after the data
    // row's locals are gone.
    return [=](const QString& folder) {
        PutBytes(folder + name, ZipBytes(entries));
        return folder + name;
    };
}

// Demo's descriptor with the repository file given.
Maker WithRepository(const QByteArray& repository)
{
    // Keeps the descriptor and the "fac12345.cre" name fixed, so only the repository file's
    // content varies between rows.
    return Raw({{u"Demo.plg"_s, Descriptor()}, {u"fac12345.cre"_s, repository}});
}

Maker Saved(const QList<TweakEntry>& entries)
{
    // Builds the package through the editor's own save, with the Demo header, and returns the path
    // that save gives.
    return [=](const QString& folder) { return SavePlugin(folder, Demo(), entries); };
}

// Starts from what WithChoices makes of Tone with the given type and choices, then sets the name,
// key, view type and bounds. Every other field is left as WithChoices returns it.
TweakEntry Entry(const QString& name, const QString& key, const QString& type, const QString& kind,
                 const QString& minimum, const QString& maximum, const QList<TweakChoice>& choices = {})
{
    TweakEntry entry = WithChoices(Tone(), type, choices);
    entry.iName = name;
    entry.iKey = key;
    entry.iViewType = kind;
    entry.iMinValue = minimum;
    entry.iMaxValue = maximum;
    return entry;
}

} // namespace

class PackageCheckTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder; // the plugins folder, with its trailing "/"

private slots:
    // Qt runs init before each test function and before each of its data rows, so every row starts
    // with an emptied plugins folder.
    void init()
    {
        m_folder = EmptiedFolder(m_dir);
        QVERIFY(!m_folder.isEmpty());
    }

    // Each package gives exactly these findings, each line after "path: ", or the error (with %1
    // for the path); the package is left as it was, a missing one stays missing, and the temporary
    // folder holds nothing afterwards.
    void findings_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("error");

        // Expected for every entry whose data does not match its declared check sum. It is shared
        // by the "checksum" and "same name twice" rows.
        const QString badEntry =
            u"Packwell1: Invalid size or check sum of file or unsupported compression format - Native error: 00008"_s;

        // Every type and kind the editor offers, filled as the editor fills them: a bitmask's
        // bit 31 above its largest maximum, a UID list's separator code above its maximum of 0.
        QTest::newRow("saved by the editor")
            << Saved({Tone(), Second(),
                      Entry(u"Level"_s, u"7"_s, u"255"_s, u"1"_s, u"-1"_s, u"0x10"_s,
                            {{u"Off"_s, u"-1"_s}, {u"Full"_s, u"16"_s}}),
                      Entry(u"Scale"_s, u"8"_s, u"253"_s, u"1"_s, u"0"_s, u"2"_s,
                            {{u"Half"_s, u"0.5"_s}, {u"Double"_s, u"2"_s}}),
                      Entry(u"Mode"_s, u"9"_s, u"254"_s, u"1"_s, u"0"_s, u"0"_s, {{u"Fast"_s, u"fast"_s}}),
                      Entry(u"Flags"_s, u"10"_s, u"255"_s, u"4"_s, u"0"_s, u"0x7fffffff"_s,
                            {{u"Bit 0"_s, u"1"_s}, {u"Bit 31"_s, u"0x80000000"_s}}),
                      Entry(u"Apps"_s, u"11"_s, u"254"_s, u"2"_s, u"44"_s, u"0"_s),
                      Entry(u"Volume"_s, u"12"_s, u"255"_s, u"6"_s, u"0"_s, u"100"_s)})
            << QStringList() << QString();
        // The same two files as a save would write, but built by ZipBytes. No findings here shows
        // that the hand-built archive adds none of its own.
        QTest::newRow("put together by hand") << WithRepository(Repository()) << QStringList() << QString();

        // The same contents as the row above, so the file name is the only thing that differs.
        QTest::newRow("not .zrk") << Raw({{u"Demo.plg"_s, Descriptor()}, {u"fac12345.cre"_s, Repository()}}, u"p.zip"_s)
                                  << QStringList{u"Редактор не откроет пакет: его имя не кончается на «.zrk»."_s}
                                  << QString();
        QTest::newRow("checksum")
            << Raw({{u"Demo.plg"_s, Descriptor()}, {u"fac12345.cre"_s, Repository(), 0, 0x12345678}})
            << QStringList{u"Файл «fac12345.cre» в пакете не распаковывается: %1."_s.arg(badEntry)} << QString();
        QTest::newRow("names the editor skips")
            << Raw({{u"Demo.plg"_s, Descriptor()},
                    {u"fac12345.cre"_s, Repository()},
                    {u".."_s, "x"},
                    {u"/etc/Other.plg"_s, Descriptor()},
                    {u"sub/"_s, QByteArray()},
                    {u"sub/Other.plg"_s, Descriptor()}})
            << QStringList{u"Файл «..» в пакете назван недопустимо, редактор его пропустит."_s,
                           u"Файл «/etc/Other.plg» в пакете назван недопустимо, редактор его пропустит."_s,
                           u"Папка «sub/» в пакете: редактор берёт только файлы из его корня."_s,
                           u"Файл «sub/Other.plg» лежит в папке внутри пакета, а редактор берёт только файлы из его корня."_s}
            << QString();
        // Only the encrypted flag is set; the data stays readable, and the check reports the entry
        // from the flag alone.
        QTest::newRow("encrypted") << Raw({{u"Demo.plg"_s, Descriptor()},
                                           {u"fac12345.cre"_s, Repository(), zip::kFlagEncrypted}})
                                   << QStringList{u"Файл «fac12345.cre» в пакете зашифрован, редактор его пропустит."_s}
                                   << QString();
        // The copy that fails is replaced by the one that does not: which one failed cannot be told.
        QTest::newRow("same name twice")
            << Raw({{u"Demo.plg"_s, Descriptor()},
                    {u"fac12345.cre"_s, Repository(), 0, 0},
                    {u"fac12345.cre"_s, Repository()}})
            << QStringList{u"Файл «fac12345.cre» встречается в пакете не раз: при распаковке остаётся только последний."_s,
                           u"Файл в пакете не распаковывается: %1."_s.arg(badEntry)}
            << QString();
        QTest::newRow("no descriptor") << Raw({{u"fac12345.cre"_s, Repository()}})
                                       << QStringList{u"В пакете нет описания плагина — файла «.plg»."_s} << QString();
        QTest::newRow("two descriptors")
            << Raw({{u"Demo.plg"_s, Descriptor()}, {u"Other.plg"_s, Descriptor()}, {u"fac12345.cre"_s, Repository()}})
            << QStringList{u"В пакете не одно описание плагина, а 2: «Demo.plg», «Other.plg»; редактор прочтёт последнее."_s}
            << QString();
        // The descriptor names fac12345, but the repository file in the package is fac54321.
        QTest::newRow("repository file missing")
            << Raw({{u"Demo.plg"_s, Descriptor()}, {u"fac54321.cre"_s, Repository()}})
            << QStringList{u"Файла репозитория «fac12345.cre», который называет описание, в пакете нет."_s}
            << QString();
        // 268435457 plus 123 gives the total of 268435580. The first file is too large on its own,
        // and the sum is too large as well.
        QTest::newRow("one file too large")
            << Raw({{u"Demo.plg"_s, Descriptor(), 0, {}, 268435457}, {u"fac12345.cre"_s, "x", 0, {}, 123}})
            << QStringList{u"Пакет не похож на плагин: файл «Demo.plg» в нём занимает 268435457 байт."_s,
                           u"Пакет не похож на плагин: его файлы вместе занимают 268435580 байт."_s}
            << QString();
        // Neither declared size gives a finding alone, since each is below the 268435457 that the
        // row above finds too large. Their sum, 268435457, does give one.
        QTest::newRow("too large together")
            << Raw({{u"Demo.plg"_s, Descriptor(), 0, {}, 134217728}, {u"fac12345.cre"_s, "x", 0, {}, 134217729}})
            << QStringList{u"Пакет не похож на плагин: его файлы вместе занимают 268435457 байт."_s} << QString();

        QTest::newRow("descriptor of two lines")
            << Raw({{u"Demo.plg"_s, Descriptor({u"Demo"_s, u"fac12345"_s})}, {u"fac12345.cre"_s, Repository()}})
            << QStringList{u"Описание «Demo.plg» состоит не из трёх строк (название, описание, имя файла репозитория), а из 2."_s}
            << QString();
        // Five lines are given, and the finding says only that the descriptor is longer than
        // three.
        QTest::newRow("descriptor of four lines")
            << Raw({{u"Demo.plg"_s, Descriptor({u"Demo"_s, u"Test"_s, u"fac12345"_s, u"more"_s, u"and more"_s})},
                    {u"fac12345.cre"_s, Repository()}})
            << QStringList{u"Описание «Demo.plg» длиннее трёх строк (название, описание, имя файла репозитория)."_s}
            << QString();
        // Without "fac", the name gives 00012345, while the file holds FAC12345, so both the name
        // finding and the UID finding appear.
        QTest::newRow("base name without fac")
            << Raw({{u"Demo.plg"_s, Descriptor({u"Demo"_s, u"Test"_s, u"12345"_s})}, {u"12345.cre"_s, Repository()}})
            << QStringList{u"Третья строка описания «Demo.plg» — «12345», а должна быть «fac» и UID из 1–8 шестнадцатеричных цифр."_s,
                           u"Уид кре не сходится с названием файла «12345.cre»: в файле FAC12345, по названию 00012345."_s}
            << QString();
        // Built with Settings so that the file's UID matches its six-digit name. That leaves the
        // digit count as the only finding.
        QTest::newRow("UID of six digits")
            << Raw({{u"Demo.plg"_s, Descriptor({u"Demo"_s, u"Test"_s, u"fac123456"_s})},
                    {u"fac123456.cre"_s, Settings().Int(1, 1).Entry(1, Tone()).Bytes(0x00123456)}})
            << QStringList{u"UID плагина «123456» длиннее пяти цифр: поле UID редактора вмещает не больше пяти, и пакет в редакторе не откроется."_s}
            << QString();
        // A descriptor whose name is nothing but the extension.
        QTest::newRow("descriptor named .plg")
            << Raw({{u".plg"_s, Descriptor()}, {u"fac12345.cre"_s, Repository()}})
            << QStringList{u"Имя описания «.plg» не годится плагину: под ним редактор не сохранит плагин."_s}
            << QString();

        // The repository file holds UID 12346, while the descriptor names fac12345.
        QTest::newRow("UID unlike the name")
            << WithRepository(RepositoryFileBytes(u"12346"_s, {Tone()}))
            << QStringList{u"Уид кре не сходится с названием файла «fac12345.cre»: в файле FAC12346, по названию FAC12345."_s}
            << QString();
        // Cutting the last 10 bytes leaves the file shorter than its counts say.
        QTest::newRow("damaged repository file")
            << WithRepository(Repository().chopped(10))
            << QStringList{u"Файл репозитория «fac12345.cre» повреждён: он короче, чем обещают его счётчики."_s}
            << QString();
        QList<TweakChoice> choices;
        // The loop runs from 0 to kMaxChoices inclusive, giving one choice more than the maximum.
        // The finding is reported at key 108, entry 1's choice count.
        for (int j = 0; j <= kMaxChoices; ++j)
            choices.append({u"c"_s, QString::number(j)});
        QTest::newRow("46 choices")
            << WithRepository(Settings().Int(1, 1).Entry(1, WithChoices(u"255"_s, choices)).Bytes())
            << QStringList{u"Файл репозитория «fac12345.cre» повреждён: 46 вариантов выбора у ключа 108."_s}
            << QString();
        // Entry 2 (keys 200 to 208) is written before entry 1 (keys 100 and up), so key 100
        // follows key 208.
        QTest::newRow("keys not rising")
            << WithRepository(Settings().Int(1, 2).Entry(2, Second()).Entry(1, Tone()).Bytes())
            << QStringList{u"Твик 2 «Tone»: ключ 100 идёт после ключа 208, а ключи файла репозитория должны возрастать."_s}
            << QString();
        TweakEntry wordy = Tone();
        // One character over kMaxStringLength, which gives 1025 characters at key 101, entry 1's
        // description.
        wordy.iDescription = QString(rf::kMaxStringLength + 1, u'я');
        QTest::newRow("string too long")
            << WithRepository(Settings().Int(1, 1).Entry(1, wordy).Bytes())
            << QStringList{u"Твик 1 «Tone»: строка у ключа 101 длиной 1025 знаков, а телефон загружает строки не длиннее 1024."_s}
            << QString();
        // The count at key 1 claims 3 entries, but only 2 are written.
        QTest::newRow("entry count unlike the entries")
            << WithRepository(Settings().Int(1, 3).Entry(1, Tone()).Entry(2, Second()).Bytes())
            << QStringList{u"Число твиков в файле репозитория «fac12345.cre» (ключ 1) — 3, а твиков в нём 2."_s}
            << QString();
        // No Int(1, ...) call is made, so key 1 is missing altogether.
        QTest::newRow("no entry count")
            << WithRepository(Settings().Entry(1, Tone()).Bytes())
            << QStringList{u"В файле репозитория «fac12345.cre» нет числа твиков (ключа 1)."_s} << QString();
        // A repository file the phone reads but the editor did not write is told as such, and a
        // file the phone refuses for its end as damaged, as every command tells them.
        AnyRepositoryFile ranged = ReadAnyRepositoryFile(RepositoryFileBytes(u"12345"_s, {Tone()}));
        // Adds one range policy, 0x1000 to 0x1FFF, to an editor-written file read back in. The
        // phone still reads it, but it no longer has the editor's layout.
        ranged.rangePolicies.append({0x1000, 0x1FFF, 0, AlwaysPassPolicy(), AlwaysPassPolicy()});
        QTest::newRow("repository file of another layout")
            << WithRepository(AnyRepositoryFileBytes(ranged))
            << QStringList{u"Файл репозитория «fac12345.cre» — исправный файл репозитория (версия 1, настроек: 10), "
                           u"но не плагин этого редактора: в нём нет раскладки, которую пишет редактор (у него "
                           u"политики диапазонов: 1)."_s}
            << QString();
        // Drops the final four bytes, which is where the check expects the count of deleted
        // settings.
        QTest::newRow("no count of deleted settings")
            << WithRepository(RepositoryFileBytes(u"12345"_s, {Tone()}).chopped(4))
            << QStringList{u"Файл репозитория «fac12345.cre» повреждён: после настроек нет числа удалённых настроек."_s}
            << QString();

        // Its minimum of 5 is above its maximum of 1, yet the expected findings for it are only
        // the unknown type and the unknown kind.
        TweakEntry unknown = Entry(u"Odd"_s, u"13"_s, u"300"_s, u"9"_s, u"5"_s, u"1"_s);
        // Findings come in entry order. Entry 4 reuses entry 2's key 6, and the finding names
        // entry 2.
        QTest::newRow("author's mistakes")
            << Saved({Entry(QString(), u"5"_s, u"255"_s, u"1"_s, u"0"_s, u"10"_s),
                      Entry(u"Bass"_s, u"6"_s, u"255"_s, u"6"_s, u"10"_s, u"5"_s),
                      Entry(u"Level"_s, u"7"_s, u"255"_s, u"1"_s, u"0"_s, u"10"_s,
                            {{u"Low"_s, u"1"_s}, {u"High"_s, u"20"_s}}),
                      Entry(u"Copy"_s, u"6"_s, u"255"_s, u"1"_s, u"0"_s, u"10"_s), unknown})
            << QStringList{u"Твик 1 «»: у твика нет названия."_s,
                           u"Твик 2 «Bass»: минимум 10 больше максимума 5."_s,
                           u"Твик 3 «Level»: значение варианта 2 (20) вне пределов от 0 до 10."_s,
                           u"Твик 4 «Copy»: тот же ключ 6 в репозитории 0x10000001, что у твика 2 «Bass»."_s,
                           u"Твик 5 «Odd»: неизвестный тип значения «300»."_s,
                           u"Твик 5 «Odd»: неизвестный вид показа «9»."_s}
            << QString();
        // A list of choices that comes again is judged again: each value in its own entry's place.
        const QList<TweakChoice> levels{{u"Low"_s, u"1"_s}, {u"High"_s, u"2"_s}};
        // C and E differ from levels in one value each, and only those values are found out of
        // range.
        QTest::newRow("choices that come again")
            << Saved({Entry(u"A"_s, u"1"_s, u"255"_s, u"1"_s, u"0"_s, u"10"_s, levels),
                      Entry(u"B"_s, u"2"_s, u"255"_s, u"1"_s, u"0"_s, u"10"_s, levels),
                      Entry(u"C"_s, u"3"_s, u"255"_s, u"1"_s, u"0"_s, u"10"_s, {levels[0], {u"High"_s, u"30"_s}}),
                      Entry(u"D"_s, u"4"_s, u"255"_s, u"1"_s, u"0"_s, u"10"_s, levels),
                      Entry(u"E"_s, u"5"_s, u"255"_s, u"1"_s, u"0"_s, u"10"_s, {{u"Low"_s, u"20"_s}, levels[1]})})
            << QStringList{u"Твик 3 «C»: значение варианта 2 (30) вне пределов от 0 до 10."_s,
                           u"Твик 5 «E»: значение варианта 1 (20) вне пределов от 0 до 10."_s}
            << QString();
        // Written with Settings, which keeps texts that do not convert as strings, so the check
        // sees values of a type the editor would not write.
        QTest::newRow("values of another type")
            << WithRepository(
                   Settings()
                       .Int(1, 2)
                       .Entry(1, Entry(u"Tone"_s, u"5"_s, u"255"_s, u"1"_s, u"low"_s, u"5"_s, {{u"a"_s, u"abc"_s}}))
                       .Entry(2, Entry(u"Bass"_s, u"6"_s, u"253"_s, u"1"_s, u"0"_s, u"1.5"_s, {{u"b"_s, u"x.5"_s}}))
                       .Bytes())
            << QStringList{u"Твик 1 «Tone»: минимум «low» не переводится в целое число."_s,
                           u"Твик 1 «Tone»: значение варианта 1 «abc» не переводится в целое число."_s,
                           u"Твик 2 «Bass»: максимум «1.5» не переводится в целое число."_s,
                           u"Твик 2 «Bass»: значение варианта 1 «x.5» не переводится в вещественное число."_s}
            << QString();

        QTest::newRow("not a ZIP archive") << Maker([](const QString& folder) {
            PutBytes(folder + u"p.zrk"_s, "not an archive at all");
            return folder + u"p.zrk"_s;
        }) << QStringList() << u"Invalid archive file. - Native error: 00035"_s;
        // Nothing is created, so the path does not exist when the check runs.
        QTest::newRow("missing") << Maker([](const QString& folder) { return folder + u"p.zrk"_s; }) << QStringList()
                                 << u"Cannot open file \"%1\". No such file or directory"_s;
        // A directory stands at the package's path.
        QTest::newRow("a folder") << Maker([](const QString& folder) {
            QDir().mkpath(folder + u"p.zrk"_s);
            return folder + u"p.zrk"_s;
        }) << QStringList() << u"Cannot open file \"%1\". Is a directory"_s;
    }

    void findings()
    {
        QFETCH(Maker, make);
        QFETCH(QStringList, lines);
        QFETCH(QString, error);
        const QString path = make(m_folder);
        const QString temporary = m_folder + u"tmp"_s;
        QVERIFY(QDir().mkpath(temporary));
        const ScopedVariable tmpdir("TMPDIR", QFile::encodeName(temporary));
        const bool existed = QFileInfo::exists(path);
        const QByteArray before = Bytes(path);

        const CheckOutcome outcome = CheckPackage(path);
        QStringList found;
        for (const CheckFinding& finding : outcome.findings)
            found.append(FindingLine(finding));
        QStringList expected;
        for (const QString& line : std::as_const(lines))
            expected.append(path + u": "_s + line);
        QCOMPARE(found, expected);
        QCOMPARE(outcome.kind, error.isEmpty() ? CheckOutcome::Kind::Checked : CheckOutcome::Kind::Unreadable);
        // An empty error leaves the reason empty. Otherwise %1 becomes the path that was checked.
        QCOMPARE(outcome.reason, QString(error).replace(u"%1"_s, path));
        QCOMPARE(QFileInfo::exists(path), existed);
        QCOMPARE(Bytes(path), before);
        QCOMPARE(Files(temporary), QStringList());
    }

    // Each finding carries the code of its kind, whatever its text: packages with findings of
    // several kinds give their codes in the order of the findings.
    void findingCodes_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<QStringList>("codes");
        // The same names as in the findings row, plus a second Demo.plg at the end, which brings
        // in the duplicate-name code and the several-descriptors code.
        QTest::newRow("names the editor skips")
            << Raw({{u"Demo.plg"_s, Descriptor()},
                    {u"fac12345.cre"_s, Repository()},
                    {u".."_s, "x"},
                    {u"sub/"_s, QByteArray()},
                    {u"sub/Other.plg"_s, Descriptor()},
                    {u"Demo.plg"_s, Descriptor()}})
            << QStringList{u"file-name-unsafe"_s, u"folder-in-package"_s, u"file-in-folder"_s, u"file-name-duplicate"_s,
                           u"descriptor-several"_s};
        QTest::newRow("not .zrk, no descriptor") << Raw({{u"fac12345.cre"_s, Repository()}}, u"p.zip"_s)
                                                 << QStringList{u"package-not-zrk"_s, u"descriptor-missing"_s};
        // A declared CRC of 1 is enough to make the entry fail to extract.
        QTest::newRow("checksum") << Raw({{u"Demo.plg"_s, Descriptor()}, {u"fac12345.cre"_s, Repository(), 0, 1}})
                                  << QStringList{u"file-not-extracted"_s};
        QTest::newRow("base name without fac")
            << Raw({{u"Demo.plg"_s, Descriptor({u"Demo"_s, u"Test"_s, u"12345"_s})}, {u"12345.cre"_s, Repository()}})
            << QStringList{u"repository-name-invalid"_s, u"repository-uid-mismatch"_s};
        QTest::newRow("damaged repository file")
            << WithRepository(Repository().chopped(10)) << QStringList{u"repository-damaged"_s};
        AnyRepositoryFile ranged = ReadAnyRepositoryFile(Repository());
        ranged.rangePolicies.append({0x1000, 0x1FFF, 0, AlwaysPassPolicy(), AlwaysPassPolicy()});
        QTest::newRow("repository file of another layout")
            << WithRepository(AnyRepositoryFileBytes(ranged)) << QStringList{u"repository-not-plugin"_s};
        // Entry 2 is written before entry 1 and the count claims 3, so the key-order code comes
        // first, then the count mismatch.
        QTest::newRow("settings") << WithRepository(Settings().Int(1, 3).Entry(2, Second()).Entry(1, Tone()).Bytes())
                                  << QStringList{u"key-order"_s, u"entry-count-mismatch"_s};
        // Codes follow the entries in order. Entry 1 gives an empty name and an inverted range (10
        // above 0); entry 2 a choice out of range. Entry 3 gives the unknown type, the unknown
        // kind and key 5 taken from entry 1.
        QTest::newRow("author's mistakes")
            << Saved({Entry(QString(), u"5"_s, u"255"_s, u"1"_s, u"10"_s, u"0"_s),
                      Entry(u"Level"_s, u"7"_s, u"255"_s, u"1"_s, u"0"_s, u"10"_s, {{u"High"_s, u"20"_s}}),
                      Entry(u"Copy"_s, u"5"_s, u"300"_s, u"9"_s, u"0"_s, u"10"_s)})
            << QStringList{u"entry-name-empty"_s,   u"entry-range-inverted"_s, u"choice-out-of-range"_s,
                           u"entry-type-unknown"_s, u"entry-kind-unknown"_s,   u"entry-key-duplicate"_s};
        QTest::newRow("values of another type")
            << WithRepository(
                   Settings()
                       .Int(1, 2)
                       .Entry(1, Entry(u"Tone"_s, u"5"_s, u"255"_s, u"1"_s, u"low"_s, u"5"_s, {{u"a"_s, u"abc"_s}}))
                       .Entry(2, Entry(u"Bass"_s, u"6"_s, u"253"_s, u"1"_s, u"0"_s, u"1.5"_s, {{u"b"_s, u"x.5"_s}}))
                       .Bytes())
            << QStringList{u"entry-min-not-integer"_s, u"choice-not-integer"_s, u"entry-max-not-integer"_s,
                           u"choice-not-real"_s};
    }
    // Every row here must be checked without an unreadable error; only the codes are compared,
    // never the texts.
    void findingCodes()
    {
        QFETCH(Maker, make);
        QFETCH(QStringList, codes);
        const CheckOutcome outcome = CheckPackage(make(m_folder));
        QCOMPARE(outcome.kind, CheckOutcome::Kind::Checked);
        QStringList found;
        for (const CheckFinding& finding : outcome.findings)
            found.append(FindingCodeName(finding.code));
        QCOMPARE(found, codes);
    }
};

ZENTRI_TEST(PackageCheckTest)
#include "PackageCheckTest.moc"
