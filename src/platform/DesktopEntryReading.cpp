// Reading desktop entries as the desktop reads them: the [Desktop Entry] group, string escapes,
// TryExec and Exec found on PATH.
#include "DesktopEntryReading.h"

#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace zentri {

QString DesktopValue(const QByteArray& entry, const QByteArray& key)
{
    // A group header turns the flag on only for "[Desktop Entry]", so keys before any header or in
    // other groups are skipped; the first matching line wins over later duplicates.
    bool inMainGroup = false;
    for (const QByteArray& rawLine : entry.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // The key is compared after trimming, so "Exec = x" matches "Exec", while a localized key
        // such as "Name[ru]" never matches "Name".
        if (!inMainGroup || equals < 0 || line.first(equals).trimmed() != key)
            continue;
        const QString escaped = QString::fromUtf8(line.sliced(equals + 1).trimmed());
        QString value;
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            // A backslash at the very end has nothing to escape and is kept as it is.
            if (escaped[i] != u'\\' || i + 1 == escaped.size()) {
                value += escaped[i];
                continue;
            }
            switch (escaped[++i].unicode()) {
            case u's': value += u' '; break;
            case u'n': value += u'\n'; break;
            case u't': value += u'\t'; break;
            case u'r': value += u'\r'; break;
            // Any other escape yields the escaped character itself, e.g. "\\;" gives ";" and
            // "\\\\" gives "\\".
            default: value += escaped[i]; break;
            }
        }
        return value;
    }
    return {};
}

bool ProgramIsGone(const QString& tryExec)
{
    if (!QDir::isAbsolutePath(tryExec))
        return QStandardPaths::findExecutable(tryExec).isEmpty();
    const QFileInfo program(tryExec);
    return !program.isFile() || !program.isExecutable();
}

bool MayComeBack(const QString& programPath)
{
    for (const QString& media : {u"/media/"_s, u"/run/media/"_s, u"/mnt/"_s})
        if (programPath.startsWith(media))
            return true;
    // Walks up from the program's folder to the nearest one that exists; at the root, absolutePath
    // returns itself and the loop stops.
    QString folder = QFileInfo(programPath).absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            return false;
        folder = up;
    }
    struct stat here = {};
    struct stat above = {};
    // A folder that cannot be examined counts as possibly returning.
    if (::stat(QFile::encodeName(folder).constData(), &here) != 0 ||
        ::stat(QFile::encodeName(folder + u"/.."_s).constData(), &above) != 0)
        return true;
    // A folder on another device than its parent is a mount point; for "/" the parent is "/"
    // itself, so the result is false.
    return here.st_dev != above.st_dev;
}

QString EntryProgram(const QByteArray& entry)
{
    QString program = DesktopValue(entry, "TryExec");
    if (program.isEmpty()) {
        const QString exec = DesktopValue(entry, "Exec");
        if (exec.startsWith(u'"') || exec.startsWith(u'\''))
            return {};
        // The first space-separated word, e.g. "zentri %f" gives "zentri".
        program = exec.section(u' ', 0, 0);
    }
    if (program.isEmpty())
        return {};
    if (!QDir::isAbsolutePath(program))
        program = QStandardPaths::findExecutable(program);
    // canonicalFilePath resolves symbolic links, so a link on PATH matches the real executable,
    // and it is empty when the file is missing.
    return program.isEmpty() ? QString() : QFileInfo(program).canonicalFilePath();
}

bool EntryRuns(const QString& entryPath, const QString& executablePath)
{
    QFile entry;
    if (!OpenRegularFile(entry, entryPath))
        return false;
    const QString program = EntryProgram(entry.readAll());
    const QString executable = QFileInfo(executablePath).canonicalFilePath();
    // Both sides are canonical paths; an empty program never matches, even when the executable's
    // canonical path is empty too.
    return !program.isEmpty() && program == executable;
}

} // namespace zentri
