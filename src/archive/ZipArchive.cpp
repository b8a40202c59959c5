// The archive component's state: creating, locking and closing the archive file.
#include "ZipArchive.h"

#include "base/ByteWriter.h"
#include "platform/SystemCalls.h"

#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace zentri {

ZipArchive::ZipArchive(Prompts& prompts, QString name) : m_prompts(prompts), m_name(std::move(name)) {}

ZipArchive::~ZipArchive()
{
    CloseArchive();
}

void ZipArchive::Fail(NativeCode code, const QStringList& args) const
{
    throw NativeError(m_name, code, args);
}

std::recursive_mutex& ZipArchive::ProcessLock()
{
    static std::recursive_mutex lock;
    return lock;
}

// Other writers are kept out with an advisory lock for as long as the archive is open.
void ZipArchive::LockFile()
{
    System().flock(m_file.handle(), LOCK_EX | LOCK_NB);
}

// A symbolic link in the archive's place is refused, never followed: the package would otherwise
// be written over whatever file the link names. The file is locked before it is cut to length 0,
// so a package that another component holds open is refused instead of emptied under it. Entries
// are copied in large blocks, so the file is unbuffered: every write reaches the system at once
// and a short write is seen where it happens.
void ZipArchive::CreateArchiveFile()
{
    m_file.setFileName(FileName);
    const int fd = ::open(QFile::encodeName(FileName).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        throw CannotCreateFileError(FileName, qt_error_string(error));
    }
    if (!m_file.open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw CannotCreateFileError(FileName, m_file.errorString());
    }
    if (System().flock(m_file.handle(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        m_file.close();
        throw CannotCreateFileError(FileName, u"The file is in use by another program"_s);
    }
    if (!m_file.resize(0)) {
        const QString reason = m_file.errorString();
        m_file.close();
        throw CannotCreateFileError(FileName, reason);
    }
    m_createdForWriting = true;
    m_directory.clear();
    m_archiveComment.clear();
    m_centralDirectoryOffset = 0;
    m_updateCounter = 0;
}

void ZipArchive::OpenArchive(std::uint16_t mode)
{
    Q_UNUSED(mode); // the create mode is the only mode the editor uses
    if (QFileInfo(FileName).fileName().isEmpty())
        Fail(NativeCode::BlankNameOnCreate);
    CloseArchive();
    CreateArchiveFile();
    m_createdOnOpen = false;
}

void ZipArchive::CloseArchive()
{
    if (!m_file.isOpen())
        return;
    // An archive created and closed without entries is the bare end record.
    if (m_file.size() == 0) {
        QByteArray end;
        ByteWriter out(end);
        zip::EndRecord().Write(out);
        m_file.write(end);
    }
    m_file.close();
    m_directory.clear();
    m_rollbackCopy.clear();
    m_archiveComment.clear();
    m_createdOnOpen = false;
    m_createdForWriting = false;
}

} // namespace zentri
