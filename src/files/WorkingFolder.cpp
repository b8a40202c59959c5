// Making, finding stale, and removing the working folders of opens.
#include "WorkingFolder.h"

#include "PackageOpen.h"
#include "base/Error.h"
#include "base/Prompts.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

const QString kFolderPrefix = u"open-"_s;
// Another editor holds the root only while it makes or removes its own folder, or while it saves
// a plugin that happens to be called like the root: a moment.
constexpr int kRootWaitMs = 5000;
constexpr int kAttempts = 100;

// Folders of ended opens are removed as well as can be; what cannot go is tried again next time,
// and nobody is asked about it.
class Unheard final : public Prompts
{
public:
    void ShowMessage(const QString&) override {}
    void ShowError(const QString&) override {}
    FileFailureAnswer AskFileFailure(const QString&) override { return FileFailureAnswer::Ignore; }
};

Error NoFolderError(const QString& root, const QString& reason)
{
    return Error(u"Пакет не открыт: не удалось создать рабочую папку в «%1». %2"_s.arg(root, reason));
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The root as a real folder: a symbolic link in its place is removed, so nothing is ever extracted
// where it points.
void MakeRoot(const QByteArray& root)
{
    struct stat st = {};
    if (::lstat(root.constData(), &st) == 0 && S_ISLNK(st.st_mode))
        ::unlink(root.constData());
    ::mkdir(root.constData(), 0777);
}

// Removes every folder of an open whose program has ended: its lock can be taken. The lock of a
// running open's folder cannot, and a folder whose file system keeps no locks is never touched.
void RemoveEndedOpens(const QString& root)
{
    const QFileInfoList entries = QDir(root).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    Unheard unheard;
    for (const QFileInfo& entry : entries) {
        if (!entry.fileName().startsWith(kFolderPrefix) || entry.isSymLink())
            continue;
        FolderLock probe;
        if (probe.Lock(entry.absoluteFilePath(), 0) == FolderLock::Outcome::Locked)
            DeleteFolderTree(entry.absoluteFilePath(), unheard);
    }
}

} // namespace

WorkingFolder::WorkingFolder(const QString& root) : m_root(QDir::cleanPath(root))
{
    const QByteArray rootName = QFile::encodeName(m_root);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        MakeRoot(rootName);
        FolderLock rootLock;
        const FolderLock::Outcome outcome = rootLock.Lock(m_root, kRootWaitMs);
        if (outcome == FolderLock::Outcome::Failed)
            throw NoFolderError(m_root, rootLock.FailureReason());
        if (outcome == FolderLock::Outcome::Busy)
            throw NoFolderError(m_root, u"Папку занимает другая копия редактора."_s);
        // An open that just finished may have removed the root between its making and its lock.
        if (outcome == FolderLock::Outcome::Locked && !rootLock.Holds(m_root))
            continue;

        RemoveEndedOpens(m_root);
        const QString path =
            m_root + u'/' + kFolderPrefix + QString::number(QRandomGenerator::system()->generate64(), 36);
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0) {
            if (errno == EEXIST)
                continue;
            throw NoFolderError(m_root, SystemReason(errno));
        }
        if (m_lock.Lock(path, 0) == FolderLock::Outcome::Failed) {
            const QString reason = m_lock.FailureReason();
            ::rmdir(QFile::encodeName(path).constData());
            throw NoFolderError(m_root, reason);
        }
        m_path = path + u'/';
        return;
    }
    throw NoFolderError(m_root, SystemReason(EEXIST));
}

WorkingFolder::~WorkingFolder()
{
    Unheard unheard;
    Remove(unheard);
}

void WorkingFolder::Remove(Prompts& prompts)
{
    if (m_path.isEmpty())
        return;
    // The folder goes while its lock is held, so no other open ever takes it for an ended one.
    DeleteFolderTree(m_path, prompts);
    m_lock.Release();
    m_path.clear();
    // The root goes when it is empty; the root's lock keeps this from pulling it away under an
    // open that is making its folder there.
    FolderLock rootLock;
    if (rootLock.Lock(m_root, 0) == FolderLock::Outcome::Locked)
        ::rmdir(QFile::encodeName(m_root).constData());
}

} // namespace zentri
