// Reading a text repository source into the repository file the phone's converter makes of it.
#pragma once

#include "AnyRepositoryFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace zentri {

// The largest source read, far above any the phone holds.
inline constexpr qint64 kMaxRepositorySourceBytes = 64 * 1024 * 1024;

// The bytes of the file the phone's converter makes of a source for the repository UID, in format
// version 0..3, byte for byte as it writes it. The source is UTF-16LE after its byte order mark FF
// FE (the form the phone's converter reads), else UTF-8 with or without its mark; other bytes
// throw Error "SOURCE:1:1: …".
// The file holds the sections in the phone's order ("cenrep", "version 1", "protected" for
// version 3, "[owner]", "[timestamp]", "[defaultmeta]", "[platsec]" followed by "[main]"), the
// settings sorted by key and each key once, a single policy for each setting that gives one (what
// it leaves out taken from the default policies), the range policies and metadata in the text's
// order. A setting without metadata gets that of the last metadata range covering its key, else
// the default metadata. From version 2 on a setting's metadata carries kMetaIndividual when given
// on its line, the single and the default policies flag (high key, mask) which of their policies
// were given; version 3 holds the keyspace type. A text the phone refuses throws Error
// "SOURCE:LINE:COLUMN: what", the column counted in UTF-16 units.
QByteArray CompileRepositorySource(QByteArrayView bytes, std::uint32_t repositoryUid, std::uint8_t version,
                                   const QString& sourceName);
// The same, the source's bytes freed once read, before the file's are made.
QByteArray CompileRepositorySource(QByteArray&& bytes, std::uint32_t repositoryUid, std::uint8_t version,
                                   const QString& sourceName);

} // namespace zentri
