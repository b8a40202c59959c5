// The comment line by which the dump names the file it was made of, written and read back.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

namespace zentri {

// "# Репозиторий 0x101f8766, формат версии 1": the third line of every dump, after "cenrep" and
// "version 1".
QString RepositoryUidLine(std::uint32_t repositoryUid, std::uint8_t version);

// The repository UID of a source's bytes (UTF-16LE after its byte order mark, else UTF-8) whose
// third line, after "cenrep" and "version 1" and before any section, is that line exactly (its
// UID in eight hexadecimal digits of either case, its version 0 to 3, lines ended by LF or CR LF).
// Only the start of the source is read.
std::optional<std::uint32_t> RepositoryUidFromLine(QByteArrayView source);

} // namespace zentri
