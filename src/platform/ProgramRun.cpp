// Running the converter as a native program or through Wine.
#include "ProgramRun.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace zentri {

bool IsWindowsProgram(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}

bool RunProgramAndWait(const QString& program, const QStringList& arguments)
{
    if (!QFileInfo(program).isFile())
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    if (IsWindowsProgram(program))
        process.start(u"wine"_s, QStringList{program} + arguments);
    else
        process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return false;
    process.waitForFinished(-1);
    return true;
}

} // namespace zentri
