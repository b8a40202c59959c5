// Records of a binary repository file written one by one, for tests that build a file by hand,
// and the whole file written from a tweak list.
#pragma once

#include "base/ByteWriter.h"
#include "model/TweakEntry.h"
#include "platform/WholeFile.h"
#include "repository/RepositoryFileLayout.h"
#include "repository/RepositoryFileWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

namespace zentri::test {

// The access policy of one key; key 0 appends the tail of the policy section instead (no range
// policies, default read and write policies).
inline void WritePolicy(QByteArray& policies, std::int32_t key)
{
    ByteWriter out(policies);
    if (key == 0)
        repository_file::PolicyTail{}.Write(out);
    else
        repository_file::SinglePolicy{key}.Write(out);
}

// A string setting: its header, the descriptor's length (one byte holding 8 × length + 2, or from
// 32 code units on two bytes holding 16 × length + 5), then the UTF-16LE text.
inline void WriteStringSetting(QByteArray& settings, std::int32_t key, const QString& text)
{
    ByteWriter out(settings);
    repository_file::SettingHeader{key, 0, repository_file::kSettingString}.Write(out);
    const auto length = static_cast<std::uint32_t>(text.size());
    if (length < 32)
        out.U8(static_cast<std::uint8_t>(8 * length + 2));
    else
        out.U16(static_cast<std::uint16_t>(16 * length + 5));
    out.Utf16(text);
}

inline void WriteIntSetting(QByteArray& settings, std::int32_t key, std::int32_t value)
{
    ByteWriter out(settings);
    repository_file::SettingHeader{key, 0, repository_file::kSettingInt}.Write(out);
    out.I32(value);
}

inline void WriteRealSetting(QByteArray& settings, std::int32_t key, double value)
{
    ByteWriter out(settings);
    repository_file::SettingHeader{key, 0, repository_file::kSettingReal}.Write(out);
    out.F64(value);
}

// The tweak list's repository file written in place of any file of that name.
inline void WriteRepositoryFile(const QString& path, const QString& uidDigits, const QList<TweakEntry>& entries)
{
    WriteWholeFile(path, RepositoryFileBytes(uidDigits, entries));
}

} // namespace zentri::test
