// Opening an existing archive: the end record, the central directory, or a scan of local headers.
#include "ArchiveFileReads.h"
#include "EntryNameDecoding.h"
#include "ZipArchive.h"

#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// The end record is looked for in this many bytes at the file's end: the record and the longest comment, with room.
constexpr qint64 kEndRecordSearch = 65600;
constexpr std::uint16_t kMaxScannedExtra = 260;

// Splits an extra field into its blocks; a block whose size runs past the field keeps what remains.
QList<ZipExtraBlock> ExtraBlocks(QByteArrayView extra)
{
    QList<ZipExtraBlock> blocks;
    ByteReader in(extra);
    while (in.Remaining() >= 4) {
        ZipExtraBlock block;
        block.headerId = in.U16();
        const std::uint16_t size = in.U16();
        block.data = in.Bytes(std::min<qsizetype>(size, in.Remaining())).toByteArray();
        blocks.append(block);
    }
    return blocks;
}

// A Unicode name in the extra blocks wins over the 8-bit name: Info-ZIP's Unicode path field
// written for this very name, and over that the Unicode name field this component writes.
void ApplyUnicodeName(ZipDirEntry& entry)
{
    for (const ZipExtraBlock& block : entry.extras) {
        if (block.headerId != zip::kUnicodePathId)
            continue;
        if (const auto name = UnicodePathField(block.data, entry.name8)) {
            entry.storedName = *name;
            break;
        }
    }
    for (const ZipExtraBlock& block : entry.extras) {
        if (block.headerId != zip::kUnicodeNameId)
            continue;
        if (const auto name = UnicodeNameField(block.data)) {
            entry.storedName = *name;
            return;
        }
    }
}

bool ReadLocalHeader(QFile& file, qint64 offset, zip::LocalHeader& header)
{
    const QByteArray bytes = ReadArchiveBytes(file, offset, zip::kLocalHeaderSize);
    ByteReader in(bytes);
    return header.Read(in);
}

// A saturated field of the end record leaves its true value to the Zip64 end record.
bool NeedsZip64(const zip::EndRecord& end)
{
    return end.diskNumber == 0xFFFF || end.centralDirectoryDisk == 0xFFFF || end.entriesOnDisk == 0xFFFF ||
           end.totalEntries == 0xFFFF || end.centralDirectorySize == 0xFFFFFFFF ||
           end.centralDirectoryOffset == 0xFFFFFFFF;
}

// A Zip64 locator in the 20 bytes before the end record counts only when it points at a Zip64 end
// record that lies wholly in front of it on the one disk.
bool HasValidZip64Locator(QFile& file, qint64 endPosition)
{
    if (endPosition < zip::kZip64LocatorSize + zip::kZip64EndRecordSize)
        return false;
    const qint64 locatorPosition = endPosition - zip::kZip64LocatorSize;
    const QByteArray locatorBytes = ReadArchiveBytes(file, locatorPosition, zip::kZip64LocatorSize);
    ByteReader locator(locatorBytes);
    const bool signature = locator.U32() == zip::kZip64LocatorSignature;
    const std::uint32_t disk = locator.U32();
    const std::uint64_t recordOffset = locator.U64();
    const std::uint32_t disks = locator.U32();
    if (!locator.Ok() || !signature || disk != 0 || disks > 1 ||
        recordOffset > static_cast<std::uint64_t>(locatorPosition - zip::kZip64EndRecordSize))
        return false;
    const QByteArray recordescriptorBytes = ReadArchiveBytes(file, static_cast<qint64>(recordOffset), 4);
    ByteReader record(recordescriptorBytes);
    return record.U32() == zip::kZip64EndRecordSignature && record.Ok();
}

// The end record is the last signature from the end that has its 22 bytes and whose comment
// length reaches exactly to the end of the file; -1 when there is none.
qint64 FindEndRecord(QFile& file, zip::EndRecord& end, QByteArray& comment)
{
    const qint64 size = file.size();
    const qint64 tailStart = std::max<qint64>(0, size - kEndRecordSearch);
    const QByteArray tail = ReadArchiveBytes(file, tailStart, size - tailStart);
    for (qsizetype at = tail.size() - zip::kEndRecordSize; at >= 0; --at) {
        if (tail[at] != 'P' || tail[at + 1] != 'K' || tail[at + 2] != 5 || tail[at + 3] != 6)
            continue;
        ByteReader in(QByteArrayView(tail).sliced(at));
        zip::EndRecord candidate;
        if (!candidate.Read(in) || candidate.commentLength != in.Remaining())
            continue;
        end = candidate;
        comment = in.Bytes(in.Remaining()).toByteArray();
        return tailStart + at;
    }
    return -1;
}

} // namespace

void ZipArchive::OpenArchive()
{
    if (QFileInfo(FileName).fileName().isEmpty())
        Fail(NativeCode::BlankNameOnOpen);
    CloseArchive();
    m_layouts.clear();
    if (!QFileInfo::exists(FileName) && !QFileInfo(FileName).isSymLink()) {
        CreateArchiveFile();
        m_createdOnOpen = true;
        m_hasCentralDirectory = true; // an empty archive, which CloseArchive completes
        m_dataLimit = 0;
        return;
    }
    // An archive that is there is opened, never created: a dangling link, or a file removed
    // since it was looked for, must not leave an empty file behind.
    m_file.setFileName(FileName);
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) && !m_file.open(QIODevice::ReadOnly))
        throw CannotOpenFileError(FileName, m_file.errorString());
    LockFile();
    m_directory.clear();
    m_archiveComment.clear();
    m_createdOnOpen = false;
    try {
        ReadDirectory();
    } catch (...) {
        m_file.close();
        m_directory.clear();
        m_archiveComment.clear();
        m_layouts.clear();
        throw;
    }
}

void ZipArchive::ReadDirectory()
{
    zip::EndRecord end;
    const qint64 endPosition = FindEndRecord(m_file, end, m_archiveComment);
    // Zip64 archives are not read: their true directory lies in records this component does not take.
    if (endPosition >= 0 && NeedsZip64(end) && HasValidZip64Locator(m_file, endPosition))
        Fail(NativeCode::InvalidArchive);
    m_hasCentralDirectory = endPosition >= 0 && ReadCentralDirectory(endPosition, end);
    if (!m_hasCentralDirectory)
        ScanLocalHeaders(endPosition >= 0);
    LayOutEntries();
}

bool ZipArchive::ReadCentralDirectory(qint64 endPosition, const zip::EndRecord& end)
{
    // The directory is found from the end record's own position, not from its offset field, so
    // an archive with bytes in front of it still reads.
    const qint64 start = endPosition - static_cast<qint64>(end.centralDirectorySize);
    if (start < 0)
        return false;
    const QByteArray bytes = ReadArchiveBytes(m_file, start, end.centralDirectorySize);
    ByteReader in(bytes);
    QList<ZipDirEntry> directory;
    for (int i = 0; i < end.totalEntries; ++i) {
        ZipDirEntry entry;
        if (!entry.record.Read(in))
            return false;
        entry.name8 = in.Bytes(entry.record.nameLength).toByteArray();
        entry.extras = ExtraBlocks(in.Bytes(entry.record.extraLength));
        entry.comment = in.Bytes(entry.record.commentLength).toByteArray();
        if (!in.Ok())
            return false;
        entry.storedName = DecodeEntryName(entry.name8, entry.record.flags);
        ApplyUnicodeName(entry);
        directory.append(entry);
    }
    m_directory = directory;
    m_dataLimit = start;
    m_layouts.clear();
    for (const ZipDirEntry& entry : std::as_const(m_directory)) {
        EntryLayout layout;
        layout.headerOffset = entry.record.localHeaderOffset;
        m_layouts.append(layout);
    }
    if (m_directory.isEmpty())
        return true;

    // Data in front of the first entry (a stub, or bytes put before the archive) shifts every
    // local header: find where the first entry really begins.
    const zip::CentralRecord& first = m_directory.front().record;
    qint64 leadIn = 0;
    SignatureSearch search(m_file, *m_progress);
    for (qint64 at = first.localHeaderOffset;;) {
        at = search.Find(zip::kLocalHeaderSignature, at, zip::kLocalHeaderSize);
        if (at < 0 || at + zip::kLocalHeaderSize > m_dataLimit)
            break;
        zip::LocalHeader local;
        if (at == 0 || (ReadLocalHeader(m_file, at, local) && local.versionNeeded == first.versionNeeded &&
                        local.time == first.time && local.date == first.date && zip::LocalHeaderAgrees(local, first))) {
            leadIn = at;
            break;
        }
        at += 4;
    }
    const auto firstWithData = std::find_if(m_directory.cbegin(), m_directory.cend(),
                                            [](const ZipDirEntry& e) { return e.record.compressedSize != 0; });
    if (firstWithData != m_directory.cend() && firstWithData->record.localHeaderOffset < leadIn) {
        for (qsizetype i = 0; i < m_directory.size(); ++i) {
            if (!(m_directory[i].record.externalAttributes & zip::kAttrFolder))
                m_layouts[i].headerOffset += leadIn;
        }
    }
    return true;
}

void ZipArchive::ScanLocalHeaders(bool endRecordFound)
{
    m_directory.clear();
    m_layouts.clear();
    const qint64 size = m_file.size();
    m_dataLimit = size;
    SignatureSearch search(m_file, *m_progress);
    qint64 at = search.Find(zip::kLocalHeaderSignature, 0, zip::kLocalHeaderSize);
    if (at < 0)
        Fail(NativeCode::InvalidArchive);
    // No directory without Zip64 lists more than 65,535 entries (kMaxEntries): the scan keeps the
    // first 65,535 it finds and reads no further, so a file of countless tiny local headers costs no
    // more time and memory than the largest archive this component reads.
    while (at >= 0 && m_directory.size() < zip::kMaxEntries) {
        qint64 next = at + 4;
        zip::LocalHeader local;
        if (ReadLocalHeader(m_file, at, local) && local.compressedSize < size &&
            local.extraLength <= kMaxScannedExtra) {
            const qint64 dataStart = at + zip::kLocalHeaderSize + local.nameLength + local.extraLength;
            const QByteArray nameAndExtra =
                ReadArchiveBytes(m_file, at + zip::kLocalHeaderSize, local.nameLength + local.extraLength);
            ByteReader in(nameAndExtra);
            ZipDirEntry entry;
            entry.name8 = in.Bytes(local.nameLength).toByteArray();
            entry.extras = ExtraBlocks(in.Bytes(local.extraLength));
            EntryLayout layout;
            layout.headerOffset = at;
            layout.sound = in.Ok();
            zip::CentralRecord& record = entry.record;
            record.versionNeeded = local.versionNeeded;
            record.flags = local.flags;
            record.method = local.method;
            record.time = local.time;
            record.date = local.date;
            record.crc = local.crc;
            record.compressedSize = local.compressedSize;
            record.uncompressedSize = local.uncompressedSize;
            record.nameLength = local.nameLength;
            record.extraLength = local.extraLength;
            record.localHeaderOffset = static_cast<std::uint32_t>(std::min<qint64>(at, 0xFFFFFFFF));
            entry.storedName = DecodeEntryName(entry.name8, local.flags,
                                               endRecordFound ? EntryNameSource::LocalHeaderBehindEndRecord
                                                              : EntryNameSource::LocalHeaderAlone);
            ApplyUnicodeName(entry);
            if (!(local.flags & zip::kFlagDataDescriptor)) {
                // The size is known: the search goes on behind the data, so a header quoted inside
                // stored data is never taken for an entry.
                if (in.Ok() && dataStart + local.compressedSize <= size)
                    next = dataStart + local.compressedSize;
            } else if (local.method == zip::kMethodStored) {
                layout.sound = false; // nothing marks where stored data ends without a central directory
            } else {
                const qint64 descriptor =
                    search.Find(zip::kDataDescriptorSignature, dataStart, zip::kDataDescriptorSize);
                const QByteArray descriptorBytes = ReadArchiveBytes(m_file, descriptor, zip::kDataDescriptorSize);
                ByteReader d(descriptorBytes);
                d.U32();
                record.crc = d.U32();
                record.compressedSize = d.U32();
                record.uncompressedSize = d.U32();
                if (descriptor < 0 || !d.Ok() || dataStart + record.compressedSize != descriptor)
                    layout.sound = false;
                else
                    next = descriptor + zip::kDataDescriptorSize;
            }
            record.externalAttributes = (record.uncompressedSize == 0 && !(local.flags & zip::kFlagDataDescriptor))
                                            ? zip::kAttrFolder
                                            : zip::kAttrArchive;
            m_directory.append(entry);
            m_layouts.append(layout);
        }
        at = search.Find(zip::kLocalHeaderSignature, next, zip::kLocalHeaderSize);
    }
}

// Each entry's extent by its own local header; entries that share bytes with another, or whose data
// runs into the central directory or past the file's end, are marked unsound and fail their checks.
void ZipArchive::LayOutEntries()
{
    struct Span
    {
        qint64 start;
        qint64 end;
        qsizetype index;
    };
    QList<Span> spans;
    for (qsizetype i = 0; i < m_layouts.size(); ++i) {
        EntryLayout& layout = m_layouts[i];
        zip::LocalHeader local;
        if (!ReadLocalHeader(m_file, layout.headerOffset, local))
            continue;
        layout.dataEnd = layout.headerOffset + zip::kLocalHeaderSize + local.nameLength + local.extraLength +
                         m_directory[i].record.compressedSize;
        if (layout.dataEnd > m_dataLimit)
            layout.sound = false;
        spans.append({layout.headerOffset, layout.dataEnd, i});
    }
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    qint64 furthestEnd = -1;
    for (qsizetype k = 0; k < spans.size(); ++k) {
        const bool overlapsEarlier = spans[k].start < furthestEnd;
        const bool overlapsLater = k + 1 < spans.size() && spans[k + 1].start < spans[k].end;
        if (overlapsEarlier || overlapsLater)
            m_layouts[spans[k].index].sound = false;
        furthestEnd = std::max(furthestEnd, spans[k].end);
    }
}

} // namespace zentri
