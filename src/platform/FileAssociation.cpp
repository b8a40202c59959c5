// The per-user XDG registration of plugin packages: MIME type, desktop entry and default application.
#include "FileAssociation.h"

#include "DesktopEntryReading.h"
#include "FileAssociationSteps.h"
#include "RegularFile.h"
#include "XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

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
