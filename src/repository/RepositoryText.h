// A repository file of any version printed as a text repository source ("cenrep", "version 1").
#pragma once

#include "AnyRepositoryFile.h"
#include "AnyRepositoryFileView.h"

#include <QByteArrayView>
#include <QString>
#include <functional>

namespace zentri {

// The file as a text repository source the phone's converter accepts, lines ended by "\n", from
// which the phone reads what it reads from the file: "cenrep", "version 1", comment lines ("# …")
// for what the text has no place for (the repository UID and format version, an unusual store
// header, a keyspace type other than 0 and 1, deleted settings, policies, values and flags that
// cannot be written), "protected" for a protected keyspace, "[owner]" when the owner is not 0,
// "[timestamp]" when the time stamp is not 0, "[defaultMeta]", "[platsec]" with the default and
// the range policies, and "[Main]" with one line per setting in file order: key, type, value,
// metadata and the setting's own policies when a single policy names its key. From format
// version 2 on, a setting's meta and its single and the default policies are written only where
// the file flags them as given, or where the phone would otherwise inherit something else.
QString RepositoryText(const AnyRepositoryFile& file);

// Takes a text in pieces of UTF-8, in order.
using RepositoryTextSink = std::function<void(QByteArrayView piece)>;

// The same text handed to the sink a piece of about 64 KiB at a time as it is made; nothing is
// handed over before all of the file's notes are known.
void WriteRepositoryText(const AnyRepositoryFile& file, const RepositoryTextSink& sink);
// The same for a file read where it stands, as the dump reads it: nothing is held per setting.
void WriteRepositoryText(const AnyRepositoryFileView& file, const RepositoryTextSink& sink);

// The largest repository file dumped, far above any the phone holds.
inline constexpr qint64 kMaxDumpedFileBytes = 64 * 1024 * 1024;

// Reads the regular file at the path (at most 64 MiB) and returns RepositoryText of it.
// "Cannot open file "%1". %2" when it cannot be opened or read, "Файл репозитория «%1» слишком
// велик: N байт." over the limit, "Файл репозитория «%1» повреждён: смещение N: …" when damaged.
QString DumpRepositoryFile(const QString& path);
// The same for bytes already read (standard input), path naming them in the messages.
QString DumpRepositoryBytes(QByteArrayView bytes, const QString& path);
// Both, the text handed to the sink as WriteRepositoryText hands it; a failure is thrown before
// the first piece.
void DumpRepositoryFile(const QString& path, const RepositoryTextSink& sink);
void DumpRepositoryBytes(QByteArrayView bytes, const QString& path, const RepositoryTextSink& sink);

} // namespace zentri
