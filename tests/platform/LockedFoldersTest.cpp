// A fresh locked folder whose lock someone else holds: given up or replaced by another, and never
// left behind.
#include "platform/LockedFolders.h"

#include "support/SystemCallFault.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace zentri;
using zentri::test::SystemCallFault;

class LockedFoldersTest : public QObject
{
    Q_OBJECT

private slots:
    void busyFreshFolder_data()
    {
        QTest::addColumn<bool>("giveUp");
        QTest::newRow("given up") << true;
        QTest::newRow("another made") << false;
    }
    // Making the folder succeeds, but taking its lock is refused once. GiveUp must then leave no
    // path and nothing in dir. TryAnother must leave exactly one "run-" folder, with mode 0700,
    // still locked.
    void busyFreshFolder()
    {
        QFETCH(bool, giveUp);
        QTemporaryDir dir;
        FolderLock lock;
        LockedFolder made;
        {
            // The check below expects exactly one refused flock while MakeLockedFolder runs.
            const SystemCallFault fault(SystemCallFault::Call::Flock, 1, EWOULDBLOCK);
            made = MakeLockedFolder(dir.path(), u"run-"_s, lock, 0, giveUp ? WhenBusy::GiveUp : WhenBusy::TryAnother);
            QCOMPARE(fault.Faults(), 1);
        }
        // Hidden is included so that dot-named leftovers also count as something left behind.
        const QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (giveUp) {
            QCOMPARE(made.outcome, LockedFolder::Outcome::Busy);
            QVERIFY(made.path.isEmpty());
            QCOMPARE(left, QStringList());
            return;
        }
        QCOMPARE(made.outcome, LockedFolder::Outcome::Made);
        QCOMPARE(left, QStringList{QFileInfo(made.path).fileName()});
        QVERIFY(left.first().startsWith(u"run-"_s));
        struct stat st = {};
        QCOMPARE(::lstat(QFile::encodeName(made.path).constData(), &st), 0);
        // The 07777 mask drops the file-type bits and keeps the permission, setuid, setgid and
        // sticky bits, which must be exactly 0700.
        QCOMPARE(st.st_mode & 07777, 0700u);
        FolderLock probe;
        // A separate FolderLock gets Busy, which shows that lock still holds the made folder after
        // the call returns.
        QCOMPARE(probe.Lock(made.path, 0), FolderLock::Outcome::Busy);
    }
};

ZENTRI_TEST(LockedFoldersTest)
#include "LockedFoldersTest.moc"
