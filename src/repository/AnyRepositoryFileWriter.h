// The bytes of a repository file of any version (0 to 3), laid out as the phone's writer lays them.
#pragma once

#include "AnyRepositoryFile.h"
#include "base/ByteWriter.h"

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

// Records written as the file holds them, one after another: what a compiler of text sources
// makes of its lines as it reads them, instead of holding a model of each.
struct LaidOutRecords
{
    qsizetype count = 0;
    QByteArrayView bytes;
};

// The same file with these single policies and settings in place of the model's own lists, which
// are not asked.
QByteArray AnyRepositoryFileBytes(const AnyRepositoryFile& file, const LaidOutRecords& singlePolicies,
                                  const LaidOutRecords& settings, DeletedCount deleted);

// The bytes of an 8-bit descriptor of that many bytes: its cardinality (one, two or four bytes) and them.
qsizetype DescriptorSize(qsizetype size);
// Writes the cardinality of an 8-bit descriptor of that many bytes, which are to follow.
void WriteCardinality(ByteWriter& w, qsizetype size);
// An access policy record: the keys, then the two packages as descriptors.
qsizetype PolicyRecordSize(qsizetype readSize, qsizetype writeSize);
void WritePolicyRecord(ByteWriter& w, std::uint32_t lowKey, std::uint32_t highKey, std::uint32_t keyMask,
                       QByteArrayView read, QByteArrayView write);

} // namespace zentri
