// Choosing the program folder once at start-up.
#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace zentri {

QString ProgramFolder(const QString& executablePath)
{
    const QFileInfo executable(executablePath);
    const QString folder = executable.absolutePath();
    const bool installed =
        folder == u"/usr"_s || folder.startsWith(u"/usr/"_s) || folder == u"/opt"_s || folder.startsWith(u"/opt/"_s);
    if (!installed && QFileInfo(folder).isWritable())
        return folder + u'/';

    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/zentri-deviza"_s;
    QDir().mkpath(data);
    return data + u'/';
}

} // namespace zentri
