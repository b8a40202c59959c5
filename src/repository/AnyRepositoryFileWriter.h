// The bytes of a repository file of any version (0 to 3), laid out as the phone's writer lays them.
#pragma once

#include "AnyRepositoryFile.h"

#include <QByteArray>
#include <QByteArrayView>

namespace zentri {

// An 8-bit descriptor as the store writes it: the cardinality 2 * length + 1 in its one- or
// two-byte form, then the bytes.
QByteArray AnyFileDescriptor(QByteArrayView bytes);

// Whether a version 0 file ends in the count of deleted settings. The phone's writer puts the
// count in files of every version, though a reader of version 0 stops before it.
enum class DeletedCount
{
    FromVersion1,
    EveryVersion,
};

// The whole file: the standard store header (UIDs 0x10000037, 0, 0x10202BE9, their checksum, the
// stream at offset 20; the model's uids and streamPosition are not asked), then the repository
// stream of the model's version:
// the keyspace type from version 3, the default policy's high key and mask from version 2, the
// deleted settings as `deleted` says. Settings, policies and ranges go in the model's order.
QByteArray AnyRepositoryFileBytes(const AnyRepositoryFile& file, DeletedCount deleted = DeletedCount::FromVersion1);

} // namespace zentri
