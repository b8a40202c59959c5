// Reading back the files of an extracted package from a working folder or from memory.
#include "ExtractedPackage.h"

#include "PackageOpen.h"
#include "archive/ZipArchive.h"
#include "base/Error.h"
#include "platform/WholeFile.h"

#include <cerrno>

namespace zentri {

void ExtractedToFolder::Receive(ZipArchive& zipArchive)
{
    // Clears any memory target so that extraction writes files under the working folder's path.
    zipArchive.BaseDir = m_folder.Path();
    zipArchive.MemoryTarget = nullptr;
}

bool ExtractedToFolder::Holds(const QString& name) const
{
    // Judged against the folder path, so a name that resolves outside the folder or to a link does
    // not count as held.
    return IsExtractedFile(FilePath(name), m_folder.Path());
}

QByteArray ExtractedToFolder::Bytes(const QString& name) const
{
    return ReadWholeFile(FilePath(name));
}

void ExtractedToMemory::Receive(ZipArchive& zipArchive)
{
    zipArchive.MemoryTarget = &m_files;
}

QByteArray ExtractedToMemory::Bytes(const QString& name) const
{
    // Find gives the stored bytes or null; a name never extracted gets the same missing-file
    // message a folder read would give.
    if (const QByteArray* bytes = m_files.Find(name))
        return *bytes;
    throw CannotOpenFileError(FilePath(name), qt_error_string(ENOENT));
}

QString ExtractedToMemory::FilePath(const QString& name) const
{
    // Messages name the file by the package path and the name inside it.
    return PackageEntryName(m_packagePath, name);
}

} // namespace zentri
