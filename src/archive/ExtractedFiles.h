// The files an extraction into memory gave, by the names they would have in a target folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>

namespace zentri {

// What ZipArchive::ExtractFiles puts into memory in place of a target folder, for a reader that
// needs no files on disk. Names go by their bytes as the file system takes them, so two names it
// would take for one are one here too: the file extracted last under it stays.
class ExtractedFiles
{
public:
    // Whether the file system takes the name as one of a file: no longer than its names can be.
    static bool FitsFileSystem(const QString& fileName);

    void Remove(const QString& fileName) { m_files.erase(Key(fileName)); }
    void Put(const QString& fileName, QByteArray bytes) { m_files[Key(fileName)] = std::move(bytes); }

    // The file a path relative to the target folder names, as a folder holding only these files
    // resolves it ("x", "./x"; a path through any folder names none), or nullptr.
    const QByteArray* Find(const QString& relativePath) const;
    // How many files there are.
    qsizetype Count() const { return static_cast<qsizetype>(m_files.size()); }

private:
    static QByteArray Key(const QString& fileName);

    std::map<QByteArray, QByteArray> m_files;
};

} // namespace zentri
