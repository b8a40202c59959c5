// Reading a binary repository file of any version where it stands: the store header, the
// repository stream's policies, metadata, settings and deleted settings, every read bounds-checked.
#include "AnyRepositoryFileView.h"

#include "RepositoryFileLayout.h"
#include "base/ByteReader.h"
#include "base/Error.h"
#include "base/HexText.h"

#include <algorithm>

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
// the offset where the failed field starts. What each field is called (a literal) goes into the
// message only when it is thrown.
class FieldReader
{
public:
    explicit FieldReader(QByteArrayView bytes) : m_in(bytes) {}

    [[noreturn, gnu::cold, gnu::noinline]] void Fail(qsizetype offset, const QString& what) const
    {
        throw Error(u"Файл репозитория повреждён: смещение %1: ожидалось %2."_s.arg(offset).arg(what));
    }
    [[noreturn, gnu::cold, gnu::noinline]] void Fail(qsizetype offset, const char16_t* what) const
    {
        Fail(offset, QString::fromUtf16(what));
    }

    qsizetype Position() const { return m_in.Position(); }
    qsizetype Remaining() const { return m_in.Remaining(); }
    void Seek(qsizetype position) { m_in.Seek(position); }

    std::uint8_t U8(const char16_t* what)
    {
        const qsizetype at = m_in.Position();
        const std::uint8_t v = m_in.U8();
        Check(at, what);
        return v;
    }
    std::uint32_t U32(const char16_t* what)
    {
        const qsizetype at = m_in.Position();
        const std::uint32_t v = m_in.U32();
        Check(at, what);
        return v;
    }
    std::uint64_t U64(const char16_t* what)
    {
        const qsizetype at = m_in.Position();
        const std::uint64_t v = m_in.U64();
        Check(at, what);
        return v;
    }

    // A record count, refused when the bytes left cannot hold that many records of the smallest size.
    qsizetype Count(const char16_t* what, qsizetype leastRecordSize)
    {
        const qsizetype at = m_in.Position();
        const std::uint32_t count = U32(what);
        const qsizetype most = m_in.Remaining() / leastRecordSize;
        if (count > static_cast<std::uint64_t>(most))
            Fail(at, u"%1 не больше %2"_s.arg(QString::fromUtf16(what)).arg(most));
        return static_cast<qsizetype>(count);
    }

    // An 8-bit descriptor's bytes where they stand: a cardinality of twice the length plus the
    // width flag (1 for 8-bit), in one byte (value << 1), two bytes (value << 2 | 1) or four bytes
    // (value << 3 | 3), then the bytes.
    QByteArrayView Descriptor(const char16_t* what, const char16_t* whose, std::uint32_t maxBytes)
    {
        const qsizetype at = m_in.Position();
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
        if (!m_in.Ok()) [[unlikely]]
            FailDescriptor(at, DescriptorFault::Header, what, whose, 0);
        if ((value & 1) == 0) [[unlikely]]
            FailDescriptor(at, DescriptorFault::Width, what, whose, 0);
        const std::uint32_t length = value >> 1;
        if (length > maxBytes) [[unlikely]]
            FailDescriptor(at, DescriptorFault::Length, what, whose, maxBytes);
        const qsizetype start = m_in.Position();
        const QByteArrayView bytes = m_in.Bytes(length);
        if (!m_in.Ok()) [[unlikely]]
            FailDescriptor(start, DescriptorFault::Bytes, what, whose, length);
        return bytes;
    }

private:
    enum class DescriptorFault
    {
        Header,
        Width,
        Length,
        Bytes,
    };

    // Kept out of the descriptor's reading, which runs for every policy and string value.
    [[noreturn, gnu::cold, gnu::noinline]] void FailDescriptor(qsizetype at, DescriptorFault fault,
                                                               const char16_t* what, const char16_t* whose,
                                                               std::uint32_t number) const
    {
        switch (fault) {
        case DescriptorFault::Header: Fail(at, u"заголовок %1"_s.arg(QString::fromUtf16(whose)));
        case DescriptorFault::Width:
            Fail(at, u"заголовок %1 с признаком 8-битных данных"_s.arg(QString::fromUtf16(whose)));
        case DescriptorFault::Length: Fail(at, u"%1 не длиннее %2 байт"_s.arg(QString::fromUtf16(what)).arg(number));
        case DescriptorFault::Bytes: Fail(at, u"%1 из %2 байт"_s.arg(QString::fromUtf16(what)).arg(number));
        }
        Q_UNREACHABLE();
    }

    void Check(qsizetype at, const char16_t* what) const
    {
        if (!m_in.Ok()) [[unlikely]]
            Fail(at, what);
    }

    ByteReader m_in;
};

void ReadAccessPolicy(FieldReader& in, AccessPolicyView& policy)
{
    policy.iLowKey = in.U32(u"нижний ключ политики");
    policy.iHighKey = in.U32(u"верхний ключ политики");
    policy.iKeyMask = in.U32(u"маска ключей политики");
    policy.iReadPolicy = in.Descriptor(u"политика чтения", u"политики чтения", kMaxPolicyBytes);
    policy.iWritePolicy = in.Descriptor(u"политика записи", u"политики записи", kMaxPolicyBytes);
}

void ReadSetting(FieldReader& in, SettingView& setting)
{
    setting.iKey = in.U32(u"ключ настройки");
    setting.iMeta = in.U32(u"метаданные настройки");
    const qsizetype typeAt = in.Position();
    const std::uint8_t type = in.U8(u"тип настройки 0, 1 или 2");
    switch (type) {
    case rf::kSettingInt:
        setting.kind = SettingView::Kind::Int;
        setting.number = in.U32(u"целое значение");
        break;
    case rf::kSettingReal:
        setting.kind = SettingView::Kind::Real;
        setting.number = in.U64(u"вещественное значение");
        break;
    case rf::kSettingString:
        setting.kind = SettingView::Kind::String;
        setting.bytes = in.Descriptor(u"строка", u"строки", kMaxValueBytes);
        break;
    default: in.Fail(typeAt, u"тип настройки 0, 1 или 2"_s); // 3 marks a deleted setting, never stored
    }
}

} // namespace

AnyRepositoryFileView ReadAnyRepositoryFileView(QByteArrayView bytes)
{
    AnyRepositoryFileView file;
    FieldReader in(bytes);

    // The direct file store: three UIDs and their checksum, then the root stream's position.
    file.uids[0] = in.U32(u"подпись 0x10000037");
    if (file.uids[0] != rf::kDirectFileStoreUid)
        in.Fail(0, u"подпись 0x10000037"_s);
    file.uids[1] = in.U32(u"второй UID файла");
    file.uids[2] = in.U32(u"третий UID файла");
    const std::uint32_t checksum = UidChecksum(file.uids);
    const QString checksumName = u"контрольная сумма UID %1"_s.arg(PrefixedHex(checksum));
    if (in.Remaining() < 4 || in.U32(u"контрольная сумма UID") != checksum)
        in.Fail(12, checksumName);
    const qsizetype positionAt = in.Position();
    file.streamPosition = in.U32(u"начало данных репозитория");
    if (file.streamPosition < rf::kStreamPosition || file.streamPosition > static_cast<std::uint64_t>(bytes.size()))
        in.Fail(positionAt, u"начало данных репозитория от 20 до %1"_s.arg(bytes.size()));
    in.Seek(file.streamPosition);

    // The repository stream.
    const qsizetype versionAt = in.Position();
    file.version = in.U8(u"версия формата 0, 1, 2 или 3");
    if (file.version > kLastVersion)
        in.Fail(versionAt, u"версия формата 0, 1, 2 или 3"_s);
    file.repositoryUid = in.U32(u"UID репозитория");
    if (file.version >= kFirstVersionWithKeyspaceType)
        file.keyspaceType = in.U8(u"тип пространства ключей");
    file.owner = in.U32(u"UID владельца");
    // The single policies and the settings are only checked here; the view reads them again.
    const qsizetype singleCount = in.Count(u"число одиночных политик", kLeastAccessPolicy);
    file.singlePolicies = RepositoryRecords<AccessPolicyView>(bytes, in.Position(), singleCount);
    AccessPolicyView policy;
    for (qsizetype i = 0; i < singleCount; ++i) {
        const std::uint32_t previousKey = policy.iLowKey;
        ReadAccessPolicy(in, policy);
        file.singlePoliciesInKeyOrder = file.singlePoliciesInKeyOrder && (i == 0 || policy.iLowKey > previousKey);
    }
    const qsizetype rangeCount = in.Count(u"число политик диапазонов", kLeastAccessPolicy);
    file.rangePolicies.resize(static_cast<std::size_t>(rangeCount));
    for (AccessPolicyView& range : file.rangePolicies)
        ReadAccessPolicy(in, range);
    file.defaultReadPolicy =
        in.Descriptor(u"политика чтения по умолчанию", u"политики чтения по умолчанию", kMaxPolicyBytes);
    file.defaultWritePolicy =
        in.Descriptor(u"политика записи по умолчанию", u"политики записи по умолчанию", kMaxPolicyBytes);
    if (file.version >= kFirstVersionWithDefaultPolicyKeys) {
        file.defaultPolicyHighKey = in.U32(u"верхний ключ политики по умолчанию");
        file.defaultPolicyKeyMask = in.U32(u"маска ключей политики по умолчанию");
    }
    file.defaultMeta = in.U32(u"метаданные по умолчанию");
    const qsizetype rangeMetaCount = in.Count(u"число диапазонов метаданных", kLeastRangeMeta);
    file.rangeMeta.resize(static_cast<std::size_t>(rangeMetaCount));
    for (RangeMeta& range : file.rangeMeta) {
        range.iLowKey = in.U32(u"нижний ключ диапазона метаданных");
        range.iHighKey = in.U32(u"верхний ключ диапазона метаданных");
        range.iKeyMask = in.U32(u"маска ключей диапазона метаданных");
        range.iMeta = in.U32(u"метаданные диапазона");
    }
    file.timeStamp = static_cast<std::int64_t>(in.U64(u"отметка времени"));

    const qsizetype settingCount = in.Count(u"число настроек", kLeastSetting);
    file.settings = RepositoryRecords<SettingView>(bytes, in.Position(), settingCount);
    SettingView setting;
    for (qsizetype i = 0; i < settingCount; ++i)
        ReadSetting(in, setting);

    if (file.version >= kFirstVersionWithDeletedSettings) {
        const qsizetype deletedCount = in.Count(u"число удалённых настроек", kLeastDeletedSetting);
        const qsizetype firstDeletedAt = in.Position();
        file.deletedSettings.resize(static_cast<std::size_t>(deletedCount));
        for (std::uint32_t& key : file.deletedSettings)
            key = in.U32(u"ключ удалённой настройки");
        // The phone keeps deleted settings in key order and refuses the file on a repeated key.
        std::vector<std::uint32_t> sorted = file.deletedSettings;
        std::sort(sorted.begin(), sorted.end());
        const auto repeated = std::adjacent_find(sorted.begin(), sorted.end());
        if (repeated != sorted.end()) {
            const auto& keys = file.deletedSettings;
            const auto second = std::find(std::find(keys.begin(), keys.end(), *repeated) + 1, keys.end(), *repeated);
            in.Fail(firstDeletedAt + 4 * (second - keys.begin()), u"ключ удалённой настройки без повтора"_s);
        }
    }
    return file;
}

void ReadStoredRecord(QByteArrayView file, qsizetype& at, AccessPolicyView& record)
{
    FieldReader in(file);
    in.Seek(at);
    ReadAccessPolicy(in, record);
    at = in.Position();
}

void ReadStoredRecord(QByteArrayView file, qsizetype& at, SettingView& record)
{
    FieldReader in(file);
    in.Seek(at);
    ReadSetting(in, record);
    at = in.Position();
}

} // namespace zentri
