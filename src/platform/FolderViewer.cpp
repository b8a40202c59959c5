// Asking xdg-mime which program shows folders, before xdg-open is started to show one.
#include "FolderViewer.h"

#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

// xdg-mime asks the desktop's own tools; they answer at once, or not at all.
constexpr int kQueryTimeoutMs = 5000;

} // namespace

QString NoFolderViewerReason()
{
    if (QStandardPaths::findExecutable(u"xdg-open"_s).isEmpty())
        return u"не найдена программа xdg-open (пакет xdg-utils)"_s;
    QProcess query;
    query.setStandardErrorFile(QProcess::nullDevice());
    query.start(u"xdg-mime"_s, {u"query"_s, u"default"_s, u"inode/directory"_s});
    if (!query.waitForStarted(-1))
        return u"не найдена программа xdg-mime (пакет xdg-utils)"_s;
    if (!query.waitForFinished(kQueryTimeoutMs)) {
        query.kill();
        query.waitForFinished(-1);
        return {}; // no answer is no proof: xdg-open may still find one
    }
    if (query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
        query.readAllStandardOutput().trimmed().isEmpty())
        return u"не установлен файловый менеджер: для папок не назначена ни одна программа"_s;
    return {};
}

} // namespace zentri
