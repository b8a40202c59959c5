// Decoding a binary repository file of any version: the store header, the repository stream's
// policies, metadata, settings and deleted settings, every read bounds-checked.
#include "AnyRepositoryFile.h"

#include "RepositoryFileLayout.h"
#include "base/ByteReader.h"
#include "base/Error.h"
#include "base/HexText.h"
#include "base/Utf16Le.h"

#include <algorithm>
#include <bit>
#include <optional>

using namespace Qt::StringLiterals;

namespace zentri {
namespace rf = repository_file;
namespace {

// The phone reads a policy package into a buffer of at most 10000 bytes and a setting value into
// one of at most 2048 bytes; a longer descriptor fails the whole file.
constexpr std::uint32_t kMaxPolicyBytes = 10000;
constexpr std::uint32_t kMaxValueBytes = 2048;
constexpr std::uint8_t kLastVersion = 3;
constexpr std::uint8_t kFirstVersionWithDeletedSettings = 1;
constexpr std::uint8_t kFirstVersionWithDefaultPolicyKeys = 2;
constexpr std::uint8_t kFirstVersionWithKeyspaceType = 3;

// Smallest stored sizes of the counted records: an access policy with two empty packages, a
// range metadata record, a setting (an empty string value), a deleted setting's key.
constexpr qsizetype kLeastAccessPolicy = 4 + 4 + 4 + 1 + 1;
constexpr qsizetype kLeastRangeMeta = 16;
constexpr qsizetype kLeastSetting = 4 + 4 + 1 + 1;
constexpr qsizetype kLeastDeletedSetting = 4;

// A CRC-CCITT (polynomial 0x1021, initial value 0) over every second byte of the three UIDs,
// starting at byte `first`: the store's checked-UID checksum takes one half from each.
std::uint16_t UidCrc(const std::array<std::uint32_t, 3>& uids, int first)
{
    std::uint16_t crc = 0;
    for (int i = first; i < 12; i += 2) {
        const auto byte = static_cast<std::uint8_t>(uids[static_cast<std::size_t>(i / 4)] >> (8 * (i % 4)));
        crc = static_cast<std::uint16_t>(crc ^ (byte << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

std::uint32_t UidChecksum(const std::array<std::uint32_t, 3>& uids)
{
    return std::uint32_t{UidCrc(uids, 1)} << 16 | UidCrc(uids, 0);
}

// Reads fields through a ByteReader and turns the first failure into the damage message naming
// the offset where the failed field starts.
class FieldReader
{
public:
    explicit FieldReader(QByteArrayView bytes) : m_in(bytes) {}

    [[noreturn]] void Fail(qsizetype offset, const QString& what) const
    {
        throw Error(u"Файл репозитория повреждён: смещение %1: ожидалось %2."_s.arg(offset).arg(what));
    }

    qsizetype Position() const { return m_in.Position(); }
    qsizetype Remaining() const { return m_in.Remaining(); }
    void Seek(qsizetype position) { m_in.Seek(position); }

    std::uint8_t U8(const QString& what)
    {
        const qsizetype at = m_in.Position();
        const std::uint8_t v = m_in.U8();
        Check(at, what);
        return v;
    }
    std::uint32_t U32(const QString& what)
    {
        const qsizetype at = m_in.Position();
        const std::uint32_t v = m_in.U32();
        Check(at, what);
        return v;
    }
    std::uint64_t U64(const QString& what)
    {
        const qsizetype at = m_in.Position();
        const std::uint64_t v = m_in.U64();
        Check(at, what);
        return v;
    }

    // A record count, refused when the bytes left cannot hold that many records of the smallest size.
    qsizetype Count(const QString& what, qsizetype leastRecordSize)
    {
        const qsizetype at = m_in.Position();
        const std::uint32_t count = U32(what);
        const qsizetype most = m_in.Remaining() / leastRecordSize;
        if (count > static_cast<std::uint64_t>(most))
            Fail(at, u"%1 не больше %2"_s.arg(what).arg(most));
        return static_cast<qsizetype>(count);
    }

    // An 8-bit descriptor: a cardinality of twice the length plus the width flag (1 for 8-bit),
    // in one byte (value << 1), two bytes (value << 2 | 1) or four bytes (value << 3 | 3), then
    // the bytes. Bytes equal to `same` come back as a copy of it, sharing its storage. The damage
    // messages are made only when they are thrown.
    QByteArray Descriptor(const QString& what, const QString& whose, std::uint32_t maxBytes,
                          const QByteArray* same = nullptr)
    {
        const QByteArrayView bytes = DescriptorView(what, whose, maxBytes);
        if (same && *same == bytes)
            return *same;
        return bytes.toByteArray();
    }

    // The same descriptor's bytes where they stand in the file.
    QByteArrayView DescriptorView(const QString& what, const QString& whose, std::uint32_t maxBytes)
    {
        const qsizetype at = m_in.Position();
        const auto header = [&] { return u"заголовок %1"_s.arg(whose); };
        const std::uint8_t first = m_in.U8();
        std::uint32_t value = 0;
        if ((first & 1) == 0) {
            value = first >> 1;
        } else if ((first & 2) == 0) {
            const std::uint32_t second = m_in.U8();
            value = (first | second << 8) >> 2;
        } else {
            const std::uint32_t rest = m_in.U8() | std::uint32_t{m_in.U8()} << 8 | std::uint32_t{m_in.U8()} << 16;
            value = (first | rest << 8) >> 3;
        }
        if (!m_in.Ok())
            Fail(at, header());
        if ((value & 1) == 0)
            Fail(at, u"заголовок %1 с признаком 8-битных данных"_s.arg(whose));
        const std::uint32_t length = value >> 1;
        if (length > maxBytes)
            Fail(at, u"%1 не длиннее %2 байт"_s.arg(what).arg(maxBytes));
        const qsizetype start = m_in.Position();
        const QByteArrayView bytes = m_in.Bytes(length);
        if (!m_in.Ok())
            Fail(start, u"%1 из %2 байт"_s.arg(what).arg(length));
        return bytes;
    }

private:
    void Check(qsizetype at, const QString& what) const
    {
        if (!m_in.Ok())
            Fail(at, what);
    }

    ByteReader m_in;
};

// The packages of consecutive policies are mostly the same: such ones share one copy.
AccessPolicy ReadAccessPolicy(FieldReader& in, const AccessPolicy* previous)
{
    AccessPolicy policy;
    policy.iLowKey = in.U32(u"нижний ключ политики"_s);
    policy.iHighKey = in.U32(u"верхний ключ политики"_s);
    policy.iKeyMask = in.U32(u"маска ключей политики"_s);
    policy.iReadPolicy = in.Descriptor(u"политика чтения"_s, u"политики чтения"_s, kMaxPolicyBytes,
                                       previous ? &previous->iReadPolicy : nullptr);
    policy.iWritePolicy = in.Descriptor(u"политика записи"_s, u"политики записи"_s, kMaxPolicyBytes,
                                        previous ? &previous->iWritePolicy : nullptr);
    return policy;
}

QList<AccessPolicy> ReadAccessPolicies(FieldReader& in, const QString& what)
{
    const qsizetype count = in.Count(what, kLeastAccessPolicy);
    QList<AccessPolicy> policies;
    policies.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        policies.append(ReadAccessPolicy(in, policies.isEmpty() ? nullptr : &policies.constLast()));
    return policies;
}

Setting ReadSetting(FieldReader& in)
{
    Setting setting;
    setting.iKey = in.U32(u"ключ настройки"_s);
    setting.iMeta = in.U32(u"метаданные настройки"_s);
    const qsizetype typeAt = in.Position();
    const std::uint8_t type = in.U8(u"тип настройки 0, 1 или 2"_s);
    switch (type) {
    case rf::kSettingInt: setting.iValue = static_cast<std::int32_t>(in.U32(u"целое значение"_s)); break;
    case rf::kSettingReal: setting.iValue = std::bit_cast<double>(in.U64(u"вещественное значение"_s)); break;
    case rf::kSettingString: {
        const QByteArrayView bytes = in.DescriptorView(u"строка"_s, u"строки"_s, kMaxValueBytes);
        if (std::optional<QString> text = Utf16TextOf(bytes))
            setting.iValue = std::move(*text);
        else
            setting.iValue = bytes.toByteArray();
        break;
    }
    default: in.Fail(typeAt, u"тип настройки 0, 1 или 2"_s); // 3 marks a deleted setting, never stored
    }
    return setting;
}

} // namespace

bool IsUtf16Text(QByteArrayView bytes)
{
    return Utf16TextOf(bytes).has_value();
}

std::optional<QString> Utf16TextOf(QByteArrayView bytes)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    const bool allAscii = !bytes.isEmpty() && std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return (c >= 0x20 && c <= 0x7E) || c == '\t' || c == '\r' || c == '\n';
    });
    if (allAscii)
        return std::nullopt;
    QString text = Utf16LeText(bytes);
    if (!IsPlainText(text))
        return std::nullopt;
    return text;
}

bool IsPlainText(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
            return false;
        if (c < 0x20 && c != u'\t' && c != u'\r' && c != u'\n')
            return false;
    }
    return true;
}

AnyRepositoryFile ReadAnyRepositoryFile(QByteArrayView bytes)
{
    AnyRepositoryFile file;
    FieldReader in(bytes);

    // The direct file store: three UIDs and their checksum, then the root stream's position.
    file.uids[0] = in.U32(u"подпись 0x10000037"_s);
    if (file.uids[0] != rf::kDirectFileStoreUid)
        in.Fail(0, u"подпись 0x10000037"_s);
    file.uids[1] = in.U32(u"второй UID файла"_s);
    file.uids[2] = in.U32(u"третий UID файла"_s);
    const std::uint32_t checksum = UidChecksum(file.uids);
    if (in.U32(u"контрольная сумма UID %1"_s.arg(PrefixedHex(checksum))) != checksum)
        in.Fail(12, u"контрольная сумма UID %1"_s.arg(PrefixedHex(checksum)));
    const qsizetype positionAt = in.Position();
    file.streamPosition = in.U32(u"начало данных репозитория"_s);
    if (file.streamPosition < rf::kStreamPosition || file.streamPosition > static_cast<std::uint64_t>(bytes.size()))
        in.Fail(positionAt, u"начало данных репозитория от 20 до %1"_s.arg(bytes.size()));
    in.Seek(file.streamPosition);

    // The repository stream.
    const qsizetype versionAt = in.Position();
    file.version = in.U8(u"версия формата 0, 1, 2 или 3"_s);
    if (file.version > kLastVersion)
        in.Fail(versionAt, u"версия формата 0, 1, 2 или 3"_s);
    file.repositoryUid = in.U32(u"UID репозитория"_s);
    if (file.version >= kFirstVersionWithKeyspaceType)
        file.keyspaceType = in.U8(u"тип пространства ключей"_s);
    file.owner = in.U32(u"UID владельца"_s);
    file.singlePolicies = ReadAccessPolicies(in, u"число одиночных политик"_s);
    file.rangePolicies = ReadAccessPolicies(in, u"число политик диапазонов"_s);
    file.defaultReadPolicy =
        in.Descriptor(u"политика чтения по умолчанию"_s, u"политики чтения по умолчанию"_s, kMaxPolicyBytes);
    file.defaultWritePolicy =
        in.Descriptor(u"политика записи по умолчанию"_s, u"политики записи по умолчанию"_s, kMaxPolicyBytes);
    if (file.version >= kFirstVersionWithDefaultPolicyKeys) {
        file.defaultPolicyHighKey = in.U32(u"верхний ключ политики по умолчанию"_s);
        file.defaultPolicyKeyMask = in.U32(u"маска ключей политики по умолчанию"_s);
    }
    file.defaultMeta = in.U32(u"метаданные по умолчанию"_s);
    const qsizetype rangeMetaCount = in.Count(u"число диапазонов метаданных"_s, kLeastRangeMeta);
    file.rangeMeta.reserve(rangeMetaCount);
    for (qsizetype i = 0; i < rangeMetaCount; ++i) {
        RangeMeta range;
        range.iLowKey = in.U32(u"нижний ключ диапазона метаданных"_s);
        range.iHighKey = in.U32(u"верхний ключ диапазона метаданных"_s);
        range.iKeyMask = in.U32(u"маска ключей диапазона метаданных"_s);
        range.iMeta = in.U32(u"метаданные диапазона"_s);
        file.rangeMeta.append(range);
    }
    file.timeStamp = static_cast<std::int64_t>(in.U64(u"отметка времени"_s));

    const qsizetype settingCount = in.Count(u"число настроек"_s, kLeastSetting);
    file.settings.reserve(settingCount);
    for (qsizetype i = 0; i < settingCount; ++i)
        file.settings.append(ReadSetting(in));

    if (file.version >= kFirstVersionWithDeletedSettings) {
        const qsizetype deletedCount = in.Count(u"число удалённых настроек"_s, kLeastDeletedSetting);
        const qsizetype firstDeletedAt = in.Position();
        file.deletedSettings.reserve(deletedCount);
        for (qsizetype i = 0; i < deletedCount; ++i)
            file.deletedSettings.append(in.U32(u"ключ удалённой настройки"_s));
        // The phone keeps deleted settings in key order and refuses the file on a repeated key.
        QList<std::uint32_t> sorted = file.deletedSettings;
        std::sort(sorted.begin(), sorted.end());
        const auto repeated = std::adjacent_find(sorted.begin(), sorted.end());
        if (repeated != sorted.end()) {
            const auto second = std::find(file.deletedSettings.begin() + file.deletedSettings.indexOf(*repeated) + 1,
                                          file.deletedSettings.end(), *repeated);
            in.Fail(firstDeletedAt + 4 * (second - file.deletedSettings.begin()),
                    u"ключ удалённой настройки без повтора"_s);
        }
    }
    return file;
}

} // namespace zentri
