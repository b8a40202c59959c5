// Where the working folders go: beside a copy of the program that can be written, else in the
// user's data folder.
#include "platform/ProgramFolder.h"

#include "support/ScopedVariable.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;
using zentri::test::ScopedVariable;

class ProgramFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void programFolder_data()
    {
        QTest::addColumn<QString>("executable"); // "<tmp>" is a writable folder
        QTest::addColumn<QString>("folder");     // "<data>" is $XDG_DATA_HOME
        QTest::newRow("build folder") << u"<tmp>/build/zentri-deviza"_s << u"<tmp>/build/"_s;
        QTest::newRow("installed under /usr") << u"/usr/bin/zentri-deviza"_s << u"<data>/zentri-deviza/"_s;
        QTest::newRow("installed under /opt") << u"/opt/zentri/zentri-deviza"_s << u"<data>/zentri-deviza/"_s;
        QTest::newRow("folder that is missing") << u"<tmp>/gone/zentri-deviza"_s << u"<data>/zentri-deviza/"_s;
    }
    void programFolder()
    {
        QFETCH(QString, executable);
        QFETCH(QString, folder);
        QTemporaryDir tmp;
        QDir().mkpath(tmp.path() + u"/build"_s);
        const ScopedVariable data("XDG_DATA_HOME", QFile::encodeName(tmp.path() + u"/data"_s));
        const auto expand = [&](QString text) {
            return text.replace(u"<tmp>"_s, tmp.path()).replace(u"<data>"_s, tmp.path() + u"/data"_s);
        };
        QCOMPARE(ProgramFolder(expand(executable)), expand(folder));
        QVERIFY(QFileInfo(expand(folder)).isDir());
    }
};

ZENTRI_TEST(ProgramFolderTest)
#include "ProgramFolderTest.moc"
