// A repository file of any version printed as a text repository source ("cenrep", "version 1").
#pragma once

#include "AnyRepositoryFile.h"

#include <QString>

namespace zentri {

// The file as a text repository source the phone's converter accepts, lines ended by "\n":
// "cenrep", "version 1", comment lines ("# …") for what the text has no place for (the
// repository UID and format version, an unusual store header, the keyspace type, the time
// stamp, the default policy's high key and mask, deleted settings, policies and values that
// cannot be written), "[owner]" when the owner is not 0, "[defaultMeta]", "[platsec]" with the
// default and the range policies, and "[Main]" with one line per setting in file order:
// key, type, value, metadata and the setting's own policies when a single policy names its key.
QString RepositoryText(const AnyRepositoryFile& file);

// The largest repository file dumped, far above any the phone holds.
inline constexpr qint64 kMaxDumpedFileBytes = 64 * 1024 * 1024;

// Reads the regular file at the path (at most 64 MiB) and returns RepositoryText of it.
// "Cannot open file "%1". %2" when it cannot be opened or read, "Файл репозитория «%1» слишком
// велик: N байт." over the limit, "Файл репозитория «%1» повреждён: смещение N: …" when damaged.
QString DumpRepositoryFile(const QString& path);
// The same for bytes already read (standard input), path naming them in the messages.
QString DumpRepositoryBytes(QByteArrayView bytes, const QString& path);

} // namespace zentri
