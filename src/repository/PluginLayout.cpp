// Whether a repository file stands in the layout the editor writes, and what to say of a valid
// repository file that does not.
#include "PluginLayout.h"

#include "AnyRepositoryFile.h"
#include "RepositoryFileLayout.h"
#include "base/ByteReader.h"

#include <cstdint>

using namespace Qt::StringLiterals;

namespace zentri {
namespace rf = repository_file;

// Departures are checked in a fixed order (stream position, version, range policies, range
// metadata, policy-per-setting count, policy sizes), so the texts come out in that order and an
// empty list means the file matches on all six.
QStringList LayoutDepartures(const AnyRepositoryFile& file)
{
    QStringList departures;
    if (file.streamPosition != rf::kStreamPosition)
        departures.append(u"данные с байта %1"_s.arg(file.streamPosition));
    if (file.version > rf::kFormatVersion)
        departures.append(u"версия %1"_s.arg(file.version));
    if (!file.rangePolicies.isEmpty())
        departures.append(u"политики диапазонов: %1"_s.arg(file.rangePolicies.size()));
    if (!file.rangeMeta.isEmpty())
        departures.append(u"диапазоны метаданных: %1"_s.arg(file.rangeMeta.size()));
    if (file.singlePolicies.size() != file.settings.size())
        departures.append(
            u"одиночных политик %1 на %2 настроек"_s.arg(file.singlePolicies.size()).arg(file.settings.size()));
    // A policy package is kPolicySize less its one-byte descriptor header, so 8 bytes; `sized`
    // stays true only if both defaults and every single policy's read and write packages are 8
    // bytes.
    const auto policySize = [](const QByteArray& policy) { return policy.size() == rf::kPolicySize - 1; };
    bool sized = policySize(file.defaultReadPolicy) && policySize(file.defaultWritePolicy);
    for (const AccessPolicy& policy : file.singlePolicies)
        sized = sized && policySize(policy.iReadPolicy) && policySize(policy.iWritePolicy);
    if (!sized)
        departures.append(u"политики не по %1 байт"_s.arg(rf::kPolicySize - 1));
    return departures;
}

QString NotAPluginMessage(const QString& shownName, const AnyRepositoryFile& file, const QStringList& departures)
{
    bool counted = false;
    bool completed = false;
    for (const Setting& setting : file.settings) {
        // Any setting at key 1 counts as the tweak count, whatever its value.
        counted = counted || setting.iKey == static_cast<std::uint32_t>(rf::kEntryCountKey);
        // An entry is complete with its choice count, the ninth of its keys 100n..100n+8.
        completed = completed || (setting.iKey >= static_cast<std::uint32_t>(rf::kEntryKeyStep) &&
                                  setting.iKey <= static_cast<std::uint32_t>(INT32_MAX) &&
                                  setting.iKey % rf::kEntryKeyStep == rf::kEntryFieldCount - 1);
    }
    QStringList missing;
    if (!counted)
        missing.append(u"числа твиков (ключа 1)"_s);
    // With no departures the file is in the editor's layout, so the tweak line is always added,
    // even when some key like 108 exists.
    if (!completed || departures.isEmpty())
        missing.append(u"ни одного твика (ключей 100–108, 200–208 и так далее)"_s);
    if (!departures.isEmpty())
        missing.append(u"раскладки, которую пишет редактор (у него %1)"_s.arg(departures.join(u"; "_s)));
    return u"Файл репозитория %1 — исправный файл репозитория (версия %2, настроек: %3), но не плагин этого "
           u"редактора: в нём нет %4."_s.arg(shownName, QString::number(file.version),
                                             QString::number(file.settings.size()), missing.join(u", "_s));
}

bool InEditorLayout(QByteArrayView bytes, qsizetype start, std::int32_t count)
{
    // Offset 12 within a record: the read policy's descriptor header; the write policy's sits
    // kPolicySize (9) bytes further, at 21.
    constexpr int kReadPolicyAt = 4 + 4 + 4; // behind the key, the high key and the mask
    constexpr int kWritePolicyAt = kReadPolicyAt + rf::kPolicySize;
    const auto headerAt = [&bytes](qsizetype at) {
        return static_cast<std::uint8_t>(bytes[at]) == rf::kPolicyDescriptorHeader;
    };
    for (std::int32_t i = 0; i < count; ++i) {
        // Records are kAccessPolicyRecordSize (30) bytes apart: for start 33 and i = 2, the record
        // is at 93, with headers checked at 105 and 114.
        const qsizetype record = start + qsizetype(i) * rf::kAccessPolicyRecordSize;
        if (!headerAt(record + kReadPolicyAt) || !headerAt(record + kWritePolicyAt))
            return false;
    }
    const qsizetype tail = start + qsizetype(count) * rf::kAccessPolicyRecordSize;
    ByteReader in(bytes);
    in.Seek(tail);
    const std::uint32_t rangePolicies = in.U32();
    // Behind the single policies comes the range policy count, which must be 0, then the default
    // read and write policies, each opening with the 0x22 header.
    if (rangePolicies != 0 || !headerAt(tail + rf::kCountSize) || !headerAt(tail + rf::kCountSize + rf::kPolicySize))
        return false;
    // kPolicyTailSize is 22: the count and two 9-byte policies; the 4 skipped bytes are the
    // default metadata.
    in.Seek(tail + rf::kPolicyTailSize + 4); // behind the default metadata
    const std::uint32_t rangeMeta = in.U32();
    in.Skip(8); // the time stamp
    const std::uint32_t settings = in.U32();
    // in.Ok() turns false if any read ran past the bytes, so a short file never passes.
    return in.Ok() && rangeMeta == 0 && settings == static_cast<std::uint32_t>(count);
}

} // namespace zentri
