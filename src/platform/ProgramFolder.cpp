// Choosing the program folder once at start-up.
#include "ProgramFolder.h"

#include "XdgFolders.h"
#include "base/Error.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// Creates the folder with its missing parents, as QDir::mkpath does, but keeps the system's
// reason when it cannot: the user is told why the plugins have nowhere to go.
bool MakeFolder(const QString& path, QString& reason)
{
    const QByteArray native = QFile::encodeName(path);
    for (qsizetype slash = native.indexOf('/', 1);; slash = native.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? native : native.first(slash);
        if (!part.endsWith('/') && ::mkdir(part.constData(), 0777) != 0 && errno != EEXIST) {
            reason = qt_error_string(errno);
            return false;
        }
        if (slash < 0)
            break;
    }
    // The last name may already stand for something other than a folder.
    struct stat status = {};
    if (::stat(native.constData(), &status) != 0) {
        reason = qt_error_string(errno);
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        reason = qt_error_string(ENOTDIR);
        return false;
    }
    return true;
}

} // namespace

QString ProgramFolder(const QString& executablePath)
{
    const QFileInfo executable(executablePath);
    const QString folder = executable.absolutePath();
    const bool installed =
        folder == u"/usr"_s || folder.startsWith(u"/usr/"_s) || folder == u"/opt"_s || folder.startsWith(u"/opt/"_s);
    if (!installed && QFileInfo(folder).isWritable())
        return folder + u'/';

    const QString dataHome = XdgDataHome();
    if (dataHome.isEmpty())
        throw Error(u"Негде хранить плагины: папка программы «%1» закрыта для записи, а папка данных пользователя "
                    u"не задана."_s.arg(folder));
    const QString data = dataHome + u"/zentri-deviza"_s;
    QString reason;
    if (!MakeFolder(data, reason))
        throw Error(u"Негде хранить плагины: не удалось создать папку «%1». %2"_s.arg(data, reason));
    return data + u'/';
}

} // namespace zentri
