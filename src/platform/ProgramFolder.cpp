// Choosing the plugins folder and the opens folder once at start-up: a portable copy, or the user's own folders.
#include "ProgramFolder.h"

#include "base/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// Creates the folder with its missing parents, as QDir::mkpath does, but keeps the system's
// reason when it cannot: the user is told why the plugins have nowhere to go. A name that already
// stands for something other than a folder is "Not a directory".
bool MakeFolder(const QString& path, QString& reason)
{
    std::error_code error;
    const std::filesystem::path folder(QFile::encodeName(path).toStdString());
    if (!std::filesystem::create_directories(folder, error) && error) {
        reason = qt_error_string(error.value());
        return false;
    }
    return true;
}

} // namespace

ProgramFolders LocateProgramFolders(const QString& executablePath)
{
    const QString folder = QFileInfo(executablePath).absolutePath() + u'/';
    if (QFileInfo(folder + u"portable"_s).isFile())
        return {folder, folder + u"temp/"_s};

    // Qt takes the documents and cache folders from the home folder, and takes an unset or
    // relative HOME for "/": without a home folder of its own the editor keeps nothing.
    if (!QDir::isAbsolutePath(qEnvironmentVariable("HOME")))
        throw Error(u"Негде хранить плагины: домашняя папка пользователя не задана, а рядом с программой нет "
                    u"файла «portable»."_s);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!QDir::isAbsolutePath(documents) || !QDir::isAbsolutePath(cache))
        throw Error(u"Негде хранить плагины: папка документов пользователя не задана."_s);
    const QString plugins = QDir::cleanPath(documents + u"/Zentri DevizaV"_s);
    QString reason;
    if (!MakeFolder(plugins, reason))
        throw Error(u"Негде хранить плагины: не удалось создать папку «%1». %2"_s.arg(plugins, reason));
    // A cache folder that cannot be made now fails the first open, with its reason, not the start.
    const bool cacheMade = MakeFolder(cache, reason);
    Q_UNUSED(cacheMade);
    // The opens get a folder of their own in the cache, so even a cache folder that is the plugin
    // folder (both set to the home folder) never has its plugins taken for ended opens.
    return {plugins + u'/', QDir::cleanPath(cache) + u"/opens/"_s};
}

} // namespace zentri
