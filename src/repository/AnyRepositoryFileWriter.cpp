// Writing a repository file of any version from its decoded model.
#include "AnyRepositoryFileWriter.h"

#include "RepositoryFileLayout.h"
#include "base/ByteWriter.h"

#include <cstdint>
#include <functional>

namespace zentri {
namespace {

// Writes the 8-bit descriptor form that the view's Descriptor reads back: the cardinality, then
// the bytes as they are. For example, 3 bytes give the value 7, which is written as the one byte
// 14, followed by the 3 bytes.
void WriteDescriptor(ByteWriter& w, QByteArrayView bytes)
{
    WriteCardinality(w, bytes.size());
    w.Bytes(bytes);
}

// The sizes of what the functions here write, so that the whole file is written into bytes set
// aside at once, a field costing no growth of the buffer.
qsizetype PoliciesSize(const QList<AccessPolicy>& policies)
{
    // The 4 counts the record count that WritePolicies writes ahead of the records. For single
    // policies, AnyRepositoryFileBytes takes these 4 off again, because FileBytes writes that
    // count itself.
    qsizetype size = 4;
    for (const AccessPolicy& p : policies)
        size += PolicyRecordSize(p.iReadPolicy.size(), p.iWritePolicy.size());
    return size;
}

qsizetype SettingSize(const Setting& s)
{
    // Every setting costs 9 bytes before its value: 4 for the key, 4 for the metadata and 1 for
    // the type byte. A QString is stored at two bytes per UTF-16 unit.
    if (std::holds_alternative<std::int32_t>(s.iValue))
        return 9 + 4;
    if (std::holds_alternative<double>(s.iValue))
        return 9 + 8;
    if (const auto* t = std::get_if<QString>(&s.iValue))
        return 9 + DescriptorSize(2 * t->size());
    return 9 + DescriptorSize(std::get<QByteArray>(s.iValue).size());
}

void WritePolicies(ByteWriter& w, const QList<AccessPolicy>& policies)
{
    w.U32(static_cast<std::uint32_t>(policies.size()));
    for (const AccessPolicy& p : policies)
        WritePolicyRecord(w, p.iLowKey, p.iHighKey, p.iKeyMask, p.iReadPolicy, p.iWritePolicy);
}

void WriteSetting(ByteWriter& w, const Setting& s)
{
    namespace rf = repository_file;
    w.U32(s.iKey);
    w.U32(s.iMeta);
    if (const auto* i = std::get_if<std::int32_t>(&s.iValue)) {
        w.U8(rf::kSettingInt);
        w.I32(*i);
    } else if (const auto* r = std::get_if<double>(&s.iValue)) {
        w.U8(rf::kSettingReal);
        w.F64(*r);
    } else if (const auto* t = std::get_if<QString>(&s.iValue)) {
        w.U8(rf::kSettingString);
        // The cardinality counts 2 × units bytes. Utf16 then writes the units, so a reader finds
        // one ordinary 8-bit descriptor without a QByteArray having been made.
        WriteCardinality(w, 2 * t->size());
        w.Utf16(*t);
    } else {
        w.U8(rf::kSettingString);
        WriteDescriptor(w, std::get<QByteArray>(s.iValue));
    }
}

} // namespace

QByteArray AnyFileDescriptor(QByteArrayView bytes)
{
    // Unlike FileBytes, this writer grows `out` as it goes and sets nothing aside beforehand.
    QByteArray out;
    ByteWriter w(out);
    WriteDescriptor(w, bytes);
    return out;
}

namespace {

// The single policies or the settings of a file: their bytes, their count, and how they are written.
struct RecordsPart
{
    // Excludes the 4-byte count, which FileBytes writes and counts among its fixed fields.
    qsizetype size = 0;
    qsizetype count = 0;
    std::function<void(ByteWriter&)> write;
};

QByteArray FileBytes(const AnyRepositoryFile& f, const RecordsPart& singlePolicies, const RecordsPart& settings,
                     DeletedCount deleted)
{
    namespace rf = repository_file;
    // Version 0 files have no deleted-settings list unless the caller asks for one with
    // DeletedCount::EveryVersion.
    const bool deletedWritten = f.version >= 1 || deleted == DeletedCount::EveryVersion;
    // Sums 20 header bytes, then version, repository UID, keyspace type (version 3), owner, single
    // count, and so on. For an empty version 0 file this gives 20+1+4+4+4+4+1+1+4+4+8+4 = 59
    // bytes.
    const qsizetype size = 20 + 1 + 4 + (f.version >= 3 ? 1 : 0) + 4 + 4 + singlePolicies.size +
                           PoliciesSize(f.rangePolicies) + DescriptorSize(f.defaultReadPolicy.size()) +
                           DescriptorSize(f.defaultWritePolicy.size()) + (f.version >= 2 ? 8 : 0) + 4 + 4 +
                           16 * f.rangeMeta.size() + 8 + 4 + settings.size +
                           (deletedWritten ? 4 + 4 * f.deletedSettings.size() : 0);
    QByteArray out(size, Qt::Uninitialized);
    ByteWriter w(out.data(), size);
    // The header is built from constants alone, so f.uids and f.streamPosition are never written.
    // The stream follows directly after these five words.
    w.U32(rf::kDirectFileStoreUid);
    w.U32(0);
    w.U32(rf::kCentralRepositoryUid);
    w.U32(rf::kUidChecksum);
    w.U32(rf::kStreamPosition);
    w.U8(f.version);
    w.U32(f.repositoryUid);
    if (f.version >= 3)
        w.U8(f.keyspaceType);
    w.U32(f.owner);
    w.U32(static_cast<std::uint32_t>(singlePolicies.count));
    singlePolicies.write(w);
    WritePolicies(w, f.rangePolicies);
    WriteDescriptor(w, f.defaultReadPolicy);
    WriteDescriptor(w, f.defaultWritePolicy);
    if (f.version >= 2) {
        w.U32(f.defaultPolicyHighKey);
        w.U32(f.defaultPolicyKeyMask);
    }
    w.U32(f.defaultMeta);
    w.U32(static_cast<std::uint32_t>(f.rangeMeta.size()));
    for (const RangeMeta& r : f.rangeMeta) {
        w.U32(r.iLowKey);
        w.U32(r.iHighKey);
        w.U32(r.iKeyMask);
        w.U32(r.iMeta);
    }
    w.U64(static_cast<std::uint64_t>(f.timeStamp));
    w.U32(static_cast<std::uint32_t>(settings.count));
    settings.write(w);
    if (deletedWritten) {
        w.U32(static_cast<std::uint32_t>(f.deletedSettings.size()));
        for (const std::uint32_t key : f.deletedSettings)
            w.U32(key);
    }
    // The sizes above and the fields written agree, or the file would be cut or padded.
    if (!w.Ok() || w.Left() != 0)
        qFatal("the repository file's size was reckoned wrongly");
    return out;
}

RecordsPart LaidOut(const LaidOutRecords& records)
{
    return {records.bytes.size(), records.count, [&records](ByteWriter& w) { w.Bytes(records.bytes); }};
}

} // namespace

qsizetype DescriptorSize(qsizetype size)
{
    // Uses the same thresholds as WriteCardinality. For example, 100 bytes give the value 201,
    // which needs the two-byte form, so the size is 2 + 100 = 102.
    const qsizetype value = 2 * size + 1;
    return (value < 128 ? 1 : value < 16384 ? 2 : 4) + size;
}

// The cardinality is twice the length, plus one, in its one-, two- or four-byte form: below 128,
// below 16384, and above.
void WriteCardinality(ByteWriter& w, qsizetype size)
{
    // For example, 70 bytes give the value 141. Since 141 is 128 or more, it is written as the
    // 16-bit value 141 << 2 | 1 = 565, and the reader recovers 141 by shifting right by 2.
    const auto value = static_cast<std::uint32_t>(2 * size + 1);
    if (value < 128)
        w.U8(static_cast<std::uint8_t>(value << 1));
    else if (value < 16384)
        w.U16(static_cast<std::uint16_t>(value << 2 | 1));
    else
        w.U32(value << 3 | 3);
}

qsizetype PolicyRecordSize(qsizetype readSize, qsizetype writeSize)
{
    // The 12 bytes hold the low key, high key and key mask.
    return 12 + DescriptorSize(readSize) + DescriptorSize(writeSize);
}

void WritePolicyRecord(ByteWriter& w, std::uint32_t lowKey, std::uint32_t highKey, std::uint32_t keyMask,
                       QByteArrayView read, QByteArrayView write)
{
    w.U32(lowKey);
    w.U32(highKey);
    w.U32(keyMask);
    WriteDescriptor(w, read);
    WriteDescriptor(w, write);
}

QByteArray AnyRepositoryFileBytes(const AnyRepositoryFile& f, DeletedCount deleted)
{
    qsizetype settingsSize = 0;
    for (const Setting& s : f.settings)
        settingsSize += SettingSize(s);
    // The 4 is taken off because FileBytes writes the single-policy count itself.
    const RecordsPart policies{PoliciesSize(f.singlePolicies) - 4, f.singlePolicies.size(), [&f](ByteWriter& w) {
                                   for (const AccessPolicy& p : f.singlePolicies)
                                       WritePolicyRecord(w, p.iLowKey, p.iHighKey, p.iKeyMask, p.iReadPolicy,
                                                         p.iWritePolicy);
                               }};
    const RecordsPart settings{settingsSize, f.settings.size(), [&f](ByteWriter& w) {
                                   for (const Setting& s : f.settings)
                                       WriteSetting(w, s);
                               }};
    return FileBytes(f, policies, settings, deleted);
}

// The laid-out bytes are copied into the file as they stand. Their count must match the number of
// records they hold, or a reader will misplace every field that comes after them.
QByteArray AnyRepositoryFileBytes(const AnyRepositoryFile& file, const LaidOutRecords& singlePolicies,
                                  const LaidOutRecords& settings, DeletedCount deleted)
{
    return FileBytes(file, LaidOut(singlePolicies), LaidOut(settings), deleted);
}

} // namespace zentri
