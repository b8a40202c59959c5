// Running the converter as a native program or through Wine, and the desktop tools.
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

QString RunTool(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return u"Не удалось запустить «%1»: %2"_s.arg(program, process.errorString());
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(-1);
        return u"«%1» не завершилась за %2 с."_s.arg(program).arg(timeoutMs / 1000);
    }

    // The first line that says something (a tool may start with a blank one), cut to what fits
    // in a message box.
    constexpr qsizetype MaxLineLength = 300;
    QString firstLine;
    for (const QByteArray& line : process.readAllStandardError().split('\n')) {
        firstLine = QString::fromLocal8Bit(line).trimmed().left(MaxLineLength);
        if (!firstLine.isEmpty())
            break;
    }
    const QString said = firstLine.isEmpty() ? u"."_s : u": "_s + firstLine;
    if (process.exitStatus() != QProcess::NormalExit)
        return u"«%1» завершилась аварийно"_s.arg(program) + said;
    if (process.exitCode() != 0)
        return u"«%1» завершилась с кодом %2"_s.arg(program).arg(process.exitCode()) + said;
    return {};
}

} // namespace zentri
