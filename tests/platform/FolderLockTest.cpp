// The advisory lock on a folder: what it takes, what it refuses (links, with or without a trailing
// "/"), a second holder kept out, and telling the locked folder from one put in its place.
#include "platform/FolderLock.h"

#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;

Q_DECLARE_METATYPE(zentri::FolderLock::Outcome)

class FolderLockTest : public QObject
{
    Q_OBJECT

private slots:
    void lock_data()
    {
        QTest::addColumn<QString>("path"); // below a folder holding "folder/", "file" and "link" (to folder/)
        QTest::addColumn<FolderLock::Outcome>("outcome");
        QTest::newRow("folder") << u"folder"_s << FolderLock::Outcome::Locked;
        QTest::newRow("folder with a trailing slash") << u"folder/"_s << FolderLock::Outcome::Locked;
        QTest::newRow("link to a folder") << u"link"_s << FolderLock::Outcome::Failed;
        QTest::newRow("link with a trailing slash") << u"link/"_s << FolderLock::Outcome::Failed;
        QTest::newRow("file") << u"file"_s << FolderLock::Outcome::Failed;
        QTest::newRow("missing") << u"missing"_s << FolderLock::Outcome::Failed;
    }
    void lock()
    {
        QFETCH(QString, path);
        QFETCH(FolderLock::Outcome, outcome);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
        QVERIFY(QFile::link(dir.filePath(u"folder"_s), dir.filePath(u"link"_s)));
        QFile file(dir.filePath(u"file"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        FolderLock lock;
        QCOMPARE(lock.Lock(dir.filePath(path), 0), outcome);
        QCOMPARE(lock.FailureReason().isEmpty(), outcome != FolderLock::Outcome::Failed);
        QCOMPARE(lock.Holds(dir.filePath(path)), outcome == FolderLock::Outcome::Locked);
    }

    // A second holder is kept out for the whole wait, and gets the lock once the first lets go.
    void secondHolderWaits()
    {
        QTemporaryDir dir;
        FolderLock first;
        FolderLock second;
        QCOMPARE(first.Lock(dir.path(), 0), FolderLock::Outcome::Locked);
        QCOMPARE(second.Lock(dir.path(), 50), FolderLock::Outcome::Busy);
        first.Release();
        QCOMPARE(second.Lock(dir.path(), 0), FolderLock::Outcome::Locked);
    }

    // The lock stays with the folder it was taken on: a folder put in its place, or none, is not
    // the locked one, and making and locking takes the folder that is there now.
    void holdsOnlyTheFolderItLocked()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"folder"_s);
        FolderLock lock;
        QCOMPARE(lock.MakeAndLock(folder, 0), FolderLock::Outcome::Locked);
        QVERIFY(lock.Holds(folder + u'/'));
        QVERIFY(QDir(dir.path()).rename(u"folder"_s, u"moved"_s));
        QVERIFY(!lock.Holds(folder));
        QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
        QVERIFY(!lock.Holds(folder));

        FolderLock again;
        QCOMPARE(again.MakeAndLock(folder, 0), FolderLock::Outcome::Locked);
        QVERIFY(again.Holds(folder));
    }

    // A folder that cannot be made gives the reason it cannot.
    void makeAndLockFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("parent missing") << u"missing/folder"_s << u"No such file or directory"_s;
        QTest::newRow("below a file") << u"file/folder"_s << u"Not a directory"_s;
    }
    void makeAndLockFailures()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"file"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        FolderLock lock;
        QCOMPARE(lock.MakeAndLock(dir.filePath(path), 0), FolderLock::Outcome::Failed);
        QCOMPARE(lock.FailureReason(), reason);
    }
};

ZENTRI_TEST(FolderLockTest)
#include "FolderLockTest.moc"
