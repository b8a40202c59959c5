// Matching, listing and extracting the entries of an open archive.
#include "ArchiveFileReads.h"
#include "Crc32.h"
#include "DosTime.h"
#include "EntryMask.h"
#include "EntryNameDecoding.h"
#include "Inflater.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

constexpr qint64 kDataBlock = 1048576;
// The most an extraction into memory sets aside for a file before its bytes come.
constexpr std::uint32_t kMostReserved = 64 * 1048576;

void FillSearchRec(const ZipDirEntry& entry, qsizetype position, ZipSearchResult& f)
{
    const zip::CentralRecord& r = entry.record;
    f.FileName = EntryFilePart(entry.storedName);
    f.StoredPath = EntryFolderPart(entry.storedName);
    if (!f.StoredPath.isEmpty()) {
        f.StoredPath.replace(u'/', u'\\');
        f.StoredPath += u'\\';
    }
    f.CompressedSize = r.compressedSize;
    f.UncompressedSize = r.uncompressedSize;
    if (r.uncompressedSize == 0)
        f.CompressionRate = 100;
    else
        f.CompressionRate = std::max(0.0, (1.0 - double(r.compressedSize) / double(r.uncompressedSize)) * 100);
    f.Encrypted = r.flags & zip::kFlagEncrypted;
    f.LastModFileDate = r.date;
    f.LastModFileTime = r.time;
    f.CRC = r.crc;
    f.ExternalFileAttributes = r.externalAttributes;
    f.Comment = entry.comment;
    f.Handle.position = position;
}

// The target file of one entry, created afresh: whatever stood at the path (a read-only file, a
// symbolic link) is removed first and never written through. In memory the same: a file of that
// name goes when the entry starts, and the entry's bytes take its place once they are whole.
class TargetFile
{
public:
    TargetFile(const QString& path, const QString& fileName, ExtractedFiles* memory)
        : m_file(path), m_fileName(fileName), m_memory(memory)
    {}
    ~TargetFile()
    {
        if (m_memory)
            return;
        if (m_file.isOpen())
            m_file.close();
        if (!m_kept)
            QFile::remove(m_file.fileName());
    }

    // size: the bytes to set aside in memory, where they come in pieces.
    bool Create(std::uint32_t size)
    {
        if (m_memory) {
            m_memory->Remove(m_fileName);
            // A name the file system refuses fails as it would on disk.
            if (!ExtractedFiles::FitsFileSystem(m_fileName)) {
                m_error = ENAMETOOLONG;
                return false;
            }
            // Room for what the entry declares, within reason: a damaged size must not take memory.
            m_bytes.reserve(static_cast<qsizetype>(std::min<std::uint32_t>(size, kMostReserved)));
            return true;
        }
        QFile::remove(m_file.fileName());
        return m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
    }
    // In memory, a block offered first and written whole becomes the file without a copy.
    void Offer(const QByteArray& block) { m_offered = block; }
    bool Write(QByteArrayView bytes)
    {
        if (m_memory) {
            if (m_bytes.isEmpty() && bytes.data() == m_offered.constData() && bytes.size() == m_offered.size())
                m_bytes = m_offered;
            else
                m_bytes.append(bytes);
            return true;
        }
        if (m_file.write(bytes.data(), bytes.size()) == bytes.size())
            return true;
        m_error = errno;
        return false;
    }
    // The system's reason for the last failed write or close, 0 when it gave none.
    int Errno() const { return m_error; }

    // Gives the file the entry's time and, once closed, its read-only attribute.
    bool Finish(const zip::CentralRecord& record)
    {
        if (m_memory) {
            m_memory->Put(m_fileName, std::move(m_bytes));
            return true;
        }
        const QDateTime time = UnpackDosDateTime({record.date, record.time});
        if (time.isValid())
            m_file.setFileTime(time, QFileDevice::FileModificationTime);
        errno = 0;
        m_file.close();
        if (m_file.error() != QFileDevice::NoError) {
            m_error = errno;
            return false;
        }
        if (record.externalAttributes & zip::kAttrReadOnly)
            m_file.setPermissions(m_file.permissions() & ~(QFileDevice::WriteOwner | QFileDevice::WriteUser |
                                                           QFileDevice::WriteGroup | QFileDevice::WriteOther));
        m_kept = true;
        return true;
    }

private:
    QFile m_file;
    QString m_fileName;
    ExtractedFiles* m_memory;
    QByteArray m_bytes;   // in memory
    QByteArray m_offered; // in memory, the block that may become the file
    bool m_kept = false;
    int m_error = 0;
};

} // namespace

bool ZipArchive::TakesEntryName(const QString& storedName, const QString& mask, const QString& exclusionMask)
{
    return IsSafeEntryName(storedName) && MatchesEntryMask(storedName, mask) &&
           (exclusionMask.isEmpty() || !MatchesEntryMask(storedName, exclusionMask));
}

bool ZipArchive::TakesPart(qsizetype index, const QString& mask, std::uint32_t searchAttr,
                           const QString& exclusionMask) const
{
    const ZipDirEntry& entry = m_directory[index];
    return TakesEntryName(entry.storedName, mask, exclusionMask) &&
           PassesAttributeFilter(entry.record.externalAttributes, searchAttr);
}

bool ZipArchive::FindFirst(const QString& fileMask, ZipSearchResult& f, std::uint32_t searchAttr,
                           const QString& exclusionMask)
{
    f.Handle = {-1, fileMask, searchAttr, exclusionMask};
    return FindNext(f);
}

bool ZipArchive::FindNext(ZipSearchResult& f)
{
    for (qsizetype i = std::max<qsizetype>(f.Handle.position + 1, 0); i < m_directory.size(); ++i) {
        if (TakesPart(i, f.Handle.mask, f.Handle.searchAttr, f.Handle.exclusionMask)) {
            FillSearchRec(m_directory[i], i, f);
            return true;
        }
    }
    return false;
}

ExtractOutcome ZipArchive::ExtractFiles(const QString& fileMask, std::uint32_t searchAttr, const QString& exclusionMask)
{
    if (!IsOpen())
        Fail(NativeCode::NotOpen);
    const std::lock_guard lock(ProcessLock());
    // Folders are not created: a folder entry produces nothing and takes no part.
    QList<qsizetype> marked;
    qint64 total = 0;
    for (qsizetype i = 0; i < m_directory.size() && i < m_layouts.size(); ++i) {
        const ZipDirEntry& entry = m_directory[i];
        if (TakesPart(i, fileMask, searchAttr, exclusionMask) &&
            !(entry.record.externalAttributes & zip::kAttrFolder) && !entry.storedName.endsWith(u'/') &&
            !entry.storedName.endsWith(u'\\')) {
            marked.append(i);
            total += entry.record.uncompressedSize;
        }
    }
    QString folder = BaseDir.isEmpty() ? QDir::currentPath() : BaseDir;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // Each entry counts with its declared size once it is done, whether it was written, skipped or
    // ignored, so the progress ends at its total.
    ExtractOutcome outcome;
    qint64 done = 0;
    for (const qsizetype i : std::as_const(marked)) {
        const ZipDirEntry& entry = m_directory[i];
        // In memory the file is named by its name alone.
        const QString target = (MemoryTarget ? QString() : folder) + EntryFilePart(entry.storedName);
        for (;;) {
            const ExtractFailure failure = ExtractEntry(i, target, done, total);
            if (failure.message.isEmpty())
                break;
            const FileFailureAnswer answer = m_prompts.AskFileFailure(FileFailurePromptText(failure.message));
            if (answer == FileFailureAnswer::Retry)
                continue;
            outcome.failures.append(failure);
            if (answer == FileFailureAnswer::Abort) {
                outcome.aborted = true;
                return outcome;
            }
            break;
        }
        done += entry.record.uncompressedSize;
        AdvanceOrCancel(*m_progress, done, total);
    }
    return outcome;
}

ExtractFailure ZipArchive::ExtractEntry(qsizetype index, const QString& target, qint64 doneBefore, qint64 total)
{
    const zip::CentralRecord& central = m_directory[index].record;
    const EntryLayout& layout = m_layouts[index];
    const QString& name = m_directory[index].storedName;
    const QByteArray headerBytes = ReadArchiveBytes(m_file, layout.headerOffset, zip::kLocalHeaderSize);
    ByteReader headerIn(headerBytes);
    zip::LocalHeader local;
    const bool signature = local.Read(headerIn);
    if (!headerIn.Ok())
        throw Error(u"Stream read error"_s);

    // Encrypted entries are skipped as when the password is refused: there is no way to ask for
    // one. Nothing at the target is touched.
    if (central.flags & zip::kFlagEncrypted)
        return {};
    TargetFile file(target, EntryFilePart(m_directory[index].storedName), MemoryTarget);
    // Stored data is read in memory as one block, which becomes the file itself.
    const bool storedInMemory = MemoryTarget && central.method == zip::kMethodStored;
    if (!file.Create(storedInMemory ? 0 : central.uncompressedSize))
        return {name, ExtractFault::CannotCreate, NativeMessage(m_name, NativeCode::CannotCreateTarget, {target})};
    const QString badEntry = NativeMessage(m_name, NativeCode::BadEntry);
    const ExtractFailure corrupt{name, ExtractFault::Corrupt, badEntry};
    // Data that would run past the file's end was cut off with the end of the archive.
    const ExtractFailure truncated{name, ExtractFault::Truncated, badEntry};
    const bool runsPastEnd = layout.dataEnd > m_file.size();
    if (central.method == zip::kMethodDeflate64)
        return {name, ExtractFault::Unsupported, NativeMessage(m_name, NativeCode::Deflate64)};
    if (central.method != zip::kMethodStored && central.method != zip::kMethodDeflated)
        return {name, ExtractFault::Unsupported, badEntry};
    if (!signature || !layout.sound || !zip::LocalHeaderAgrees(local, central))
        return runsPastEnd ? truncated : corrupt;
    if (central.method == zip::kMethodStored && central.compressedSize != central.uncompressedSize)
        return corrupt;

    const qint64 dataStart = layout.headerOffset + zip::kLocalHeaderSize + local.nameLength + local.extraLength;
    const qint64 dataEnd = dataStart + central.compressedSize;
    if (dataEnd > m_dataLimit)
        return dataEnd > m_file.size() ? truncated : corrupt;

    const auto writeFailed = [&] {
        return ExtractFailure{name, ExtractFault::Write, WriteFailureMessage(m_name, target, file.Errno())};
    };
    std::uint32_t crc = 0;
    qint64 written = 0;
    bool sinkFailed = false;
    const auto sink = [&](QByteArrayView piece) {
        if (written + piece.size() > central.uncompressedSize)
            return false; // more than the entry declares: stop before writing it
        if (!file.Write(piece)) {
            sinkFailed = true;
            return false;
        }
        crc = Crc32(crc, piece);
        written += piece.size();
        // Cancelled leaves through the inflater, which owns nothing that needs more than its
        // destructor, and through the target file, which removes what it holds.
        AdvanceOrCancel(*m_progress, doneBefore + written, total);
        return true;
    };
    Inflater inflater;
    Inflater::Status status = Inflater::Status::NeedInput;
    for (qint64 at = dataStart; at < dataEnd;) {
        const QByteArray block =
            ReadArchiveBytes(m_file, at, storedInMemory ? dataEnd - at : std::min(kDataBlock, dataEnd - at));
        if (block.isEmpty())
            return truncated;
        at += block.size();
        if (central.method == zip::kMethodStored) {
            file.Offer(block);
            if (!sink(block))
                return sinkFailed ? writeFailed() : corrupt;
            continue;
        }
        status = inflater.Feed(block, sink);
        if (sinkFailed)
            return writeFailed();
        // Data behind the end of the deflate stream is as wrong as a stream that ends too early.
        if (status == Inflater::Status::Failed ||
            (status == Inflater::Status::End && (inflater.Leftover() > 0 || at < dataEnd)))
            return corrupt;
    }
    if (central.method == zip::kMethodDeflated && status != Inflater::Status::End)
        return corrupt;
    if (written != central.uncompressedSize || crc != central.crc)
        return corrupt;
    if (!file.Finish(central))
        return writeFailed();
    return {};
}

} // namespace zentri
