// The plugin folder's lock and the refusal of links in it.
#include "PluginFolder.h"

#include "PluginDescriptor.h"
#include "base/ElidedText.h"
#include "base/Error.h"
#include "platform/TemporaryFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// Another editor saving the same plugin holds its folder for the moment a save takes.
constexpr int kFolderWaitMs = 5000;

// A loose repository file: "fac" and the five digits of the UID field.
bool IsLooseRepositoryFileName(const QString& name)
{
    static const QRegularExpression shape(u"^fac[0-9A-Fa-f]{5}\\.cre$"_s);
    return shape.match(name).hasMatch();
}

// The temporary files and the package's part file of earlier saves: "." + the file's name + "." +
// a random number in base 36 + ".tmp", and the package's name + ".part".
bool IsEarlierSaveLeftover(const QString& name, const QString& packageName)
{
    if (name == packageName + u".zrk.part"_s)
        return true;
    static const QRegularExpression random(u"^\\.[0-9a-z]{1,13}\\.tmp$"_s);
    static const QRegularExpression repository(u"^\\.fac[0-9A-Fa-f]{5}\\.cre\\.[0-9a-z]{1,13}\\.tmp$"_s);
    const QString descriptor = u'.' + packageName + u".plg"_s;
    return (name.startsWith(descriptor) && random.match(QStringView(name).sliced(descriptor.size())).hasMatch()) ||
           repository.match(name).hasMatch();
}

} // namespace

void RemoveSaveLeftovers(const QString& folder, const QString& packageName)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (IsTemporaryFileName(name))
            RemoveEndedTemporaryFile(dir.filePath(name));
        else if (name == DescriptorFileName(packageName) || IsLooseRepositoryFileName(name) ||
                 IsEarlierSaveLeftover(name, packageName))
            QFile::remove(dir.filePath(name));
    }
}

QString LinkRefusal(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    if (QFileInfo(clean).isSymLink())
        return u"Плагин не сохранён: «%1» — символическая ссылка."_s.arg(ElidedText(clean));
    return QString();
}

void RefuseLink(const QString& path)
{
    if (const QString refusal = LinkRefusal(path); !refusal.isEmpty())
        throw Error(refusal);
}

QString HoldPluginFolder(FolderLock& lock, const QString& folder, const QString& firstFile)
{
    if (const QString refusal = LinkRefusal(folder); !refusal.isEmpty())
        return refusal;
    switch (lock.MakeAndLock(folder, kFolderWaitMs)) {
    case FolderLock::Outcome::Locked:
    case FolderLock::Outcome::Unsupported: return QString();
    case FolderLock::Outcome::Busy:
        return u"Плагин не сохранён: папку «%1» занимает другая копия редактора. Попробуйте ещё раз."_s.arg(
            ElidedText(QDir::cleanPath(folder)));
    case FolderLock::Outcome::Failed: break;
    }
    // No folder to write into: the first file cannot be created, for the folder's reason.
    throw CannotCreateFileError(firstFile, lock.FailureReason());
}

} // namespace zentri
