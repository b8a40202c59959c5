// Deleting a folder tree, one file at a time, telling the user of each file that stays.
#include "FolderTree.h"

#include "base/Prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zentri {

void DeleteFolderTree(const QString& folder, Prompts& prompts)
{
    // Without the trailing "/" a link to a folder is seen as the link it is.
    const QString path = QDir::cleanPath(folder);
    const QDir dir(path);
    const QFileInfo folderInfo(path);
    if (!folderInfo.isDir() || folderInfo.isSymLink())
        return;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString entryPath = entry.absoluteFilePath();
        if (entry.isDir() && !entry.isSymLink()) {
            DeleteFolderTree(entryPath, prompts);
            continue;
        }
        // A link is removed as a link; what it points to is never touched.
        if (!QFile::remove(entryPath))
            prompts.ShowMessage(u"Could NOT delete "_s + entryPath);
    }
    dir.rmdir(dir.absolutePath());
}

} // namespace zentri
