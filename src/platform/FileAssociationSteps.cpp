// The association's writes and database tool runs, each remembered so that it can be undone.
#include "FileAssociationSteps.h"

#include "ProgramRun.h"
#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <cerrno>
#include <sys/stat.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// The database tools are quick; a minute only guards against one that never ends.
constexpr int ToolTimeoutMs = 60'000;

const QString MimeTool = u"update-mime-database"_s;
const QString DesktopTool = u"update-desktop-database"_s;

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

// Where QSaveFile writes for the path: the end of its chain of symbolic links.
QString WrittenPath(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// Writes the bytes to the path as a whole new file, or leaves the old one untouched; the
// system's reason when it cannot.
QString WriteWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

} // namespace

Error AssociationError(const QString& details)
{
    return Error(u"Failed to set data for ''"_s, details);
}

std::optional<QByteArray> ReadExistingFile(const QString& path)
{
    struct stat status = {};
    if (::stat(Native(path).constData(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT)
            return std::nullopt;
        throw AssociationError(u"Не удалось прочитать «%1»: %2"_s.arg(path, qt_error_string(error)));
    }
    if (!S_ISREG(status.st_mode))
        throw AssociationError(u"«%1» — не обычный файл."_s.arg(path));

    // Opened through its descriptor, so a FIFO swapped in after the look above is refused too.
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, path, &reason))
        throw AssociationError(u"Не удалось прочитать «%1»: %2"_s.arg(path, reason));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw AssociationError(u"Не удалось прочитать «%1»: %2"_s.arg(path, file.errorString()));
    return bytes;
}

// Folders are made one by one, so those that did not exist are known and removed on rollback;
// like the XDG base folders, they are private to the user.
void AssociationSteps::MakeFolder(const QString& folder)
{
    QStringList missing;
    struct stat status = {};
    for (QString path = QDir::cleanPath(folder); ::stat(Native(path).constData(), &status) != 0 && errno == ENOENT;) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    for (const QString& path : std::as_const(missing)) {
        if (::mkdir(Native(path).constData(), 0700) == 0) {
            m_madeFolders.append(path);
        } else if (const int error = errno; error != EEXIST) {
            throw AssociationError(u"Не удалось создать папку «%1»: %2"_s.arg(path, qt_error_string(error)));
        }
    }
    if (::stat(Native(folder).constData(), &status) != 0) {
        const int error = errno;
        throw AssociationError(u"Не удалось создать папку «%1»: %2"_s.arg(folder, qt_error_string(error)));
    }
    if (!S_ISDIR(status.st_mode))
        throw AssociationError(u"Не удалось создать папку «%1»: %2"_s.arg(folder, qt_error_string(ENOTDIR)));
}

void AssociationSteps::ReplaceFile(const QString& path, const QByteArray& bytes)
{
    MakeFolder(QFileInfo(QDir::cleanPath(path)).path());
    const QString written = WrittenPath(path);
    EarlierFile earlier{written, ReadExistingFile(written)};
    if (const QString reason = WriteWhole(written, bytes); !reason.isEmpty())
        throw AssociationError(u"Не удалось записать «%1»: %2"_s.arg(written, reason));
    m_files.push_back(std::move(earlier));
}

void AssociationSteps::RemoveFile(const QString& path)
{
    EarlierFile earlier{path, ReadExistingFile(path)};
    if (QFile file(path); file.exists() && !file.remove())
        throw AssociationError(u"Не удалось удалить «%1»: %2"_s.arg(path, file.errorString()));
    m_files.push_back(std::move(earlier));
}

void AssociationSteps::UpdateMimeDatabase(const QString& mimeFolder)
{
    if (QStandardPaths::findExecutable(MimeTool).isEmpty())
        throw AssociationError(u"Не найдена программа «%1» (пакет shared-mime-info)."_s.arg(MimeTool));
    // A tool that fails may have rewritten part of the database already.
    m_rebuiltMimeFolder = QDir::cleanPath(mimeFolder);
    if (const QString failure = RunTool(MimeTool, {mimeFolder}, ToolTimeoutMs); !failure.isEmpty())
        throw AssociationError(failure);
}

void AssociationSteps::UpdateDesktopDatabase(const QString& applicationsFolder)
{
    if (QStandardPaths::findExecutable(DesktopTool).isEmpty())
        return;
    // The tool writes only this cache, which is put back as it was rather than rebuilt.
    const QString cache = applicationsFolder + u"/mimeinfo.cache"_s;
    m_files.push_back({cache, ReadExistingFile(cache)});
    if (const QString failure = RunTool(DesktopTool, {applicationsFolder}, ToolTimeoutMs); !failure.isEmpty())
        throw AssociationError(failure);
}

QStringList AssociationSteps::RollBack()
{
    QStringList failures;
    for (auto file = m_files.rbegin(); file != m_files.rend(); ++file) {
        if (file->bytes) {
            if (const QString reason = WriteWhole(file->path, *file->bytes); !reason.isEmpty())
                failures.append(u"Не удалось вернуть прежнее содержимое «%1»: %2"_s.arg(file->path, reason));
        } else if (QFile stray(file->path); stray.exists() && !stray.remove()) {
            failures.append(u"Не удалось удалить «%1»: %2"_s.arg(file->path, stray.errorString()));
        }
    }
    m_files.clear();

    // A database the steps built in a folder of their own goes with the folder; one that was
    // there before is rebuilt from the definitions as they are again. Best effort: a tool that
    // failed once may fail again, and the definitions are back either way.
    if (!m_rebuiltMimeFolder.isEmpty()) {
        if (m_madeFolders.contains(m_rebuiltMimeFolder))
            QDir(m_rebuiltMimeFolder).removeRecursively();
        else
            RunTool(MimeTool, {m_rebuiltMimeFolder}, ToolTimeoutMs);
        m_rebuiltMimeFolder.clear();
    }
    for (auto folder = m_madeFolders.crbegin(); folder != m_madeFolders.crend(); ++folder)
        QDir().rmdir(*folder);
    m_madeFolders.clear();
    return failures;
}

} // namespace zentri
