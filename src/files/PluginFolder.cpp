// The plugin folder's lock and the refusal of links in it.
#include "PluginFolder.h"

#include "base/Error.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// Another editor saving the same plugin holds its folder for the moment a save takes.
constexpr int kFolderWaitMs = 5000;

} // namespace

void RefuseLink(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    if (QFileInfo(clean).isSymLink())
        throw Error(u"Плагин не сохранён: «%1» — символическая ссылка."_s.arg(clean));
}

void HoldPluginFolder(FolderLock& lock, const QString& folder, const QString& firstFile)
{
    RefuseLink(folder);
    switch (lock.MakeAndLock(folder, kFolderWaitMs)) {
    case FolderLock::Outcome::Locked:
    case FolderLock::Outcome::Unsupported: return;
    case FolderLock::Outcome::Busy:
        throw Error(u"Плагин не сохранён: папку «%1» занимает другая копия редактора. Попробуйте ещё раз."_s.arg(
            QDir::cleanPath(folder)));
    case FolderLock::Outcome::Failed:
        // No folder to write into: the first file cannot be created, for the folder's reason.
        throw Error(u"Cannot create file \"%1\". %2"_s.arg(firstFile, lock.FailureReason()));
    }
}

} // namespace zentri
