// Adding files to the archive and committing its central directory.
#include "Crc32.h"
#include "FileSearch.h"
#include "ZipArchive.h"
#include "ZipEntryBytes.h"
#include "platform/SystemCalls.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// Entry data goes through one buffer of this size, so memory stays the same whatever the file size.
constexpr qint64 kCopyBlockSize = 1'048'576;
ZipDirEntry NewEntry(const FoundFile& file)
{
    ZipDirEntry entry = zentri::NewEntry(QFileInfo(file.path).fileName(), file.attributes, file.modified);
    entry.sourcePath = file.path;
    return entry;
}

// Whether a file the search found is the archive itself, under whatever path names it.
bool IsArchiveFile(const FoundFile& file, int archiveHandle)
{
    struct stat st = {};
    return fstat(archiveHandle, &st) == 0 && file.device == st.st_dev && file.inode == st.st_ino;
}

// Opens a source for reading without following a symbolic link that may have taken its place
// since the search; other programs may go on reading and writing it.
bool OpenSource(QFile& source, const QString& path, qint64& length)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st = {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        !source.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    length = st.st_size;
    return true;
}

// Reads up to count bytes, fewer only where the file ends.
qint64 ReadBlock(QFile& source, char* data, qint64 count)
{
    qint64 got = 0;
    while (got < count) {
        const qint64 n = source.read(data + got, count - got);
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

} // namespace

void ZipArchive::AddFiles(const QString& fileMask, std::uint32_t searchAttr, const QString& exclusionMask)
{
    if (!IsOpen())
        Fail(NativeCode::NotOpen);
    // Only archives this component created are written to: the write position of an archive
    // read from disk is not known here, and cutting it there would lose its entries.
    if (!m_createdForWriting)
        throw Error(u"%1: Files can only be added to an archive created for writing"_s.arg(m_name));

    const std::lock_guard lock(ProcessLock());
    // The archive itself is left out by identity (IsArchiveFile), not by its path as a mask: that
    // holds for any path that names it, and an archive name with "*" or "?" excludes no other file.
    QStringList exclusions;
    if (!exclusionMask.isEmpty())
        exclusions.append(exclusionMask);

    for (ZipDirEntry& entry : m_directory)
        entry.modified = false;
    m_rollbackCopy = m_directory;
    m_writePosition = m_centralDirectoryOffset;
    m_updateCounter = 1;
    try {
        for (const FoundFile& file : SearchFiles(fileMask, searchAttr, exclusions)) {
            if (IsArchiveFile(file, m_file.handle()))
                continue;
            // A file of a name the archive already holds takes that entry's place.
            ZipDirEntry entry = NewEntry(file);
            const auto same = std::find_if(m_directory.begin(), m_directory.end(),
                                           [&](const ZipDirEntry& e) { return e.storedName == entry.storedName; });
            if (same != m_directory.end()) {
                *same = std::move(entry);
                continue;
            }
            if (m_directory.size() >= zip::kMaxEntries)
                throw Error(u"%1: An archive holds at most %2 entries"_s.arg(m_name).arg(zip::kMaxEntries));
            m_directory.append(std::move(entry));
        }
        Commit();
    } catch (const Error&) {
        try {
            RollBack();
        } catch (const Error&) {
            // The failure already raised is the one the user needs to see.
        }
        throw;
    }
    m_rollbackCopy.clear();
}

// Writes every entry of this update behind what the archive already holds, then the central
// directory. Nothing in front of the old central directory is touched, so the archive as it was
// can always be restored by writing the old directory again at the write position.
void ZipArchive::Commit()
{
    m_updateCounter = 0;
    qsizetype first = std::min(m_directory.size(), m_rollbackCopy.size());
    for (qsizetype i = 0; i < first; ++i) {
        if (m_directory[i].modified || m_directory[i].storedName != m_rollbackCopy[i].storedName) {
            first = i;
            break;
        }
    }
    CutFileAt(m_writePosition);

    for (qsizetype i = first; i < m_directory.size();) {
        switch (WriteEntryAsking(m_directory[i])) {
        case EntryOutcome::Written: ++i; break;
        case EntryOutcome::Ignored: m_directory.removeAt(i); break;
        case EntryOutcome::Aborted: RollBack(); return;
        }
    }
    WriteCentralDirectory();
    FlushToDevice();
}

ZipArchive::EntryOutcome ZipArchive::WriteEntryAsking(ZipDirEntry& entry)
{
    for (;;) {
        const qint64 start = m_file.pos();
        const QString failure = WriteEntry(entry);
        if (failure.isEmpty())
            return EntryOutcome::Written;
        // What the failed attempt wrote is cut off, so a retry or the next entry starts clean.
        CutFileAt(start);
        switch (m_prompts.AskFileFailure(FileFailurePromptText(failure))) {
        case FileFailureAnswer::Retry: continue;
        case FileFailureAnswer::Ignore: return EntryOutcome::Ignored;
        case FileFailureAnswer::Abort: return EntryOutcome::Aborted;
        }
        return EntryOutcome::Aborted;
    }
}

// An entry whose bytes the caller still holds is written once, its local header complete in
// front of it. Any other's local header goes out first with a placeholder CRC and no extra length,
// and is written again once the data is copied and its CRC-32 is known.
QString ZipArchive::WriteEntry(ZipDirEntry& entry)
{
    QFile source;
    qint64 length = 0;
    if (!OpenSource(source, entry.sourcePath, length))
        return NativeMessage(m_name, NativeCode::CannotOpenSource, {entry.sourcePath});

    const qint64 offset = m_file.pos();
    const EntryName name = NameOf(entry);
    if (PastArchiveLimit(offset, name, length))
        return u"%1: Cannot store file \"%2\": an entry and the whole archive must stay below 4 GiB"_s.arg(
            m_name, entry.sourcePath);
    // Read at once after the failing call, before anything else can change errno.
    const auto writeFailed = [this] { return WriteFailureMessage(m_name, FileName, errno); };

    // Bytes the caller still holds need no trip back from the file; the file is open all the same,
    // so a file that is gone or not of that size is told or read as any other.
    if (KnownSources) {
        const auto known = KnownSources->constFind(entry.sourcePath);
        if (known != KnownSources->cend() && known->size() == length) {
            const zip::LocalHeader header = LocalHeaderOf(entry, name, length, true, Crc32(*known));
            const QByteArray head = LocalHeadBytes(header, name);
            if (m_file.write(head) != head.size() || m_file.write(known->constData(), length) != length)
                return writeFailed();
            FinishEntry(entry, name, header, offset);
            return {};
        }
    }

    const QByteArray head = LocalHeadBytes(LocalHeaderOf(entry, name, length, false), name);
    if (m_file.write(head) != head.size())
        return writeFailed();
    std::uint32_t crc = 0; // the CRC-32 of no bytes
    qint64 copied = 0;
    QByteArray block(static_cast<qsizetype>(std::min(length, kCopyBlockSize)), Qt::Uninitialized);
    while (copied < length) {
        const qint64 want = std::min(kCopyBlockSize, length - copied);
        const qint64 got = ReadBlock(source, block.data(), want);
        if (got < want)
            return NativeMessage(m_name, NativeCode::ShortSource,
                                 {QString::number(length), QString::number(copied + got)});
        crc = Crc32(crc, QByteArrayView(block.constData(), got));
        if (m_file.write(block.constData(), got) != got)
            return writeFailed();
        copied += got;
    }

    const zip::LocalHeader header = LocalHeaderOf(entry, name, length, true, crc);
    QByteArray final;
    ByteWriter finalOut(final);
    header.Write(finalOut);
    const qint64 end = m_file.pos();
    if (!m_file.seek(offset) || m_file.write(final) != final.size() || !m_file.seek(end))
        return writeFailed();
    FinishEntry(entry, name, header, offset);
    return {};
}

// The central directory is assembled in memory and written with one write, then the end record.
void ZipArchive::WriteCentralDirectory()
{
    const qint64 start = m_file.pos();
    QByteArray directory;
    QByteArray endBytes;
    CentralDirectoryBytes(m_directory, start, directory, endBytes);
    if (m_file.write(directory) != directory.size())
        Fail(NativeCode::CentralDirectoryWrite);
    if (m_file.write(endBytes) != endBytes.size())
        throw Error(u"Stream write error"_s);
    m_centralDirectoryOffset = static_cast<std::uint32_t>(start);
}

void ZipArchive::RollBack()
{
    m_directory = m_rollbackCopy;
    m_updateCounter = 0;
    CutFileAt(m_writePosition);
    WriteCentralDirectory();
}

void ZipArchive::CutFileAt(qint64 position)
{
    if (!m_file.resize(position) || !m_file.seek(position))
        throw Error(u"Stream write error"_s);
}

// The commit is on the device before AddFiles returns, not only in the system's cache (unless
// SyncCommits says the archive is copied elsewhere first). A package that did not reach the
// device is no package: the caller must not put it in place of a good one.
void ZipArchive::FlushToDevice()
{
    if (!m_file.flush() || (SyncCommits && System().fsync(m_file.handle()) != 0))
        throw Error(u"Stream write error"_s);
}

} // namespace zentri
