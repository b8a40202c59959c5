// ZipArchive: the archive component that writes and reads plugin packages (ZIP archives).
// It knows nothing of plugins: it adds files to an archive, lists its entries and extracts them.
#pragma once

#include "ArchiveMessages.h"
#include "ExtractedFiles.h"
#include "ZipRecords.h"
#include "base/Progress.h"
#include "base/Prompts.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <mutex>

namespace zentri {

inline constexpr std::uint16_t kCreateMode = 0xFF00;
// Search attribute sets the editor passes: every file (adding, extracting) and every entry but folders (listing).
inline constexpr std::uint32_t kAnyFileAttr = 0x28BF;
inline constexpr std::uint32_t kAnyEntryButFoldersAttr = 0x1EF;

struct ZipExtraBlock
{
    std::uint16_t headerId = 0;
    QByteArray data;
};

// One entry of the open archive's directory.
struct ZipDirEntry
{
    QString storedName; // UTF-16, "/" separates folders
    QString sourcePath; // the file read when the entry is written (writing only)
    QByteArray name8;   // the 8-bit name as the headers hold it
    zip::CentralRecord record;
    QList<ZipExtraBlock> extras;
    QByteArray comment;
    bool modified = false; // added in the current update
};

// A file packed from bytes in memory, with the attributes and the time AddFiles records for a
// file it finds.
struct MemoryFile
{
    QString storedName;
    QByteArray bytes;
    std::uint32_t attributes = 0;
    QDateTime modified;
};

// What FindFirst and FindNext tell the caller about an entry.
struct ZipSearchResult
{
    QString FileName;   // file name part of the stored name
    QString StoredPath; // folder part with "\" separators and a trailing "\", empty at the root
    qint64 CompressedSize = 0;
    qint64 UncompressedSize = 0;
    double CompressionRate = 0;
    bool Encrypted = false;
    std::uint16_t LastModFileDate = 0;
    std::uint16_t LastModFileTime = 0;
    std::uint32_t CRC = 0;
    std::uint32_t ExternalFileAttributes = 0;
    QByteArray Comment;

    struct SearchHandle
    {
        qsizetype position = -1; // directory index of the entry last returned
        QString mask;
        std::uint32_t searchAttr = 0;
        QString exclusionMask;
    } Handle;
};

// Why ExtractFiles left an entry unextracted.
enum class ExtractFault
{
    CannotCreate, // the target file could not be created
    Unsupported,  // a compression method this component does not read
    Truncated,    // the entry's data runs past the end of the file: the archive was cut short
    Corrupt,      // the entry's data or headers do not agree: sizes, check sum, compressed stream
    Write,        // writing the target failed (a full disk, a file-size limit, a failing device)
};

// An entry that ExtractFiles did not extract because the user skipped it, or stopped there, in
// the file-failure prompt.
struct ExtractFailure
{
    QString storedName;
    ExtractFault fault = ExtractFault::Corrupt;
    QString message; // as the prompt showed it, without the prompt's own words
};

// What an ExtractFiles did not extract: each entry the user skipped or stopped at in the
// file-failure prompt, in directory order, and whether the user stopped there («Прервать»): the
// entries after the last failure were then not tried.
struct ExtractOutcome
{
    QList<ExtractFailure> failures;
    bool aborted = false;
};

class ZipArchive
{
public:
    explicit ZipArchive(Prompts& prompts, QString name = QStringLiteral("Packwell1"));
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    QString FileName; // path of the archive file, set before OpenArchive
    QString BaseDir;  // target folder of ExtractFiles; empty: the current folder
    // When set, ExtractFiles puts each file there under the name it would have in BaseDir, and
    // writes nothing to disk; it must outlive the extraction.
    ExtractedFiles* MemoryTarget = nullptr;
    // When set, a file AddFiles finds under one of these paths (absolute and clean, as the search
    // names it) is packed from the bytes given for it, which its writer still holds, rather than
    // read back, as long as the file has their size; its name, time and attributes are the
    // file's all the same. It must outlive the AddFiles.
    const QHash<QString, QByteArray>* KnownSources = nullptr;
    // Whether each commit reaches the device before AddFiles returns; without it the commit stays
    // in the system's cache, for an archive that is copied elsewhere before anyone relies on it.
    bool SyncCommits = true;

    // Creates the archive file (mode kCreateMode), replacing any file of that name.
    void OpenArchive(std::uint16_t mode);
    // Opens an existing archive and reads its directory; creates an empty one when no file is there.
    void OpenArchive();
    // Adds every file matching the mask as a new entry, then commits: on return the file is a
    // complete archive holding everything added so far.
    void AddFiles(const QString& fileMask, std::uint32_t searchAttr, const QString& exclusionMask);
    ExtractOutcome ExtractFiles(const QString& fileMask, std::uint32_t searchAttr, const QString& exclusionMask);
    bool FindFirst(const QString& fileMask, ZipSearchResult& f, std::uint32_t searchAttr, const QString& exclusionMask);
    bool FindNext(ZipSearchResult& f);
    void CloseArchive();
    // Whether ExtractFiles, FindFirst and FindNext with these masks take an entry stored under this
    // name, its attributes aside: the one rule by which they skip names unsafe to extract.
    static bool TakesEntryName(const QString& storedName, const QString& mask, const QString& exclusionMask);

    // Told how far OpenArchive's searches through the file (the scan of local headers, the search
    // for the first entry) and ExtractFiles have got; when it says the user cancelled, they throw
    // Cancelled. It must outlive the component or be replaced first.
    void SetProgress(Progress& progress) { m_progress = &progress; }

    // Whether the directory came from the central directory; false when the archive had none
    // that could be read (cut short, or damaged at its end) and its local headers were scanned.
    bool HasCentralDirectory() const { return m_hasCentralDirectory; }

    const QString& Name() const { return m_name; }
    bool IsOpen() const { return m_file.isOpen(); }
    // The open archive file's descriptor, which holds the archive's lock on it; -1 when closed.
    int Handle() const { return m_file.handle(); }
    const QList<ZipDirEntry>& Directory() const { return m_directory; }
    const QByteArray& ArchiveComment() const { return m_archiveComment; }

private:
    // Shared by both sides (ZipArchive.cpp).
    void CreateArchiveFile();
    void LockFile();
    [[noreturn]] void Fail(NativeCode code, const QStringList& args = {}) const;
    // Held for the whole of adding and of extracting, so two threads never run them at once. It is
    // recursive: the file-failure prompt and the progress run while it is held and may process
    // window events, which may start another archive operation on the same thread.
    static std::recursive_mutex& ProcessLock();

    // Writing side (ZipArchiveWriting.cpp).
    enum class EntryOutcome
    {
        Written,
        Ignored,
        Aborted
    };
    void Commit();
    EntryOutcome WriteEntryAsking(ZipDirEntry& entry);
    QString WriteEntry(ZipDirEntry& entry); // the failure's message, empty on success
    void WriteCentralDirectory();
    void RollBack(); // the directory and the file as they were before this update
    void CutFileAt(qint64 position);
    void FlushToDevice();

    QList<ZipDirEntry> m_rollbackCopy;
    qint64 m_writePosition = 0;       // where this update started writing: the old central directory
    bool m_createdForWriting = false; // the file was created empty by this component, so it may be added to

    // Reading side (ZipArchiveReading.cpp, ZipArchiveExtracting.cpp).
    // Where an entry's bytes lie in the file, worked out once when the archive is opened.
    struct EntryLayout
    {
        qint64 headerOffset = 0; // of the local header, corrected for data in front of the first entry
        qint64 dataEnd = -1;     // end of the data by the local header's lengths; -1 when unknown
        bool sound = true;       // false when the entry cannot be delimited or overlaps another
    };
    void ReadDirectory();
    bool ReadCentralDirectory(qint64 endPosition, const zip::EndRecord& end);
    void ScanLocalHeaders(bool endRecordFound);
    void LayOutEntries();
    bool TakesPart(qsizetype index, const QString& mask, std::uint32_t searchAttr, const QString& exclusionMask) const;
    // The failure, with an empty message on success. The progress is told doneBefore plus what
    // this entry has written so far, of total.
    ExtractFailure ExtractEntry(qsizetype index, const QString& target, qint64 doneBefore, qint64 total);

    QList<EntryLayout> m_layouts; // one per directory entry
    qint64 m_dataLimit = 0;       // entry data must end here: the central directory, or the file's end
    bool m_hasCentralDirectory = false;

    Prompts& m_prompts;
    Progress* m_progress = &NoProgress();
    QString m_name;
    QFile m_file;
    QList<ZipDirEntry> m_directory;
    QByteArray m_archiveComment;
    std::uint32_t m_centralDirectoryOffset = 0; // where the next commit starts writing
    bool m_createdOnOpen = false;               // OpenArchive() made the file: CloseArchive writes the end record
    int m_updateCounter = 0;
};

// A complete archive of the files, in their order, byte for byte as an archive created for
// writing holds them once AddFiles has added files of those names, bytes, attributes and times
// (and once whichever files it packs from bytes it is given): in pieces that, written one after
// the other, are the archive, and that share the files' bytes instead of copying them. Throws
// Error when the archive would not stay below 4 GiB.
QList<QByteArray> ArchiveOfFiles(const QList<MemoryFile>& files);

} // namespace zentri
