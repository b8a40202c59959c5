// The per-user XDG registration of plugin packages: MIME type, desktop entry and default application.
#include "FileAssociation.h"

#include "RegularFile.h"
#include "XdgFolders.h"
#include "base/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// The MIME type of plugin packages, a kind of application/zip.
const QString PackageMimeType = u"application/x-zentri-plugin"_s;
const QString DesktopFileName = u"zentri-deviza.desktop"_s;
// The MIME database tool is quick; a minute only guards against one that never ends.
constexpr int UpdateTimeoutMs = 60'000;

Error AssociationError()
{
    return Error(u"Failed to set data for ''"_s);
}

void ReplaceFile(const QString& folder, const QString& name, const QByteArray& bytes)
{
    if (!QDir().mkpath(folder))
        throw AssociationError();
    QSaveFile file(folder + u'/' + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw AssociationError();
}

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

void UpdateMimeDatabase(const QString& mimeFolder)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(u"update-mime-database"_s, {mimeFolder});
    if (!process.waitForFinished(UpdateTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        throw AssociationError();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw AssociationError();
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
    const QString configHome = XdgConfigHome();
    if (dataHome.isEmpty() || configHome.isEmpty())
        throw AssociationError();

    // Only a regular file (or a link to one) is read as the list: a FIFO in its place would hold
    // the open, and a device would never end.
    QByteArray list;
    const QString listPath = configHome + u"/mimeapps.list"_s;
    if (QFileInfo::exists(listPath)) {
        QFile existing;
        if (!OpenRegularFile(existing, listPath))
            throw AssociationError();
        list = existing.readAll();
        if (existing.error() != QFileDevice::NoError)
            throw AssociationError();
    }

    ReplaceFile(dataHome + u"/mime/packages"_s, u"zentri-deviza.xml"_s, MimeDefinition());
    UpdateMimeDatabase(dataHome + u"/mime"_s);
    ReplaceFile(dataHome + u"/applications"_s, DesktopFileName, DesktopEntry(executablePath));
    ReplaceFile(configHome, u"mimeapps.list"_s, WithPackageDefault(list));
}

} // namespace zentri
