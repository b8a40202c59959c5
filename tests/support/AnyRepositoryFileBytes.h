// A repository file of any version written from its parts as the phone's writer lays it out, for
// tests that need files the editor never writes: other versions, policies, ranges and keys.
#pragma once

#include "base/ByteWriter.h"
#include "repository/AnyRepositoryFile.h"
#include "repository/RepositoryFileLayout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace zentri::test {

// An 8-bit descriptor: the cardinality 2 * length + 1 in its one- or two-byte form, then the bytes.
inline QByteArray AnyFileDescriptor(QByteArrayView bytes)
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

// The always-pass security policy package the editor gives every key.
inline QByteArray AlwaysPassPolicy()
{
    const auto& pass = repository_file::kAlwaysPassPolicy;
    return QByteArray(reinterpret_cast<const char*>(pass.data()), static_cast<qsizetype>(pass.size()));
}

// A security policy package: type, three capabilities (0xFF for none), then four more
// capabilities (type 3) or a SID or VID.
inline QByteArray PolicyPackage(std::uint8_t type, QList<std::uint8_t> caps = {}, std::uint32_t id = 0xFFFFFFFF)
{
    QByteArray out;
    ByteWriter w(out);
    w.U8(type);
    caps.resize(type == 3 ? 7 : 3, 0xFF);
    for (const std::uint8_t cap : caps)
        w.U8(cap);
    if (type != 3)
        w.U32(id);
    return out;
}

// The file's bytes, with the standard store header.
inline QByteArray AnyRepositoryFileBytes(const AnyRepositoryFile& f)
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
    for (const QList<AccessPolicy>* policies : {&f.singlePolicies, &f.rangePolicies}) {
        w.U32(static_cast<std::uint32_t>(policies->size()));
        for (const AccessPolicy& p : *policies) {
            w.U32(p.iLowKey);
            w.U32(p.iHighKey);
            w.U32(p.iKeyMask);
            w.Bytes(AnyFileDescriptor(p.iReadPolicy));
            w.Bytes(AnyFileDescriptor(p.iWritePolicy));
        }
    }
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
    for (const ::zentri::Setting& s : f.settings) {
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
    if (f.version >= 1) {
        w.U32(static_cast<std::uint32_t>(f.deletedSettings.size()));
        for (const std::uint32_t key : f.deletedSettings)
            w.U32(key);
    }
    return out;
}

// A file in the editor's layout (one always-pass policy per setting, always-pass defaults, no
// ranges) holding these settings, of the given version.
inline AnyRepositoryFile EditorLayoutFile(std::uint8_t version, const QList<::zentri::Setting>& settings)
{
    AnyRepositoryFile f;
    f.version = version;
    f.repositoryUid = 0xFAC12345;
    f.owner = repository_file::kOwnerUid;
    f.defaultReadPolicy = AlwaysPassPolicy();
    f.defaultWritePolicy = AlwaysPassPolicy();
    for (const ::zentri::Setting& s : settings) {
        f.singlePolicies.append({s.iKey, 0, 0, AlwaysPassPolicy(), AlwaysPassPolicy()});
        f.settings.append(s);
    }
    return f;
}

} // namespace zentri::test
