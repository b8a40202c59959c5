// Two editors on one plugins folder: opens that overlap, folders left by opens that ended, a plugin
// called like the opens folder, saves of one plugin at the same time, and an open cancelled.
#include "base/Error.h"
#include "package/PluginDescriptor.h"
#include "platform/FolderLock.h"
#include "support/FlowFixture.h"
#include "support/SystemCallFault.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <thread>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

class SharedPluginsFolderTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder; // the plugins folder, with its trailing "/"

private slots:
    void init()
    {
        m_folder = EmptiedFolder(m_dir);
        QVERIFY(!m_folder.isEmpty());
    }

    // A second open runs in the middle of the first (at each report the first one makes): each
    // loads its own package, and neither leaves a folder behind.
    void overlappingOpensLoadTheirOwnPackages_data()
    {
        QTest::addColumn<int>("at");
        for (int at = 1; at <= 4; ++at)
            QTest::addRow("at report %d", at) << at;
    }
    void overlappingOpensLoadTheirOwnPackages()
    {
        QFETCH(int, at);
        const QString demo = SavePlugin(m_folder, Demo(), {Tone()});
        const QString other = SavePlugin(m_folder, Other(), {Second(), Second()});

        Window first;
        Window second;
        ScriptedProgress progress;
        progress.at = at;
        progress.action = [&] { second.Open(other, m_folder); };
        first.Open(demo, m_folder, false, progress);
        QVERIFY2(progress.reports.size() >= at, "the open reports less often than the table assumes");

        QCOMPARE(first.prompts.messages, QStringList());
        QCOMPARE(first.header, Demo());
        QCOMPARE(first.entries.Entries(), QList<TweakEntry>{Tone()});
        QCOMPARE(second.prompts.messages, QStringList());
        QCOMPARE(second.header, Other());
        QCOMPARE(second.entries.Entries(), (QList<TweakEntry>{Second(), Second()}));
        QVERIFY(!QFile::exists(m_folder + u"temp"_s));
    }

    // Folders of opens whose program ended are removed; the folder of an open that runs (its lock
    // held), and whatever else lies in the opens folder, stay untouched and are never read.
    void foldersOfEndedOpensAreRemoved()
    {
        const QString demo = SavePlugin(m_folder, Demo(), {Tone()});
        const QString root = m_folder + u"temp/"_s;
        for (const QString& folder : {u"open-ended"_s, u"open-running"_s}) {
            QVERIFY(QDir().mkpath(root + folder));
            WriteDescriptor(root + folder + u"/Old.plg"_s, u"Old"_s, u"Old"_s, u"fac99999"_s);
        }
        WriteDescriptor(root + u"Old.plg"_s, u"Old"_s, u"Old"_s, u"fac99999"_s); // left by an older editor
        QVERIFY(QDir().mkpath(root + u"kept"_s));                                // no open's folder
        FolderLock running;
        QCOMPARE(running.Lock(root + u"open-running"_s, 0), FolderLock::Outcome::Locked);

        Window w;
        w.Open(demo, m_folder);
        QCOMPARE(w.prompts.messages, QStringList());
        QCOMPARE(w.header, Demo());
        QCOMPARE(w.entries.Entries(), QList<TweakEntry>{Tone()});
        QCOMPARE(Files(root), (QStringList{u"Old.plg"_s, u"kept"_s, u"open-running"_s}));
        QCOMPARE(Files(root + u"open-running"_s), QStringList{u"Old.plg"_s});
    }

    // A file that cannot be deleted in an ended open's folder costs nobody a message, and is
    // never read as part of a package.
    void undeletableLeftoversAreNeitherReportedNorRead()
    {
        const QString demo = SavePlugin(m_folder, Demo(), {Tone()});
        const QString stale = m_folder + u"temp/open-ended/Demo.plg"_s;
        QVERIFY(QDir().mkpath(m_folder + u"temp/open-ended"_s));
        WriteDescriptor(stale, u"Old"_s, u"Old"_s, u"fac99999"_s);
        if (QProcess::execute(u"chattr"_s, {u"+i"_s, stale}) != 0)
            QSKIP("chattr +i is not available");

        Window w;
        w.Open(demo, m_folder);
        w.Open(demo, m_folder, true);
        QProcess::execute(u"chattr"_s, {u"-i"_s, stale});
        QCOMPARE(w.prompts.messages, QStringList());
        QCOMPARE(w.header, Demo());
        QCOMPARE(w.entries.Entries(), (QList<TweakEntry>{Tone(), Tone()}));
        QCOMPARE(Files(m_folder + u"temp"_s), QStringList{u"open-ended"_s});
    }

    // The plugin called "temp" lives in the opens folder: opening other packages, or it, never
    // touches its package.
    void pluginCalledLikeTheOpensFolderSurvivesOpens()
    {
        const QString demo = SavePlugin(m_folder, Demo(), {Tone()});
        PluginHeader temp = Other();
        temp.packageName = u"temp"_s;
        const QString package = SavePlugin(m_folder, temp, {Second()});
        QCOMPARE(package, m_folder + u"temp/temp.zrk"_s);
        const QByteArray saved = Bytes(package);

        Window w;
        w.Open(demo, m_folder);
        w.Open(package, m_folder, true);
        QCOMPARE(w.header, temp);
        QCOMPARE(w.entries.Entries(), (QList<TweakEntry>{Tone(), Second()}));
        QCOMPARE(Files(m_folder + u"temp"_s), QStringList{u"temp.zrk"_s});
        QCOMPARE(Bytes(package), saved);
    }

    // An open that cannot have a folder of its own (a file stands where the opens folder goes)
    // fails with one clear error and loads nothing.
    void openWithoutAWorkingFolderLoadsNothing()
    {
        const QString demo = SavePlugin(m_folder, Demo(), {Tone()});
        PutBytes(m_folder + u"temp"_s, "not a folder");

        Window w;
        w.header = Other();
        w.entries.Append(Second());
        try {
            w.Open(demo, m_folder);
            QFAIL("opened");
        } catch (const Error& e) {
            QCOMPARE(e.Message(), u"Пакет не открыт: не удалось создать рабочую папку в «%1». Not a directory"_s.arg(
                                      m_folder + u"temp"_s));
        }
        QCOMPARE(w.header, Other());
        QCOMPARE(w.entries.Entries(), QList<TweakEntry>{Second()});
        QCOMPARE(w.editorClears, 0);
        QCOMPARE(Bytes(m_folder + u"temp"_s), QByteArray("not a folder"));
    }

    // The locks of the working folders: the root's, held a moment by another editor, is waited
    // for; a fresh folder's own, held by someone else, fails the open with one clear error and
    // leaves no folder; on a file system without locks every open goes on unlocked. An open locks
    // the package (flock 1), then the opens folder (2), then its own folder (3).
    void workingFolderLocks_data()
    {
        QTest::addColumn<int>("nth");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("message"); // empty: the package opens
        QTest::newRow("root held a moment") << 2 << 1 << EWOULDBLOCK << QString();
        QTest::newRow("own folder held")
            << 3 << 1 << EWOULDBLOCK
            << u"Пакет не открыт: не удалось создать рабочую папку в «%1». Папку занимает другая копия редактора."_s;
        QTest::newRow("no locks") << 1 << SystemCallFault::kEvery << ENOLCK << QString();
    }
    void workingFolderLocks()
    {
        QFETCH(int, nth);
        QFETCH(int, times);
        QFETCH(int, error);
        QFETCH(QString, message);
        const QString demo = SavePlugin(m_folder, Demo(), {Tone()});
        const QString root = m_folder + u"temp"_s;
        Window w;
        w.header = Other();
        w.entries.Append(Second());
        {
            const SystemCallFault fault(SystemCallFault::Call::Flock, nth, error, times);
            try {
                w.Open(demo, m_folder);
                QVERIFY2(message.isEmpty(), "opened");
            } catch (const Error& e) {
                QCOMPARE(e.Message(), message.arg(root));
            }
            QVERIFY(fault.Faults() >= 1);
        }
        if (message.isEmpty()) {
            QCOMPARE(w.prompts.messages, QStringList());
            QCOMPARE(w.header, Demo());
            QCOMPARE(w.entries.Entries(), QList<TweakEntry>{Tone()});
        } else {
            QCOMPARE(w.header, Other());
            QCOMPARE(w.entries.Entries(), QList<TweakEntry>{Second()});
        }
        QCOMPARE(Files(root).filter(u"open-"_s), QStringList());
    }

    // Cancelled at any report, the open leaves the plugin, the header and the disk as they were,
    // and says nothing.
    void cancelledOpenChangesNothing_data()
    {
        QTest::addColumn<int>("at");
        for (int at = 1; at <= 3; ++at)
            QTest::addRow("at report %d", at) << at;
    }
    void cancelledOpenChangesNothing()
    {
        QFETCH(int, at);
        const QString demo = SavePlugin(m_folder, Demo(), {Tone()});
        const QByteArray saved = Bytes(demo);
        Window w;
        w.header = Other();
        w.entries.Append(Second());
        ScriptedProgress progress;
        progress.at = at;
        progress.cancel = true;
        w.Open(demo, m_folder, false, progress);
        QVERIFY2(progress.reports.size() == at, "the open went on after it was cancelled");
        QCOMPARE(w.prompts.messages, QStringList());
        QCOMPARE(w.header, Other());
        QCOMPARE(w.entries.Entries(), QList<TweakEntry>{Second()});
        QCOMPARE(w.editorClears, 0);
        QCOMPARE(Files(m_folder), (QStringList{u"Demo"_s}));
        QCOMPARE(Bytes(demo), saved);
    }

    // An open's working folder, where the package is extracted, is the user's alone (0700),
    // whatever the umask lets through.
    void workingFolderIsPrivate_data()
    {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 0") << 0;
    }
    void workingFolderIsPrivate()
    {
        QFETCH(int, mask);
        const QString demo = SavePlugin(m_folder, Demo(), {Tone()});
        const QString root = m_folder + u"temp/"_s;
        // Every report of the open looks at the working folders there are at that moment.
        class FolderModes final : public Progress
        {
        public:
            explicit FolderModes(const QString& root) : m_root(root) {}
            bool Advance(qint64, qint64) override
            {
                for (const QString& name : QDir(m_root).entryList({u"open-*"_s}, QDir::Dirs | QDir::Hidden)) {
                    struct stat st = {};
                    if (::lstat(QFile::encodeName(m_root + name).constData(), &st) == 0)
                        modes.append(st.st_mode & 07777);
                }
                return true;
            }
            QList<unsigned> modes;

        private:
            QString m_root;
        } progress(root);

        const mode_t before = ::umask(static_cast<mode_t>(mask));
        Window w;
        w.Open(demo, m_folder, false, progress);
        ::umask(before);
        QCOMPARE(w.prompts.messages, QStringList());
        QCOMPARE(w.entries.Entries(), QList<TweakEntry>{Tone()});
        QVERIFY2(!progress.modes.isEmpty(), "no report came while the working folder was there");
        for (const unsigned m : progress.modes)
            QCOMPARE(m, 0700u);
    }

    // A save waits while another editor holds the plugin folder, and goes on once it is free.
    void saveWaitsForAnotherEditorsSave()
    {
        QVERIFY(QDir().mkpath(m_folder + u"Demo"_s));
        FolderLock other;
        QCOMPARE(other.Lock(m_folder + u"Demo"_s, 0), FolderLock::Outcome::Locked);
        std::thread release([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            other.Release();
        });
        Window w;
        w.header = Demo();
        w.entries.Append(Tone());
        w.Save(m_folder);
        release.join();
        QCOMPARE(w.prompts.messages, QStringList{u"Готово!"_s});
        QCOMPARE(Files(m_folder + u"Demo"_s), QStringList{u"Demo.zrk"_s});
    }

    // A save that another editor keeps out of the plugin folder is refused, and writes nothing.
    void saveRefusedWhileAnotherEditorKeepsTheFolder()
    {
        const QString package = SavePlugin(m_folder, Demo(), {Tone()});
        const QByteArray saved = Bytes(package);
        FolderLock other;
        QCOMPARE(other.Lock(m_folder + u"Demo"_s, 0), FolderLock::Outcome::Locked);
        Window w;
        w.header = Demo();
        w.header.uidDigits = u"54321"_s;
        w.entries.Append(Second());
        const QString message =
            u"Плагин не сохранён: папку «%1» занимает другая копия редактора. Попробуйте ещё раз."_s.arg(m_folder +
                                                                                                         u"Demo"_s);
        QCOMPARE(Ended(w.Save(m_folder)), (QStringList{u"refused"_s, u"error"_s, message, QString()}));
        QCOMPARE(w.prompts.errors, QStringList{message});
        QCOMPARE(Files(m_folder + u"Demo"_s), QStringList{u"Demo.zrk"_s});
        QCOMPARE(Bytes(package), saved);
    }

    // Two editors saving the same plugin over and over, each with its own title, UID and entry:
    // every package either of them finds holds one plugin's descriptor with that same plugin's
    // repository file.
    void simultaneousSavesNeverMixPlugins()
    {
        const auto saveAndCheck = [this](const QString& title, const QString& uid, const TweakEntry& entry,
                                         bool* mixed) {
            for (int round = 0; round < 25; ++round) {
                Window saving;
                saving.header = {title, title, uid, u"Shared"_s};
                saving.entries.Append(entry);
                // A save that waited in vain, or failed while the other packed, and an open that
                // did not take the package in count as mixed.
                try {
                    if (saving.Save(m_folder).kind != SaveOutcome::Kind::Written) {
                        *mixed = true;
                        return;
                    }
                } catch (const Error&) {
                    *mixed = true;
                    return;
                }
                Window opened;
                try {
                    if (opened.Open(m_folder + u"Shared/Shared.zrk"_s, m_folder).kind != OpenOutcome::Kind::Opened) {
                        *mixed = true;
                        return;
                    }
                } catch (const Error&) {
                    *mixed = true;
                    return;
                }
                const bool demo = opened.header.title == u"Demo"_s;
                const TweakEntry expected = demo ? Tone() : Second();
                if (opened.header.uidDigits != (demo ? u"12345"_s : u"ABCDE"_s) ||
                    opened.entries.Entries() != QList<TweakEntry>{expected}) {
                    *mixed = true;
                    return;
                }
            }
        };
        bool firstMixed = false;
        bool secondMixed = false;
        std::thread first(saveAndCheck, u"Demo"_s, u"12345"_s, Tone(), &firstMixed);
        std::thread second(saveAndCheck, u"Other"_s, u"ABCDE"_s, Second(), &secondMixed);
        first.join();
        second.join();
        QVERIFY(!firstMixed);
        QVERIFY(!secondMixed);
        QCOMPARE(Files(m_folder + u"Shared"_s), QStringList{u"Shared.zrk"_s});
    }
};

ZENTRI_TEST(SharedPluginsFolderTest)
#include "SharedPluginsFolderTest.moc"
