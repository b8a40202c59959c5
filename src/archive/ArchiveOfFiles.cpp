// A whole archive made in memory from files the caller holds, in pieces that share their bytes.
#include "Crc32.h"
#include "ZipArchive.h"
#include "ZipEntryBytes.h"
#include "base/Error.h"

using namespace Qt::StringLiterals;

namespace zentri {

// Entries keep the order of files; the pieces alternate local head and file bytes, and the central
// directory with its end record is the last piece.
QList<QByteArray> ArchiveOfFiles(const QList<MemoryFile>& files)
{
    QList<QByteArray> pieces;
    QList<ZipDirEntry> directory;
    qint64 offset = 0;
    for (const MemoryFile& file : files) {
        ZipDirEntry entry = NewEntry(file.storedName, file.attributes, file.modified);
        const EntryName name = NameOf(entry);
        const qint64 length = file.bytes.size();
        // Checked before any piece of this file is added, with the offset the entry would start
        // at.
        if (PastArchiveLimit(offset, name, length))
            throw Error(u"Cannot store file \"%1\": an entry and the whole archive must stay below 4 GiB"_s.arg(
                file.storedName));
        const zip::LocalHeader header = LocalHeaderOf(entry, name, length, true, Crc32(file.bytes));
        const QByteArray head = LocalHeadBytes(header, name);
        pieces.append(head);
        pieces.append(file.bytes);
        // Given the offset before it moves on, which is where this entry's local head starts.
        FinishEntry(entry, name, header, offset);
        // A head of 40 bytes and 100 bytes of data put the next head at offset 140.
        offset += head.size() + length;
        directory.append(std::move(entry));
    }
    QByteArray records;
    QByteArray end;
    // The final offset is where the central directory starts.
    CentralDirectoryBytes(directory, offset, records, end);
    pieces.append(records + end);
    return pieces;
}

} // namespace zentri
