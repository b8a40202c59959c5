// Reading a text repository source, section by section, into the file the phone's converter makes.
#include "RepositoryTextParser.h"

#include "AnyRepositoryFileWriter.h"
#include "RepositoryFileLayout.h"
#include "RepositoryTextCursor.h"
#include "RepositoryTextInheritance.h"
#include "RepositoryTextPolicyReader.h"
#include "RepositoryTextTimeStamp.h"
#include "RepositoryTextValueReader.h"
#include "base/Error.h"
#include "base/HexText.h"
#include "base/Utf16Le.h"
#include "platform/CodePages.h"

#include <algorithm>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// The text's version the phone reads.
constexpr std::uint32_t kTextVersion = 1;
constexpr qsizetype kMaskWordLength = 4;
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

struct Line
{
    Setting setting;
    std::optional<QByteArray> read;
    std::optional<QByteArray> write;
    qsizetype at = 0;
};

class SourceParser
{
public:
    SourceParser(QStringView text, const QString& sourceName, std::uint8_t version)
        : m_in(text, sourceName), m_version(version)
    {}

    AnyRepositoryFile Parse(std::uint32_t repositoryUid);

private:
    void Header();
    // Whether the next word is this section's (in any case); the cursor past it if so.
    bool Section(QStringView name);
    void Owner();
    void TimeStamp();
    void DefaultMeta();
    void PlatSec();
    // "low high" or "low mask = m" of a range line whose low key is read.
    void RangeTail(std::uint32_t& high, std::uint32_t& mask);
    std::optional<Line> SettingLine();
    void AddSetting(Line line, KeyLines& lines);

    RepositoryTextCursor m_in;
    std::uint8_t m_version;
    AnyRepositoryFile m_file;
    bool m_givenRead = false;
    bool m_givenWrite = false;
};

void SourceParser::Header()
{
    m_in.SkipComments();
    const qsizetype at = m_in.Position();
    if (m_in.Word() != u"cenrep"_s)
        m_in.Fail(at, u"ожидалось слово cenrep"_s);
    m_in.SkipComments();
    const qsizetype versionAt = m_in.Position();
    if (m_in.Word() != u"version"_s)
        m_in.Fail(versionAt, u"ожидалось слово version"_s);
    m_in.SkipSpace();
    const qsizetype numberAt = m_in.Position();
    const std::optional<std::uint32_t> version = m_in.Unsigned(10);
    if (!version)
        m_in.Fail(numberAt, u"ожидался номер версии текста"_s);
    if (*version > kTextVersion)
        m_in.Fail(numberAt, u"версия текста %1 не поддерживается, телефон читает версию 1"_s.arg(*version));
}

bool SourceParser::Section(QStringView name)
{
    m_in.SkipComments();
    return m_in.TakeWord(name);
}

void SourceParser::Owner()
{
    m_in.SkipSpace();
    const qsizetype at = m_in.Position();
    const bool prefixed = m_in.Get() == u'0' && (m_in.Peek() == u'x' || m_in.Peek() == u'X');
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
    const QString word = m_in.Word();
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
    if (!m_in.Text().sliced(at).isEmpty() && m_in.Text()[at].isDigit()) {
        const std::optional<std::uint32_t> value = m_in.Number();
        if (!value)
            m_in.Fail(at, u"ожидался верхний ключ диапазона"_s);
        high = *value;
        return;
    }
    if (m_in.WordBeforeEqualSign(kMaskWordLength) != u"mask"_s)
        m_in.Fail(at, u"ожидался верхний ключ диапазона или mask = …"_s);
    m_in.SkipSpace();
    if (m_in.Get() != u'=')
        m_in.Fail(u"ожидался знак = после mask"_s);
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
    const std::optional<QByteArray> read = ReadPolicy(m_in, false);
    const std::optional<QByteArray> write = ReadPolicy(m_in, true);
    m_givenRead = read.has_value();
    m_givenWrite = write.has_value();
    m_file.defaultReadPolicy = read.value_or(AlwaysFailPolicy().toByteArray());
    m_file.defaultWritePolicy = write.value_or(AlwaysFailPolicy().toByteArray());
    m_in.SkipComments();
    while (const std::optional<std::uint32_t> low = m_in.NumberAfterSpace()) {
        AccessPolicy range{*low, 0, 0, {}, {}};
        RangeTail(range.iHighKey, range.iKeyMask);
        const qsizetype at = m_in.Position();
        const std::optional<QByteArray> rangeRead = ReadPolicy(m_in, false);
        const std::optional<QByteArray> rangeWrite = ReadPolicy(m_in, true);
        if (!rangeRead && !rangeWrite)
            m_in.Fail(at, u"у диапазона нет политик cap_rd, sid_rd, cap_wr или sid_wr"_s);
        range.iReadPolicy = rangeRead.value_or(m_file.defaultReadPolicy);
        range.iWritePolicy = rangeWrite.value_or(m_file.defaultWritePolicy);
        m_file.rangePolicies.append(range);
        m_in.SkipComments();
    }
    const qsizetype at = m_in.Position();
    if (m_in.Word() != u"[main]"_s)
        m_in.Fail(at, u"после [platsec] ожидалась секция [main]"_s);
}

std::optional<Line> SourceParser::SettingLine()
{
    m_in.SkipComments();
    if (m_in.AtEnd())
        return std::nullopt;
    Line line;
    line.at = m_in.Position();
    const std::optional<std::uint32_t> key = m_in.Number();
    if (!key)
        m_in.Fail(u"ожидался ключ настройки (число до 0xFFFFFFFF)"_s);
    line.setting.iKey = *key;
    m_in.SkipSpace();
    const qsizetype typeAt = m_in.Position();
    const QStringView word = m_in.WordAsWritten();
    static constexpr QStringView kTypes[] = {u"int", u"real", u"string", u"string8", u"binary"};
    const auto type = std::find_if(std::begin(kTypes), std::end(kTypes),
                                   [&](QStringView name) { return RepositoryTextCursor::IsWord(word, name); });
    if (type == std::end(kTypes))
        m_in.Fail(typeAt, u"ожидался тип настройки: int, real, string, string8 или binary"_s);
    m_in.SkipSpace();
    line.setting.iValue = ReadSettingValue(m_in, *type);
    while (m_in.Peek() == u' ' || m_in.Peek() == u'\t')
        m_in.Get();
    // A meta is a number right here; anything else leaves the meta to be inherited.
    std::optional<std::uint32_t> meta;
    if (m_in.Peek() != u'\r')
        meta = m_in.Number();
    const std::uint32_t typeBits = m_version >= kFirstVersionWithGivenFlags ? kMetaTypeBits : kSingleRofsTypeBits;
    std::uint32_t stored = meta.value_or(InheritedMeta(m_file, *key)) & ~typeBits;
    if (m_version >= kFirstVersionWithGivenFlags) {
        // The converter takes a clean meta without the individual bit as not given.
        const bool individual = meta && !((*meta & kMetaClean) != 0 && (*meta & kMetaIndividual) == 0);
        stored = individual ? stored | kMetaIndividual : stored & ~kMetaIndividual;
    }
    line.setting.iMeta = stored;
    if (m_in.Peek() != u'\r') {
        line.read = ReadPolicy(m_in, false);
        line.write = ReadPolicy(m_in, true);
    }
    return line;
}

void SourceParser::AddSetting(Line line, KeyLines& lines)
{
    const std::uint32_t key = line.setting.iKey;
    if (const std::optional<qsizetype> earlier = lines.Add(key, line.at)) {
        const QStringView before = m_in.Text().first(*earlier);
        m_in.Fail(line.at, u"ключ %1 уже задан в строке %2"_s.arg(PrefixedHex(key)).arg(before.count(u'\n') + 1));
    }
    if (line.read || line.write) {
        const bool flags = m_version >= kFirstVersionWithGivenFlags;
        const bool read = line.read.has_value();
        const bool write = line.write.has_value();
        m_file.singlePolicies.append({key, flags && read ? 1u : 0u, flags && write ? 1u : 0u,
                                      std::move(line.read).value_or(m_file.defaultReadPolicy),
                                      std::move(line.write).value_or(m_file.defaultWritePolicy)});
    }
    m_file.settings.append(std::move(line.setting));
}

AnyRepositoryFile SourceParser::Parse(std::uint32_t repositoryUid)
{
    namespace rf = repository_file;
    m_file.uids = {rf::kDirectFileStoreUid, 0, rf::kCentralRepositoryUid};
    m_file.streamPosition = rf::kStreamPosition;
    m_file.version = m_version;
    m_file.repositoryUid = repositoryUid;
    m_file.defaultReadPolicy = AlwaysFailPolicy().toByteArray();
    m_file.defaultWritePolicy = AlwaysFailPolicy().toByteArray();

    Header();
    m_in.SkipComments();
    const qsizetype protectedAt = m_in.Position();
    if (Section(u"protected")) {
        if (m_version < kFirstVersionWithKeyspaceType)
            m_in.Fail(protectedAt, u"protected хранит только формат версии 3"_s);
        m_file.keyspaceType = kProtectedKeyspace;
    }
    if (Section(u"[owner]"))
        Owner();
    if (Section(u"[timestamp]"))
        TimeStamp();
    if (Section(u"[defaultmeta]"))
        DefaultMeta();
    if (Section(u"[platsec]"))
        PlatSec();
    if (m_version >= kFirstVersionWithGivenFlags) {
        m_file.defaultPolicyHighKey = m_givenRead ? 1 : 0;
        m_file.defaultPolicyKeyMask = m_givenWrite ? 1 : 0;
    }

    // Each line holds a setting at most: room for them all at once, instead of moving the lists
    // to larger blocks as they grow. Room never written costs nothing. The line ends are found
    // by Qt's search, which goes through many characters at a time.
    qsizetype lineCount = 1;
    for (qsizetype end = m_in.Text().indexOf(u'\n', m_in.Position()); end >= 0;
         end = m_in.Text().indexOf(u'\n', end + 1))
        ++lineCount;
    m_file.settings.reserve(lineCount);
    m_file.singlePolicies.reserve(lineCount);
    KeyLines lines(lineCount);
    while (std::optional<Line> line = SettingLine())
        AddSetting(std::move(*line), lines);
    // The converter keeps settings and single policies in rising key order (each key is there
    // once), the order most sources already have.
    const auto settingKeys = [](const Setting& a, const Setting& b) { return a.iKey < b.iKey; };
    if (!std::is_sorted(m_file.settings.cbegin(), m_file.settings.cend(), settingKeys))
        std::sort(m_file.settings.begin(), m_file.settings.end(), settingKeys);
    const auto policyKeys = [](const AccessPolicy& a, const AccessPolicy& b) { return a.iLowKey < b.iLowKey; };
    if (!std::is_sorted(m_file.singlePolicies.cbegin(), m_file.singlePolicies.cend(), policyKeys))
        std::sort(m_file.singlePolicies.begin(), m_file.singlePolicies.end(), policyKeys);
    return std::move(m_file);
}

} // namespace

QString DecodeRepositorySource(QByteArrayView bytes, const QString& sourceName)
{
    const auto fail = [&](const QString& what) { throw Error(u"%1:1:1: %2"_s.arg(sourceName, what)); };
    if (bytes.startsWith("\xFF\xFE")) {
        if (bytes.size() % 2 != 0)
            fail(u"текст в UTF-16LE из нечётного числа байт"_s);
        return Utf16LeText(bytes.sliced(2));
    }
    const QByteArrayView utf8 = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    std::optional<QString> text = bytes.startsWith("\xFE\xFF") ? std::nullopt : ValidUtf8Text(utf8);
    if (!text)
        fail(u"текст не в UTF-8 и не в UTF-16LE с меткой порядка байт"_s);
    return *std::move(text);
}

AnyRepositoryFile ParseRepositorySource(QStringView text, std::uint32_t repositoryUid, std::uint8_t version,
                                        const QString& sourceName)
{
    return SourceParser(text, sourceName, version).Parse(repositoryUid);
}

QByteArray CompileRepositorySource(QByteArrayView bytes, std::uint32_t repositoryUid, std::uint8_t version,
                                   const QString& sourceName)
{
    QString text = DecodeRepositorySource(bytes, sourceName);
    const AnyRepositoryFile file = ParseRepositorySource(text, repositoryUid, version, sourceName);
    // The text's memory freed before the bytes are written, so they take its place in the heap.
    text = QString();
    return AnyRepositoryFileBytes(file, DeletedCount::EveryVersion);
}

} // namespace zentri
