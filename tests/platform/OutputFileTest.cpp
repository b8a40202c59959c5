// Output files whose names fill a folder entry or whose system calls fail, and the run folders of
// a program: the new file beside a long name still fits, a failed write leaves the old file, and
// only the folders of ended runs are removed.
#include "platform/OutputFile.h"

#include "platform/FolderLock.h"
#include "platform/RunFolder.h"
#include "support/SystemCallFault.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <climits>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace zentri;
using zentri::test::SystemCallFault;

Q_DECLARE_METATYPE(SystemCallFault::Call)

class OutputFileTest : public QObject
{
    Q_OBJECT

private slots:
    // A name that fits in a folder entry is written, whatever its length and characters: the
    // new file beside it has a short name of its own.
    void longNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("short") << u"a.json"_s;
        QTest::newRow("255 bytes") << QString(NAME_MAX, u'a');
        QTest::newRow("236 bytes") << QString(236, u'a');
        QTest::newRow("two-byte letters, 254 bytes") << QString(127, u'ж');
        QTest::newRow("four-byte characters, 252 bytes") << QString(u"😀"_s).repeated(63);
        QTest::newRow("one byte and four-byte characters, 253 bytes") << u"a"_s + QString(u"😀"_s).repeated(63);
    }
    void longNames()
    {
        QFETCH(QString, name);
        QVERIFY(QFile::encodeName(name).size() <= NAME_MAX);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        QCOMPARE(WriteOutputFile(path, "new"), 0);
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("new"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
    }

    // A regular file is replaced only by a new file that reached the device whole: a failing
    // write, flush or rename gives the system's error and leaves the old file and nothing beside
    // it; a short write is carried on, and a folder that cannot be flushed still holds the file.
    // The calls: the new file's write, its fsync (1), its rename, then the folder's fsync (2).
    void failingCallsKeepTheOldFile_data()
    {
        using Call = SystemCallFault::Call;
        QTest::addColumn<Call>("call");
        QTest::addColumn<int>("nth");
        QTest::addColumn<int>("error"); // 0: a short write
        QTest::addColumn<int>("result");
        QTest::newRow("no room") << Call::Write << 1 << ENOSPC << ENOSPC;
        QTest::newRow("short write") << Call::Write << 1 << 0 << 0;
        QTest::newRow("fsync") << Call::Fsync << 1 << EIO << EIO;
        QTest::newRow("rename across file systems") << Call::Rename << 1 << EXDEV << EXDEV;
        QTest::newRow("rename refused") << Call::Rename << 1 << EACCES << EACCES;
        QTest::newRow("folder not flushed") << Call::Fsync << 2 << EIO << 0;
    }
    void failingCallsKeepTheOldFile()
    {
        QFETCH(SystemCallFault::Call, call);
        QFETCH(int, nth);
        QFETCH(int, error);
        QFETCH(int, result);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"out.json"_s);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        {
            const SystemCallFault fault =
                error == 0 ? SystemCallFault::ShortWrite(nth, 2) : SystemCallFault(call, nth, error);
            QCOMPARE(WriteOutputFile(path, "the new text"), result);
            QCOMPARE(fault.Faults(), 1);
        }
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), result == 0 ? QByteArray("the new text") : QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"out.json"_s});
    }

    // A run folder is private, locked while it lives and goes with its run; the next run removes the
    // folders of ended runs, never a running one's, nor what only looks like one.
    void runFolders()
    {
        QTemporaryDir dir;
        const QString parent = dir.path() + u'/';
        const QString prefix = u"prog-"_s;
        QDir root(dir.path());
        QVERIFY(root.mkpath(u"prog-ended/deep/er"_s) && root.mkpath(u"prog-running"_s) && root.mkpath(u"kept/x"_s));
        QVERIFY(QFile::link(parent + u"kept"_s, parent + u"prog-link"_s));
        QFile file(parent + u"prog-file"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        FolderLock running;
        QCOMPARE(running.Lock(parent + u"prog-running"_s, 0), FolderLock::Outcome::Locked);

        QString made;
        {
            // The folder is the user's alone (0700), even where the umask would let others in.
            const mode_t mask = ::umask(0);
            const RunFolder run(dir.path(), prefix);
            ::umask(mask);
            QVERIFY2(run.IsValid(), qPrintable(run.FailureReason()));
            made = run.Path();
            QVERIFY(made.startsWith(parent + prefix));
            struct stat st = {};
            QCOMPARE(::lstat(QFile::encodeName(made).constData(), &st), 0);
            QCOMPARE(st.st_mode & 07777, 0700u);
            FolderLock probe;
            QCOMPARE(probe.Lock(made, 0), FolderLock::Outcome::Busy);
            QStringList expected{u"kept"_s, made.mid(parent.size()), u"prog-file"_s, u"prog-link"_s, u"prog-running"_s};
            expected.sort();
            QStringList left = root.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
            left.sort();
            QCOMPARE(left, expected);
            QVERIFY(QDir(parent + u"kept/x"_s).exists());
        }
        QVERIFY(!QFileInfo::exists(made));
        QVERIFY(root.exists(u"prog-running"_s));

        running.Release();
        const RunFolder next(dir.path(), prefix);
        QVERIFY(next.IsValid());
        QVERIFY(!root.exists(u"prog-running"_s));
    }
};

ZENTRI_TEST(OutputFileTest)
#include "OutputFileTest.moc"
