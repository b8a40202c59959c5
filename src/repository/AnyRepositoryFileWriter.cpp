// Writing a repository file of any version from its decoded model.
#include "AnyRepositoryFileWriter.h"

#include "RepositoryFileLayout.h"
#include "base/ByteWriter.h"

#include <cstdint>

namespace zentri {
namespace {

void WritePolicies(ByteWriter& w, const QList<AccessPolicy>& policies)
{
    w.U32(static_cast<std::uint32_t>(policies.size()));
    for (const AccessPolicy& p : policies) {
        w.U32(p.iLowKey);
        w.U32(p.iHighKey);
        w.U32(p.iKeyMask);
        w.Bytes(AnyFileDescriptor(p.iReadPolicy));
        w.Bytes(AnyFileDescriptor(p.iWritePolicy));
    }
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
        QByteArray text;
        ByteWriter(text).Utf16(*t);
        w.Bytes(AnyFileDescriptor(text));
    } else {
        w.U8(rf::kSettingString);
        w.Bytes(AnyFileDescriptor(std::get<QByteArray>(s.iValue)));
    }
}

} // namespace

QByteArray AnyFileDescriptor(QByteArrayView bytes)
{
    QByteArray out;
    ByteWriter w(out);
    const auto value = static_cast<std::uint32_t>(2 * bytes.size() + 1);
    if (value < 128)
        w.U8(static_cast<std::uint8_t>(value << 1));
    else
        w.U16(static_cast<std::uint16_t>(value << 2 | 1));
    w.Bytes(bytes);
    return out;
}

QByteArray AnyRepositoryFileBytes(const AnyRepositoryFile& f, DeletedCount deleted)
{
    namespace rf = repository_file;
    QByteArray out;
    ByteWriter w(out);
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
    WritePolicies(w, f.singlePolicies);
    WritePolicies(w, f.rangePolicies);
    w.Bytes(AnyFileDescriptor(f.defaultReadPolicy));
    w.Bytes(AnyFileDescriptor(f.defaultWritePolicy));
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
    w.U32(static_cast<std::uint32_t>(f.settings.size()));
    for (const Setting& s : f.settings)
        WriteSetting(w, s);
    if (f.version >= 1 || deleted == DeletedCount::EveryVersion) {
        w.U32(static_cast<std::uint32_t>(f.deletedSettings.size()));
        for (const std::uint32_t key : f.deletedSettings)
            w.U32(key);
    }
    return out;
}

} // namespace zentri
