// Reading a text repository source, section by section, into the file the phone's converter makes.
#include "RepositoryTextParser.h"

#include "AnyRepositoryFileWriter.h"
#include "RepositoryFileLayout.h"
#include "RepositoryTextCursor.h"
#include "RepositoryTextInheritance.h"
#include "RepositoryTextPolicyReader.h"
#include "RepositoryTextRecords.h"
#include "RepositoryTextSourceUtf8.h"
#include "RepositoryTextTimeStamp.h"
#include "RepositoryTextValueReader.h"
#include "base/Error.h"
#include "base/HexText.h"

#include <algorithm>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// The text's version the phone reads.
constexpr std::uint32_t kTextVersion = 1;
constexpr qsizetype kMaskWordLength = 4;
// The bytes of a short setting line with its end ("0x1 int 100 0x0").
constexpr qsizetype kShortLine = 16;
// The longest word the phone tries as a date.
constexpr qsizetype kLongestDateWord = 25;
// The bits a phone without multi-ROFS support (format versions 0 and 1) keeps for a setting's
// type, and drops from any metadata it reads; from version 2 on only kMetaTypeBits.
constexpr std::uint32_t kSingleRofsTypeBits = 0x70000000;

// Where each key's line starts, for the line that repeats it. Keys mostly come in rising order
// (every dump and the editor's sources): those are held in a sorted run without a node each, the
// others in a map.
class KeyLines
{
public:
    explicit KeyLines(qsizetype lineCount) { m_rising.reserve(static_cast<std::size_t>(lineCount)); }

    // The start of the key's earlier line, or none, when the key is then held at `at`.
    std::optional<qsizetype> Add(std::uint32_t key, qsizetype at)
    {
        if (m_rising.empty() || key > m_rising.back().first) {
            if (m_others.empty() || !m_others.contains(key)) {
                m_rising.emplace_back(key, at);
                return std::nullopt;
            }
            return m_others.at(key);
        }
        const auto found = std::lower_bound(m_rising.begin(), m_rising.end(), std::pair(key, qsizetype{0}),
                                            [](const auto& a, const auto& b) { return a.first < b.first; });
        if (found != m_rising.end() && found->first == key)
            return found->second;
        const auto [other, added] = m_others.emplace(key, at);
        if (!added)
            return other->second;
        return std::nullopt;
    }

private:
    std::vector<std::pair<std::uint32_t, qsizetype>> m_rising;
    std::map<std::uint32_t, qsizetype> m_others;
};

class SourceParser
{
public:
    SourceParser(QByteArrayView text, const QString& sourceName, std::uint8_t version)
        : m_in(text, sourceName), m_version(version)
    {}

    // Reads the whole text; nothing of it is held afterwards.
    void Read(std::uint32_t repositoryUid);
    // The bytes of the file read.
    QByteArray Bytes()
    {
        // The converter keeps settings and single policies in rising key order (each key is
        // there once), the order most sources already have.
        return AnyRepositoryFileBytes(m_file, m_policies->InKeyOrder(), m_settings->InKeyOrder(),
                                      DeletedCount::EveryVersion);
    }

private:
    void Header();
    // Whether the next word is this section's (in any case); the cursor past it if so.
    bool Section(QByteArrayView name);
    void Owner();
    void TimeStamp();
    void DefaultMeta();
    void PlatSec();
    // "low high" or "low mask = m" of a range line whose low key is read.
    void RangeTail(std::uint32_t& high, std::uint32_t& mask);
    // Reads the next setting line into the records; false at the end of the text.
    bool SettingLine(KeyLines& lines, Records<SettingView>& settings, Records<AccessPolicyView>& policies);

    RepositoryTextCursor m_in;
    std::uint8_t m_version;
    AnyRepositoryFile m_file;
    bool m_givenRead = false;
    bool m_givenWrite = false;
    PolicyPackage m_defaultRead{};
    PolicyPackage m_defaultWrite{};
    std::vector<char16_t> m_units;
    std::optional<Records<SettingView>> m_settings;
    std::optional<Records<AccessPolicyView>> m_policies;
};

void SourceParser::Header()
{
    m_in.SkipComments();
    const qsizetype at = m_in.Position();
    if (!RepositoryTextCursor::IsWord(m_in.WordAsWritten(), "cenrep"))
        m_in.Fail(at, u"ожидалось слово cenrep"_s);
    m_in.SkipComments();
    const qsizetype versionAt = m_in.Position();
    if (!RepositoryTextCursor::IsWord(m_in.WordAsWritten(), "version"))
        m_in.Fail(versionAt, u"ожидалось слово version"_s);
    m_in.SkipSpace();
    const qsizetype numberAt = m_in.Position();
    const std::optional<std::uint32_t> version = m_in.Unsigned(10);
    if (!version)
        m_in.Fail(numberAt, u"ожидался номер версии текста"_s);
    if (*version > kTextVersion)
        m_in.Fail(numberAt, u"версия текста %1 не поддерживается, телефон читает версию 1"_s.arg(*version));
}

bool SourceParser::Section(QByteArrayView name)
{
    m_in.SkipComments();
    return m_in.TakeWord(name);
}

void SourceParser::Owner()
{
    m_in.SkipSpace();
    const qsizetype at = m_in.Position();
    const bool prefixed = m_in.Get() == '0' && (m_in.Peek() == 'x' || m_in.Peek() == 'X');
    m_in.Get();
    const std::optional<std::uint32_t> owner = prefixed ? m_in.Unsigned(16) : std::nullopt;
    if (!owner)
        m_in.Fail(at, u"после [owner] ожидался UID вида 0x…"_s);
    m_file.owner = *owner;
}

void SourceParser::TimeStamp()
{
    // A date "YYYYMMDD:HHMMSS.MMMMMM" (month and day from zero), else a number of microseconds.
    m_in.SkipSpace();
    const qsizetype at = m_in.Position();
    const QString word = RepositoryTextCursor::Units(m_in.WordAsWritten()).toLower();
    if (word.size() <= kLongestDateWord) {
        if (const std::optional<std::int64_t> date = PhoneTimeOfDate(word)) {
            m_file.timeStamp = *date;
            return;
        }
    }
    m_in.MoveTo(at);
    const std::optional<std::int64_t> stamp = m_in.Signed64();
    if (!stamp)
        m_in.Fail(at, u"после [timestamp] ожидалась дата ГГГГММДД:ЧЧММСС.ММММММ или число микросекунд"_s);
    m_file.timeStamp = *stamp;
}

void SourceParser::RangeTail(std::uint32_t& high, std::uint32_t& mask)
{
    m_in.SkipSpace();
    const qsizetype at = m_in.Position();
    if (m_in.PeekIsDigit()) {
        const std::optional<std::uint32_t> value = m_in.Number();
        if (!value)
            m_in.Fail(at, u"ожидался верхний ключ диапазона"_s);
        high = *value;
        return;
    }
    if (!RepositoryTextCursor::IsWord(m_in.WordBeforeEqualSignAsWritten(kMaskWordLength), "mask"))
        m_in.Fail(at, u"ожидался верхний ключ диапазона или mask = …"_s);
    m_in.SkipSpace();
    // The phone takes one unit for the sign and stands past it when it is another.
    if (m_in.Peek() != '=')
        m_in.Fail(m_in.Position(), u"ожидался знак = после mask"_s, m_in.AtEnd() ? 0 : 1);
    m_in.Get();
    m_in.SkipSpace();
    const qsizetype maskAt = m_in.Position();
    const std::optional<std::uint32_t> value = m_in.Number();
    if (!value)
        m_in.Fail(maskAt, u"ожидалась маска ключей"_s);
    mask = *value;
}

void SourceParser::DefaultMeta()
{
    m_in.SkipComments();
    if (const std::optional<std::uint32_t> meta = m_in.NumberAfterSpace())
        m_file.defaultMeta = *meta;
    m_in.SkipComments();
    while (const std::optional<std::uint32_t> low = m_in.NumberAfterSpace()) {
        RangeMeta range{*low, 0, 0, 0};
        RangeTail(range.iHighKey, range.iKeyMask);
        m_in.SkipSpace();
        const qsizetype at = m_in.Position();
        const std::optional<std::uint32_t> meta = m_in.NumberAfterSpace();
        if (!meta)
            m_in.Fail(at, u"ожидались метаданные диапазона"_s);
        range.iMeta = *meta;
        m_file.rangeMeta.append(range);
        m_in.SkipComments();
    }
}

void SourceParser::PlatSec()
{
    m_in.SkipComments();
    m_givenRead = ReadPolicy(m_in, false, m_defaultRead);
    m_givenWrite = ReadPolicy(m_in, true, m_defaultWrite);
    m_file.defaultReadPolicy = BytesOf(m_defaultRead).toByteArray();
    m_file.defaultWritePolicy = BytesOf(m_defaultWrite).toByteArray();
    m_in.SkipComments();
    while (const std::optional<std::uint32_t> low = m_in.NumberAfterSpace()) {
        AccessPolicy range{*low, 0, 0, {}, {}};
        RangeTail(range.iHighKey, range.iKeyMask);
        const qsizetype at = m_in.Position();
        PolicyPackage rangeRead = m_defaultRead;
        PolicyPackage rangeWrite = m_defaultWrite;
        const bool givenRead = ReadPolicy(m_in, false, rangeRead);
        const bool givenWrite = ReadPolicy(m_in, true, rangeWrite);
        if (!givenRead && !givenWrite)
            m_in.Fail(at, u"у диапазона нет политик cap_rd, sid_rd, cap_wr или sid_wr"_s);
        range.iReadPolicy = BytesOf(rangeRead).toByteArray();
        range.iWritePolicy = BytesOf(rangeWrite).toByteArray();
        m_file.rangePolicies.append(range);
        m_in.SkipComments();
    }
    const qsizetype at = m_in.Position();
    if (!RepositoryTextCursor::IsWord(m_in.WordAsWritten(), "[main]"))
        m_in.Fail(at, u"после [platsec] ожидалась секция [main]"_s);
}

bool SourceParser::SettingLine(KeyLines& lines, Records<SettingView>& settings, Records<AccessPolicyView>& policies)
{
    m_in.SkipComments();
    if (m_in.AtEnd())
        return false;
    const qsizetype lineAt = m_in.Position();
    const std::optional<std::uint32_t> key = m_in.Number();
    if (!key)
        m_in.Fail(u"ожидался ключ настройки (число до 0xFFFFFFFF)"_s);
    m_in.SkipSpace();
    const qsizetype typeAt = m_in.Position();
    const QByteArrayView word = m_in.WordAsWritten();
    static constexpr QByteArrayView kTypes[] = {"int", "real", "string", "string8", "binary"};
    // The names as mostly written first, compared in place; then in any case.
    const QByteArrayView* type = RepositoryTextCursor::IsExactly(word, "int")      ? &kTypes[0]
                                 : RepositoryTextCursor::IsExactly(word, "string") ? &kTypes[2]
                                                                                   : nullptr;
    if (!type)
        type = std::find_if(std::begin(kTypes), std::end(kTypes),
                            [&](QByteArrayView name) { return RepositoryTextCursor::IsWord(word, name); });
    if (type == std::end(kTypes))
        m_in.Fail(typeAt, u"ожидался тип настройки: int, real, string, string8 или binary"_s);
    m_in.SkipSpace();
    // The record's key and meta go in front of the value, the meta once it is read.
    RecordBytes& record = settings.Bytes();
    const qsizetype recordAt = record.Size();
    settings.Start(*key);
    record.Commit(record.Room(8) + 8);
    ReadSettingValue(m_in, static_cast<SettingTextType>(type - std::begin(kTypes)), record, m_units);
    while (m_in.Peek() == ' ' || m_in.Peek() == '\t')
        m_in.Get();
    // A meta is a number right here; anything else leaves the meta to be inherited.
    std::optional<std::uint32_t> meta;
    if (m_in.Peek() != '\r')
        meta = m_in.Number();
    const std::uint32_t typeBits = m_version >= kFirstVersionWithGivenFlags ? kMetaTypeBits : kSingleRofsTypeBits;
    std::uint32_t stored = (meta ? *meta : InheritedMeta(m_file, *key)) & ~typeBits;
    if (m_version >= kFirstVersionWithGivenFlags) {
        // The converter takes a clean meta without the individual bit as not given.
        const bool individual = meta && !((*meta & kMetaClean) != 0 && (*meta & kMetaIndividual) == 0);
        stored = individual ? stored | kMetaIndividual : stored & ~kMetaIndividual;
    }
    ByteWriter head(record.Data() + recordAt, 8);
    head.U32(*key);
    head.U32(stored);
    PolicyPackage readPolicy = m_defaultRead;
    PolicyPackage writePolicy = m_defaultWrite;
    bool read = false;
    bool write = false;
    if (m_in.Peek() != '\r') {
        read = ReadPolicy(m_in, false, readPolicy);
        write = ReadPolicy(m_in, true, writePolicy);
    }

    if (const std::optional<qsizetype> earlier = lines.Add(*key, lineAt)) {
        const QByteArrayView before = m_in.Text().first(*earlier);
        m_in.Fail(lineAt, u"ключ %1 уже задан в строке %2"_s.arg(PrefixedHex(*key)).arg(before.count('\n') + 1));
    }
    if (read || write) {
        const bool flags = m_version >= kFirstVersionWithGivenFlags;
        const QByteArrayView readBytes = BytesOf(readPolicy);
        const QByteArrayView writeBytes = BytesOf(writePolicy);
        const qsizetype size = PolicyRecordSize(readBytes.size(), writeBytes.size());
        RecordBytes& bytes = policies.Bytes();
        policies.Start(*key);
        char* const at = bytes.Room(size);
        ByteWriter w(at, size);
        WritePolicyRecord(w, *key, flags && read ? 1u : 0u, flags && write ? 1u : 0u, readBytes, writeBytes);
        bytes.Commit(at + size);
    }
    return true;
}

void SourceParser::Read(std::uint32_t repositoryUid)
{
    namespace rf = repository_file;
    m_file.uids = {rf::kDirectFileStoreUid, 0, rf::kCentralRepositoryUid};
    m_file.streamPosition = rf::kStreamPosition;
    m_file.version = m_version;
    m_file.repositoryUid = repositoryUid;
    std::copy(AlwaysFailPolicy().begin(), AlwaysFailPolicy().end(), m_defaultRead.begin());
    m_defaultWrite = m_defaultRead;
    m_file.defaultReadPolicy = AlwaysFailPolicy().toByteArray();
    m_file.defaultWritePolicy = AlwaysFailPolicy().toByteArray();

    Header();
    m_in.SkipComments();
    const qsizetype protectedAt = m_in.Position();
    if (Section("protected")) {
        if (m_version < kFirstVersionWithKeyspaceType)
            m_in.Fail(protectedAt, u"protected хранит только формат версии 3"_s);
        m_file.keyspaceType = kProtectedKeyspace;
    }
    if (Section("[owner]"))
        Owner();
    if (Section("[timestamp]"))
        TimeStamp();
    if (Section("[defaultmeta]"))
        DefaultMeta();
    if (Section("[platsec]"))
        PlatSec();
    if (m_version >= kFirstVersionWithGivenFlags) {
        m_file.defaultPolicyHighKey = m_givenRead ? 1 : 0;
        m_file.defaultPolicyKeyMask = m_givenWrite ? 1 : 0;
    }

    // Room for the settings at once, instead of moving them to larger blocks as they grow: as
    // many bytes for their records, and as many for their single policies, as the text has, about
    // what each takes at most in a source, and room for a key in each of the shortest lines a
    // source mostly has. Room never written costs nothing; more is made should it not suffice.
    const qsizetype rest = m_in.Text().size() - m_in.Position();
    const qsizetype expected = rest / kShortLine + 1;
    m_settings.emplace(rest + 64);
    m_policies.emplace(rest + 64);
    KeyLines lines(expected);
    while (SettingLine(lines, *m_settings, *m_policies)) {
    }
}

QByteArray Compile(QByteArrayView bytes, std::uint32_t repositoryUid, std::uint8_t version, const QString& sourceName,
                   QByteArray* freed)
{
    QByteArray converted;
    SourceParser parser(RepositorySourceUtf8(bytes, sourceName, converted), sourceName, version);
    parser.Read(repositoryUid);
    // The text's memory freed before the file's bytes are made, so they take its place in the heap.
    converted = QByteArray();
    if (freed)
        *freed = QByteArray();
    return parser.Bytes();
}

} // namespace

QByteArray CompileRepositorySource(QByteArrayView bytes, std::uint32_t repositoryUid, std::uint8_t version,
                                   const QString& sourceName)
{
    return Compile(bytes, repositoryUid, version, sourceName, nullptr);
}

QByteArray CompileRepositorySource(QByteArray&& bytes, std::uint32_t repositoryUid, std::uint8_t version,
                                   const QString& sourceName)
{
    return Compile(bytes, repositoryUid, version, sourceName, &bytes);
}

} // namespace zentri
