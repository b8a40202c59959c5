// The steps of one association of plugin packages, and undoing them when a later one fails.
#pragma once

#include "base/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zentri {

// "Failed to set data for ''", the error of every failed association; the details say which step
// failed, on which file or tool, and the system's reason.
Error AssociationError(const QString& details);

// The bytes of the regular file at the path (or at the end of its symbolic links); std::nullopt
// when nothing is there. A folder, a FIFO or any other kind of file in its place, or a file that
// cannot be read, throws the association's error.
std::optional<QByteArray> ReadExistingFile(const QString& path);

// The changes of one association, in order. Each step throws the association's error when it
// fails; RollBack() then puts every file back as it was before the first step.
class AssociationSteps
{
public:
    // Replaces the file whole, atomically, creating its folder and any missing one above it. A
    // symbolic link in the file's place stays: its target is replaced.
    void ReplaceFile(const QString& path, const QByteArray& bytes);

    // Removes the file (a symbolic link itself, not its target).
    void RemoveFile(const QString& path);

    // Rebuilds the user's MIME database in the folder with update-mime-database, which has to be
    // installed.
    void UpdateMimeDatabase(const QString& mimeFolder);

    // Rebuilds the cache of the folder's desktop entries with update-desktop-database when it is
    // installed; without it the desktop reads the entries themselves.
    void UpdateDesktopDatabase(const QString& applicationsFolder);

    // Puts back the content every changed file had before (or removes the file when there was
    // none), removes the folders the steps created and rebuilds the MIME database when a step
    // had rebuilt it. Best effort: one line for each file that could not be put back.
    QStringList RollBack();

private:
    struct EarlierFile
    {
        QString path;
        std::optional<QByteArray> bytes;
    };

    void MakeFolder(const QString& folder);

    std::vector<EarlierFile> m_files;
    QStringList m_madeFolders;
    QString m_rebuiltMimeFolder;
};

} // namespace zentri
