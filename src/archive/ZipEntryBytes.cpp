// The bytes of an entry the archive writes, stored uncompressed, and of its central directory.
#include "ZipEntryBytes.h"

#include "DosTime.h"

namespace zentri {

ZipDirEntry NewEntry(const QString& storedName, std::uint32_t attributes, const QDateTime& modified)
{
    ZipDirEntry entry;
    entry.storedName = storedName;
    entry.record.externalAttributes = attributes;
    const DosDateTime stamp =
        PackDosDateTime(modified).value_or(PackDosDateTime(QDateTime::currentDateTime()).value_or(DosDateTime{}));
    entry.record.date = stamp.date;
    entry.record.time = stamp.time;
    entry.modified = true;
    return entry;
}

EntryName NameOf(const ZipDirEntry& entry)
{
    return {EncodeEntryName(entry.storedName), UnicodeNameBlock(entry.storedName)};
}

// Whether an entry of that length at offset would end where a 32-bit size or offset no longer holds.
bool PastArchiveLimit(qint64 offset, const EntryName& name, qint64 length)
{
    return length >= kArchiveLimit ||
           offset + zip::kLocalHeaderSize + name.encoded.bytes.size() + name.extra.size() + length >= kArchiveLimit;
}

// The local header of an entry of `length` bytes; with `complete`, as it stands once its data is
// written (CRC-32, sizes and extra block), else with the placeholder CRC and without them.
zip::LocalHeader LocalHeaderOf(const ZipDirEntry& entry, const EntryName& name, qint64 length, bool complete,
                               std::uint32_t crc)
{
    zip::LocalHeader header;
    header.flags = name.encoded.flags;
    header.time = entry.record.time;
    header.date = entry.record.date;
    header.crc = complete ? crc : kCrcPlaceholder;
    header.uncompressedSize = static_cast<std::uint32_t>(length);
    header.nameLength = static_cast<std::uint16_t>(name.encoded.bytes.size());
    if (complete) {
        header.compressedSize = header.uncompressedSize;
        header.extraLength = static_cast<std::uint16_t>(name.extra.size());
    }
    return header;
}

// The local header followed by the entry's name and its Unicode name block.
QByteArray LocalHeadBytes(const zip::LocalHeader& header, const EntryName& name)
{
    QByteArray head;
    ByteWriter out(head);
    header.Write(out);
    out.Bytes(name.encoded.bytes);
    out.Bytes(name.extra);
    return head;
}

// The entry's central record once its data, described by its complete local header, is written at offset.
void FinishEntry(ZipDirEntry& entry, const EntryName& name, const zip::LocalHeader& header, qint64 offset)
{
    zip::CentralRecord& record = entry.record;
    record.versionMadeBy = zip::kVersion20;
    record.versionNeeded = zip::kVersion20;
    record.flags = name.encoded.flags;
    record.method = zip::kMethodStored;
    record.crc = header.crc;
    record.compressedSize = header.compressedSize;
    record.uncompressedSize = header.uncompressedSize;
    record.nameLength = header.nameLength;
    record.extraLength = header.extraLength;
    record.commentLength = 0;
    record.localHeaderOffset = static_cast<std::uint32_t>(offset);
    entry.name8 = name.encoded.bytes;
    entry.extras = {ZipExtraBlock{zip::kUnicodeNameId, name.extra.mid(4)}};
    entry.comment.clear();
}

// The central directory of the entries, starting at offset `start`, and the end record behind it.
void CentralDirectoryBytes(const QList<ZipDirEntry>& directory, qint64 start, QByteArray& records,
                           QByteArray& endRecord)
{
    ByteWriter out(records);
    for (const ZipDirEntry& entry : directory) {
        zip::CentralRecord record = entry.record;
        const EncodedEntryName name = EncodeEntryName(entry.storedName);
        record.flags = static_cast<std::uint16_t>((record.flags & ~zip::kFlagUtf8Name) | name.flags);
        record.nameLength = static_cast<std::uint16_t>(name.bytes.size());
        qsizetype extraLength = 0;
        for (const ZipExtraBlock& block : entry.extras)
            extraLength += 4 + block.data.size();
        record.extraLength = static_cast<std::uint16_t>(extraLength);
        record.commentLength = 0;
        record.Write(out);
        out.Bytes(name.bytes);
        for (const ZipExtraBlock& block : entry.extras) {
            out.U16(block.headerId);
            out.U16(static_cast<std::uint16_t>(block.data.size()));
            out.Bytes(block.data);
        }
    }
    zip::EndRecord end;
    end.entriesOnDisk = static_cast<std::uint16_t>(directory.size());
    end.totalEntries = end.entriesOnDisk;
    end.centralDirectorySize = static_cast<std::uint32_t>(records.size());
    end.centralDirectoryOffset = static_cast<std::uint32_t>(start);
    ByteWriter endOut(endRecord);
    end.Write(endOut);
}

} // namespace zentri
