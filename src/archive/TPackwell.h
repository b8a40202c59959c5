// TPackwell: the archive component that writes and reads plugin packages (ZIP archives).
// It knows nothing of plugins: it adds files to an archive, lists its entries and extracts them.
#pragma once

#include "ArchiveMessages.h"
#include "ZipRecords.h"
#include "base/Prompts.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <cstdint>
#include <mutex>

namespace zentri {

inline constexpr std::uint16_t kCreateMode = 0xFF00;
// Search attribute sets the editor passes: every file (adding, extracting) and every entry but folders (listing).
inline constexpr std::uint32_t kAnyFileAttr = 0x28BF;
inline constexpr std::uint32_t kAnyEntryButFoldersAttr = 0x1EF;

struct TZipExtraBlock
{
    std::uint16_t headerId = 0;
    QByteArray data;
};

// One entry of the open archive's directory.
struct TZipDirEntry
{
    QString storedName;    // UTF-16, "/" separates folders
    QString sourcePath;    // the file read when the entry is written (writing only)
    QByteArray name8;      // the 8-bit name as the headers hold it
    zip::CentralRecord record;
    QList<TZipExtraBlock> extras;
    QByteArray comment;
    bool modified = false; // added in the current update
};

// What FindFirst and FindNext tell the caller about an entry.
struct TZipSearchRec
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

class TPackwell
{
public:
    explicit TPackwell(Prompts& prompts, QString name = QStringLiteral("Packwell1"));
    ~TPackwell();
    TPackwell(const TPackwell&) = delete;
    TPackwell& operator=(const TPackwell&) = delete;

    QString FileName; // path of the archive file, set before OpenArchive
    QString BaseDir;  // target folder of ExtractFiles; empty: the current folder

    // Creates the archive file (mode kCreateMode), replacing any file of that name.
    void OpenArchive(std::uint16_t mode);
    // Opens an existing archive and reads its directory; creates an empty one when no file is there.
    void OpenArchive();
    // Adds every file matching the mask as a new entry, then commits: on return the file is a
    // complete archive holding everything added so far.
    void AddFiles(const QString& fileMask, std::uint32_t searchAttr, const QString& exclusionMask);
    void ExtractFiles(const QString& fileMask, std::uint32_t searchAttr, const QString& exclusionMask);
    bool FindFirst(const QString& fileMask, TZipSearchRec& f, std::uint32_t searchAttr, const QString& exclusionMask);
    bool FindNext(TZipSearchRec& f);
    void CloseArchive();

    const QString& Name() const { return m_name; }
    bool IsOpen() const { return m_file.isOpen(); }
    const QList<TZipDirEntry>& Directory() const { return m_directory; }
    const QByteArray& ArchiveComment() const { return m_archiveComment; }

private:
    // Shared by both sides (TPackwell.cpp).
    void CreateArchiveFile();
    void LockFile();
    [[noreturn]] void Fail(NativeCode code, const QStringList& args = {}) const;
    // Held for the whole of adding and of extracting, so two components never run them at once.
    static std::mutex& ProcessLock();

    // Writing side (PackwellWriting.cpp).

    // Reading side (PackwellReading.cpp, PackwellExtracting.cpp).

    Prompts& m_prompts;
    QString m_name;
    QFile m_file;
    QList<TZipDirEntry> m_directory;
    QByteArray m_archiveComment;
    std::uint32_t m_centralDirectoryOffset = 0; // where the next commit starts writing
    bool m_createdOnOpen = false;               // OpenArchive() made the file: CloseArchive writes the end record
    int m_updateCounter = 0;
};

} // namespace zentri
