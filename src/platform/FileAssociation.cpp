// The per-user XDG registration of plugin packages: MIME type, desktop entry and default application.
#include "FileAssociation.h"

#include "FileAssociationSteps.h"
#include "RegularFile.h"
#include "XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// The MIME type of plugin packages, a kind of application/zip.
const QString PackageMimeType = u"application/x-zentri-plugin"_s;
const QString DesktopFileName = u"zentri-deviza.desktop"_s;

// The same definition as the one installed with the editor (data/zentri-deviza.xml).
QByteArray MimeDefinition()
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-zentri-plugin">
    <comment>Zentri plugin package</comment>
    <sub-class-of type="application/zip"/>
    <generic-icon name="package-x-generic"/>
    <glob pattern="*.zrk"/>
  </mime-type>
</mime-info>
)";
}

// A desktop entry's string value: backslashes and control characters escaped.
QString DesktopString(const QString& text)
{
    QString value;
    for (const QChar c : text) {
        if (c == u'\\')
            value += u"\\\\"_s;
        else if (c == u'\n')
            value += u"\\n"_s;
        else if (c == u'\t')
            value += u"\\t"_s;
        else if (c == u'\r')
            value += u"\\r"_s;
        else
            value += c;
    }
    return value;
}

// The same entry as the one installed with the editor (data/zentri-deviza.desktop), for the path
// this editor runs from; TryExec hides it from the menus once that program is gone.
QByteArray DesktopEntry(const QString& executablePath)
{
    return uR"([Desktop Entry]
Type=Application
Name=Zentri DevizaV
Name[ru]=Zentri DevizaV
GenericName=Plugin Editor
GenericName[ru]=Редактор плагинов
Comment=Compose plugins for the Zentri settings application
Comment[ru]=Создание плагинов для программы настроек Zentri
Keywords=Zentri;Symbian;plugin;tweak;cenrep;repository;
Keywords[ru]=Zentri;Symbian;плагин;твик;репозиторий;
Icon=zentri-deviza
TryExec=%1
Exec=%2
Terminal=false
StartupNotify=true
MimeType=application/x-zentri-plugin;
Categories=Development;
)"_s.arg(DesktopString(executablePath), DesktopExecValue(executablePath))
        .toUtf8();
}

bool IsPackageDefault(const QByteArray& line)
{
    const qsizetype equals = line.indexOf('=');
    return equals > 0 &&
           QString::fromUtf8(line.first(equals).trimmed()).compare(PackageMimeType, Qt::CaseInsensitive) == 0;
}

// mimeapps.list with the package default in its first [Default Applications] group, where an
// earlier default for packages stood or after the group's last line; every other line kept.
QByteArray WithPackageDefault(const QByteArray& list)
{
    const QByteArray entry = PackageMimeType.toUtf8() + '=' + DesktopFileName.toUtf8();
    QList<QByteArray> lines = list.split('\n');
    if (list.isEmpty() || list.endsWith('\n'))
        lines.removeLast();

    QList<QByteArray> out;
    bool inDefaults = false;
    bool inFirstDefaults = false;
    bool placed = false;
    qsizetype insertAt = -1;
    for (const QByteArray& line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            inDefaults = trimmed == "[Default Applications]";
            inFirstDefaults = inDefaults && insertAt < 0;
        } else if (inDefaults && IsPackageDefault(trimmed)) {
            if (inFirstDefaults && !placed) {
                out.append(entry);
                placed = true;
            }
            continue;
        }
        out.append(line);
        if (inFirstDefaults && !trimmed.isEmpty())
            insertAt = out.size();
    }
    if (!placed && insertAt >= 0) {
        out.insert(insertAt, entry);
    } else if (!placed) {
        if (!out.isEmpty() && !out.last().trimmed().isEmpty())
            out.append(QByteArray());
        out.append("[Default Applications]");
        out.append(entry);
    }
    return out.join('\n') + '\n';
}

// The value of the key in the entry's [Desktop Entry] group with its string escapes undone; empty
// when it has none.
QString DesktopValue(const QByteArray& entry, const QByteArray& key)
{
    bool inMainGroup = false;
    for (const QByteArray& rawLine : entry.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (!inMainGroup || equals < 0 || line.first(equals).trimmed() != key)
            continue;
        const QString escaped = QString::fromUtf8(line.sliced(equals + 1).trimmed());
        QString value;
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            if (escaped[i] != u'\\' || i + 1 == escaped.size()) {
                value += escaped[i];
                continue;
            }
            switch (escaped[++i].unicode()) {
            case u's': value += u' '; break;
            case u'n': value += u'\n'; break;
            case u't': value += u'\t'; break;
            case u'r': value += u'\r'; break;
            default: value += escaped[i]; break;
            }
        }
        return value;
    }
    return {};
}

// Whether the program a TryExec names is missing, as the desktop decides it: an absolute path
// that is no executable file, or a name not found on PATH.
bool ProgramIsGone(const QString& tryExec)
{
    if (!QDir::isAbsolutePath(tryExec))
        return QStandardPaths::findExecutable(tryExec).isEmpty();
    const QFileInfo program(tryExec);
    return !program.isFile() || !program.isExecutable();
}

// Whether a program that is missing may only be out of reach for now, as a portable copy on a
// stick or a share that is not mounted: its path lies where removable media are mounted, or the
// nearest of its folders that still exists is a mount point.
bool MayComeBack(const QString& programPath)
{
    for (const QString& media : {u"/media/"_s, u"/run/media/"_s, u"/mnt/"_s})
        if (programPath.startsWith(media))
            return true;
    QString folder = QFileInfo(programPath).absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            return false;
        folder = up;
    }
    struct stat here = {};
    struct stat above = {};
    if (::stat(QFile::encodeName(folder).constData(), &here) != 0 ||
        ::stat(QFile::encodeName(folder + u"/.."_s).constData(), &above) != 0)
        return true;
    return here.st_dev != above.st_dev;
}

// The entries of this name installed with the system, in the order of $XDG_DATA_DIRS.
QStringList SystemEntries()
{
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = u"/usr/local/share/:/usr/share/"_s;
    QStringList entries;
    for (const QString& folder : dataDirs.split(u':', Qt::SkipEmptyParts)) {
        const QString path = folder + u"/applications/"_s + DesktopFileName;
        if (QDir::isAbsolutePath(folder) && QFileInfo(path).isFile())
            entries.append(path);
    }
    return entries;
}

// Whether an entry installed with the system stands in one of $XDG_DATA_DIRS.
bool SystemEntryExists()
{
    return !SystemEntries().isEmpty();
}

// The program file a desktop entry runs, as its TryExec names it (else the first word of its
// Exec, when unquoted), found on PATH when it is a bare name; empty when it cannot be told.
QString EntryProgram(const QByteArray& entry)
{
    QString program = DesktopValue(entry, "TryExec");
    if (program.isEmpty()) {
        const QString exec = DesktopValue(entry, "Exec");
        if (exec.startsWith(u'"') || exec.startsWith(u'\''))
            return {};
        program = exec.section(u' ', 0, 0);
    }
    if (program.isEmpty())
        return {};
    if (!QDir::isAbsolutePath(program))
        program = QStandardPaths::findExecutable(program);
    return program.isEmpty() ? QString() : QFileInfo(program).canonicalFilePath();
}

// Whether the entry at the path is a regular file that runs the executable itself.
bool EntryRuns(const QString& entryPath, const QString& executablePath)
{
    QFile entry;
    if (!OpenRegularFile(entry, entryPath))
        return false;
    const QString program = EntryProgram(entry.readAll());
    const QString executable = QFileInfo(executablePath).canonicalFilePath();
    return !program.isEmpty() && program == executable;
}

} // namespace

QString DesktopExecValue(const QString& executablePath)
{
    static const QString reserved = u" \t\n\"'\\><~|&;$*?#()`"_s;
    static const QString escapedInQuotes = u"\"`$\\"_s;
    QString argument = executablePath;
    if (std::any_of(argument.cbegin(), argument.cend(), [](QChar c) { return reserved.contains(c); })) {
        argument = u"\""_s;
        for (const QChar c : executablePath) {
            if (escapedInQuotes.contains(c))
                argument += u'\\';
            argument += c;
        }
        argument += u'"';
    }
    argument.replace(u'%', u"%%"_s);

    // The string escapes of a desktop entry value come on top of the quoting.
    return DesktopString(argument) + u" %f"_s;
}

void AssociatePackages(const QString& executablePath)
{
    // Both folders and the current defaults are settled before anything is written, so a missing
    // folder or a list that cannot be read leaves nothing behind.
    const QString dataHome = XdgDataHome();
    if (dataHome.isEmpty())
        throw AssociationError(u"Не задана папка данных пользователя (XDG_DATA_HOME, HOME)."_s);
    const QString configHome = XdgConfigHome();
    if (configHome.isEmpty())
        throw AssociationError(u"Не задана папка настроек пользователя (XDG_CONFIG_HOME, HOME)."_s);
    const QString listPath = QDir::cleanPath(configHome + u"/mimeapps.list"_s);
    const QByteArray list = ReadExistingFile(listPath).value_or(QByteArray());

    // A step that fails takes the earlier ones back, so the desktop never sees half a registration.
    AssociationSteps steps;
    try {
        const QString mime = QDir::cleanPath(dataHome + u"/mime"_s);
        const QString applications = QDir::cleanPath(dataHome + u"/applications"_s);
        const QString userEntry = applications + u'/' + DesktopFileName;
        // The system's package installed this very program with its entry and MIME type: the
        // user needs only the default, and no entry of the user's own that would outlive the
        // package's removal and stand in front of a later one. An entry the button wrote before
        // for the same program goes.
        const QStringList systemEntries = SystemEntries();
        if (!systemEntries.isEmpty() && EntryRuns(systemEntries.first(), executablePath)) {
            if (EntryRuns(userEntry, executablePath)) {
                steps.RemoveFile(userEntry);
                steps.UpdateDesktopDatabase(applications);
            }
            // So does the MIME type it wrote, where the tool that rebuilds the database is at hand.
            const QString userMime = mime + u"/packages/zentri-deviza.xml"_s;
            if (ReadExistingFile(userMime) == MimeDefinition() &&
                !QStandardPaths::findExecutable(u"update-mime-database"_s).isEmpty()) {
                steps.RemoveFile(userMime);
                steps.UpdateMimeDatabase(mime);
            }
            steps.ReplaceFile(listPath, WithPackageDefault(list));
            return;
        }
        steps.ReplaceFile(mime + u"/packages/zentri-deviza.xml"_s, MimeDefinition());
        steps.UpdateMimeDatabase(mime);
        steps.ReplaceFile(userEntry, DesktopEntry(executablePath));
        steps.UpdateDesktopDatabase(applications);
        steps.ReplaceFile(listPath, WithPackageDefault(list));
    } catch (const Error& error) {
        throw AssociationError((QStringList{error.Details()} + steps.RollBack()).join(u'\n'));
    }
}

bool DropStaleDesktopEntry()
{
    const QString dataHome = XdgDataHome();
    if (dataHome.isEmpty())
        return false;
    const QString entryPath = dataHome + u"/applications/"_s + DesktopFileName;
    QFile entry;
    if (!OpenRegularFile(entry, entryPath))
        return false;
    const QString tryExec = DesktopValue(entry.readAll(), "TryExec");
    entry.close();
    if (tryExec.isEmpty() || !ProgramIsGone(tryExec) || !SystemEntryExists())
        return false;
    if (QDir::isAbsolutePath(tryExec) && MayComeBack(QDir::cleanPath(tryExec)))
        return false;
    return QFile::remove(entryPath);
}

} // namespace zentri
