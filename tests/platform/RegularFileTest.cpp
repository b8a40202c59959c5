// Opening a file only when it is a regular one: links to one are followed, anything else in its
// place is refused without blocking, and the opened file reads normally.
#include "platform/RegularFile.h"

#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace zentri;

class RegularFileTest : public QObject
{
    Q_OBJECT

private slots:
    void openRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opened");
        QTest::newRow("regular file") << u"file"_s << true;
        QTest::newRow("link to a regular file") << u"link to file"_s << true;
        QTest::newRow("FIFO") << u"fifo"_s << false;
        QTest::newRow("link to a FIFO") << u"link to fifo"_s << false;
        QTest::newRow("link to a device") << u"link to device"_s << false;
        QTest::newRow("folder") << u"folder"_s << false;
        QTest::newRow("missing") << u"missing"_s << false;
    }
    void openRegularFile()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opened);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"file"_s);
        const QString fifo = dir.filePath(u"fifo"_s);
        const QString path = dir.filePath(u"path"_s);
        QFile writer(file);
        QVERIFY(writer.open(QIODevice::WriteOnly) && writer.write("line\n") == 5);
        writer.close();
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The FIFO is held open at both ends, so even a blocking open of it returns.
        const int fifoEnds = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(fifoEnds >= 0);

        if (kind == u"file"_s)
            QVERIFY(QFile::copy(file, path));
        else if (kind == u"link to file"_s)
            QVERIFY(QFile::link(file, path));
        else if (kind == u"fifo"_s)
            QVERIFY(QFile::rename(fifo, path));
        else if (kind == u"link to fifo"_s)
            QVERIFY(QFile::link(fifo, path));
        else if (kind == u"link to device"_s)
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
        else if (kind == u"folder"_s)
            QVERIFY(QDir().mkdir(path));

        QFile opening;
        QString reason;
        const bool result = OpenRegularFile(opening, path, &reason);
        ::close(fifoEnds);
        QCOMPARE(result, opened);
        QCOMPARE(opening.isOpen(), opened);
        QCOMPARE(reason.isEmpty(), opened);
        if (opened) {
            // A plain blocking read-only descriptor, not handed to programs the editor starts.
            QCOMPARE(::fcntl(opening.handle(), F_GETFL) & (O_NONBLOCK | O_ACCMODE), O_RDONLY);
            QVERIFY(::fcntl(opening.handle(), F_GETFD) & FD_CLOEXEC);
            QCOMPARE(opening.readAll(), QByteArray("line\n"));
        }
    }
};

ZENTRI_TEST(RegularFileTest)
#include "RegularFileTest.moc"
