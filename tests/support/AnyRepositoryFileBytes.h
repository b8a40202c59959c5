// Parts of repository files of any version for tests that need files the editor never writes:
// policy packages and the editor's layout in other versions, written by the product's writer.
#pragma once

#include "base/ByteWriter.h"
#include "repository/AnyRepositoryFile.h"
#include "repository/AnyRepositoryFileWriter.h"
#include "repository/RepositoryFileLayout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace zentri::test {

// The product's writer, under the names the tests have used.
using ::zentri::AnyFileDescriptor;
using ::zentri::AnyRepositoryFileBytes;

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

// An empty file of the given version with the standard store header, repository 0x101F8766 and
// always-pass default policies.
inline AnyRepositoryFile EmptyRepositoryFile(std::uint8_t version)
{
    AnyRepositoryFile f;
    f.uids = {repository_file::kDirectFileStoreUid, 0, repository_file::kCentralRepositoryUid};
    f.streamPosition = repository_file::kStreamPosition;
    f.version = version;
    f.repositoryUid = 0x101F8766;
    f.defaultReadPolicy = AlwaysPassPolicy();
    f.defaultWritePolicy = AlwaysPassPolicy();
    return f;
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
