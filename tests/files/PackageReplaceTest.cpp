// The save's question before it replaces a package already there: when it is asked, what the
// plugin folder holds while it is asked, and what each answer leaves on disk.
#include "FlowFixture.h"
#include "files/PackageSave.h"
#include "platform/FolderLock.h"
#include "support/TestRegistry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

class PackageReplaceTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder; // the program folder, with its trailing "/"

private slots:
    void init()
    {
        m_folder = EmptiedFolder(m_dir);
        QVERIFY(!m_folder.isEmpty());
    }

    // answer: what the question answers; "none" saves without one, as the command line does.
    void askedBeforeReplacing_data()
    {
        QTest::addColumn<bool>("existing"); // a package of another plugin is there already
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        QTest::newRow("no package there") << false << u"no"_s << false << true;
        QTest::newRow("declined") << true << u"no"_s << true << false;
        QTest::newRow("allowed") << true << u"yes"_s << true << true;
        QTest::newRow("no question") << true << u"none"_s << false << true;
    }

    void askedBeforeReplacing()
    {
        QFETCH(bool, existing);
        QFETCH(QString, answer);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        const QString package = SavedPackagePath(m_folder, u"Demo"_s);
        QCOMPARE(package, m_folder + u"Demo/Demo.zrk"_s);
        if (existing) {
            PluginHeader other = Other();
            other.PluginName = u"Demo"_s;
            QCOMPARE(SavePlugin(m_folder, other, {Second()}), package);
        }
        const QByteArray before = Bytes(package);

        Window w;
        w.header = Demo();
        w.repos.Append(Tone());
        QStringList askedFor;
        QStringList filesWhenAsked;
        FolderLock::Outcome secondHolder = FolderLock::Outcome::Locked;
        const MayReplacePackage mayReplace = [&](const QString& path) {
            askedFor.append(path);
            filesWhenAsked = Files(m_folder + u"Demo"_s);
            FolderLock other;
            secondHolder = other.Lock(m_folder + u"Demo"_s, 0);
            return answer == u"yes"_s;
        };
        SavePackage(m_folder, w.header, w.repos, w.prompts, answer == u"none"_s ? MayReplacePackage() : mayReplace);

        QCOMPARE(askedFor, asked ? QStringList{package} : QStringList());
        if (asked) {
            // Asked with the folder held against other editors, before anything was written.
            QCOMPARE(filesWhenAsked, QStringList{u"Demo.zrk"_s});
            QCOMPARE(secondHolder, FolderLock::Outcome::Busy);
        }
        QCOMPARE(Files(m_folder + u"Demo"_s), QStringList{u"Demo.zrk"_s});
        QCOMPARE(w.prompts.messages, written ? QStringList{u"Готово!"_s} : QStringList());
        QVERIFY(w.prompts.errors.isEmpty());
        if (!written) {
            QCOMPARE(Bytes(package), before);
            return;
        }
        Window opened;
        opened.Open(package, m_folder);
        QCOMPARE(opened.header, Demo());
        QCOMPARE(opened.repos.Entries(), QList<TRepo>{Tone()});
    }
};

ZENTRI_TEST(PackageReplaceTest)
#include "PackageReplaceTest.moc"
