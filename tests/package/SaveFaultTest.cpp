// Saves that meet a hostile folder or a failing disk: links in the plugin folder, a file size
// limit (as a full disk), and an entry the user skips or aborts. The old package always stays.
#include "base/Error.h"
#include "platform/WholeFile.h"
#include "support/FlowFixture.h"
#include "support/SystemCallFault.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

Q_DECLARE_METATYPE(zentri::FileFailureAnswer)
Q_DECLARE_METATYPE(zentri::test::SystemCallFault::Call)

namespace {

// Writes past the given size fail with the system's "File too large", as writes on a full disk
// fail with "No space left on device"; the signal such a write raises is ignored meanwhile.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit m_old = {};
    void (*m_oldHandler)(int) = SIG_DFL;
};

} // namespace

class SaveFaultTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder; // the plugins folder, with its trailing "/"

    // The save refuses with the message, shown in the error box, and says nothing else.
    void ExpectRefusal(Window& w, const QString& message)
    {
        QCOMPARE(Ended(w.Save(m_folder)), (QStringList{u"refused"_s, u"error"_s, message, QString()}));
        QCOMPARE(w.prompts.errors, QStringList{message});
        QCOMPARE(w.prompts.messages, QStringList());
    }

    // The save fails with the message as an Error, and says nothing.
    void ExpectError(Window& w, const QString& message)
    {
        try {
            w.Save(m_folder);
            QFAIL("saved");
        } catch (const Error& e) {
            QCOMPARE(e.Message(), message);
        }
        QCOMPARE(w.prompts.messages, QStringList());
    }

private slots:
    void init()
    {
        m_folder = EmptiedFolder(m_dir);
        QVERIFY(!m_folder.isEmpty());
    }

    // A symbolic link where the save would write is refused before anything is written: the file
    // it points to, outside the plugin folder, and the old package stay as they were.
    void linksAreNeverWrittenThrough_data()
    {
        QTest::addColumn<QString>("link"); // in the plugin folder's terms
        QTest::newRow("descriptor") << u"Demo/Demo.plg"_s;
        QTest::newRow("repository file") << u"Demo/fac12345.cre"_s;
        QTest::newRow("plugin folder") << u"Demo"_s;
    }
    void linksAreNeverWrittenThrough()
    {
        QFETCH(QString, link);
        const QString package = SavePlugin(m_folder, Demo(), {Tone()});
        const QByteArray saved = Bytes(package);
        const QString outside = m_folder + u"outside"_s;
        if (link == u"Demo"_s) {
            QVERIFY(QDir(m_folder).rename(u"Demo"_s, u"outside"_s));
        } else {
            PutBytes(outside, "someone else's file");
        }
        QVERIFY(QFile::link(outside, m_folder + link));
        const QStringList outsideBefore = Files(outside);

        Window w;
        w.header = Demo();
        w.entries.Append(Second());
        ExpectRefusal(w, u"Плагин не сохранён: «%1» — символическая ссылка."_s.arg(m_folder + link));
        if (link == u"Demo"_s) {
            QCOMPARE(Files(outside), outsideBefore);
            QCOMPARE(Bytes(outside + u"/Demo.zrk"_s), saved);
        } else {
            QCOMPARE(Bytes(outside), QByteArray("someone else's file"));
            QCOMPARE(Bytes(package), saved);
        }
    }

    // A whole-file write puts a regular file in a link's place: the file the link names stays as it
    // was, or, for a dangling link, is never made. A file that is replaced keeps its permissions.
    void wholeFileWritesReplaceLinks_data()
    {
        QTest::addColumn<QString>("before"); // what stands at the path: a link to "outside", or a file
        QTest::newRow("link to a file") << u"link"_s;
        QTest::newRow("dangling link") << u"dangling"_s;
        QTest::newRow("owner-only file") << u"file"_s;
    }
    void wholeFileWritesReplaceLinks()
    {
        QFETCH(QString, before);
        const QString path = m_folder + u"target"_s;
        const QString outside = m_folder + u"outside"_s;
        if (before == u"link"_s)
            PutBytes(outside, "someone else's file");
        if (before == u"file"_s) {
            PutBytes(path, "old");
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        } else {
            QVERIFY(QFile::link(outside, path));
        }

        WriteWholeFile(path, "new");
        const QFileInfo written(path);
        QVERIFY(written.isFile() && !written.isSymLink());
        QCOMPARE(Bytes(path), QByteArray("new"));
        if (before == u"file"_s)
            QCOMPARE(written.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                     QFile::ReadOwner | QFile::WriteOwner);
        else if (before == u"link"_s)
            QCOMPARE(Bytes(outside), QByteArray("someone else's file"));
        else
            QVERIFY(!QFileInfo::exists(outside));
        QCOMPARE(Files(m_folder).size(), before == u"link"_s ? 2 : 1); // no temporary file left
    }

    // A write that the disk refuses names the system's reason, and leaves the old file whole.
    void writeErrorsCarryTheSystemsReason()
    {
        const QString package = SavePlugin(m_folder, Demo(), {Tone()});
        const QByteArray saved = Bytes(package);
        const QString file = m_folder + u"file"_s;
        PutBytes(file, "old");
        Window w;
        w.header = Demo();
        for (int i = 0; i < 4; ++i)
            w.entries.Append(Tone());
        {
            // The descriptor fits, the repository file of four entries does not.
            const ScopedFileSizeLimit limit(600);
            try {
                WriteWholeFile(file, QByteArray(1000, 'x'));
                QFAIL("written");
            } catch (const Error& e) {
                QCOMPARE(e.Message(), u"Cannot create file \"%1\". File too large"_s.arg(file));
            }
            ExpectError(w, u"Cannot create file \"%1\". File too large"_s.arg(m_folder + u"Demo/fac12345.cre"_s));
        }
        QCOMPARE(Bytes(file), QByteArray("old"));
        QCOMPARE(Bytes(package), saved);
        QCOMPARE(Files(m_folder), (QStringList{u"Demo"_s, u"file"_s}));
    }

    // A system call that fails anywhere in the save (a full disk, a failing device, a rename across
    // file systems or into a folder that forbids it, a package part that another program holds)
    // names the file and the system's reason, and leaves the old package whole and nothing else
    // in the plugin folder. Calls of a save over a package: the plugin folder's lock (flock 1),
    // then each of the descriptor, the repository file and the package part is made locked
    // (flock 2, 3, 4) and written; the descriptor and the package reach the device (fsync 1, 2)
    // and each takes its name (rename 1, 2, 3). "<part>" stands for the package part's name.
    void failingSystemCallsKeepTheOldPackage_data()
    {
        using Call = SystemCallFault::Call;
        QTest::addColumn<Call>("call");
        QTest::addColumn<int>("nth");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("message"); // in the plugin folder's terms
        const QString descriptor = u"Cannot create file \"Demo/Demo.plg\". "_s;
        const QString repository = u"Cannot create file \"Demo/fac12345.cre\". "_s;
        const QString package = u"Cannot create file \"Demo/Demo.zrk\". "_s;
        QTest::newRow("descriptor: no room") << Call::Write << 1 << ENOSPC << descriptor + u"No space left on device"_s;
        QTest::newRow("descriptor: fsync") << Call::Fsync << 1 << EIO << descriptor + u"Input/output error"_s;
        QTest::newRow("descriptor: rename") << Call::Rename << 1 << EACCES << descriptor + u"Permission denied"_s;
        QTest::newRow("repository file: no room")
            << Call::Write << 2 << ENOSPC << repository + u"No space left on device"_s;
        QTest::newRow("repository file: rename")
            << Call::Rename << 2 << EXDEV << repository + u"Invalid cross-device link"_s;
        QTest::newRow("package part: held")
            << Call::Flock << 4 << EWOULDBLOCK
            << u"Cannot create file \"Demo/<part>\". The file is in use by another program"_s;
        QTest::newRow("package: fsync") << Call::Fsync << 2 << EIO << u"Stream write error"_s;
        QTest::newRow("package: rename across file systems")
            << Call::Rename << 3 << EXDEV << package + u"Invalid cross-device link"_s;
        QTest::newRow("package: rename refused") << Call::Rename << 3 << EACCES << package + u"Permission denied"_s;
    }
    void failingSystemCallsKeepTheOldPackage()
    {
        QFETCH(SystemCallFault::Call, call);
        QFETCH(int, nth);
        QFETCH(int, error);
        QFETCH(QString, message);
        const QString package = SavePlugin(m_folder, Demo(), {Tone()});
        const QByteArray saved = Bytes(package);
        Window w;
        w.header = Demo();
        w.entries.Append(Second());
        {
            const SystemCallFault fault(call, nth, error);
            try {
                w.Save(m_folder);
                QFAIL("saved");
            } catch (const Error& e) {
                QStringList parts = message.split(u"<part>"_s);
                for (QString& part : parts)
                    part = QRegularExpression::escape(part.replace(u"Demo/"_s, m_folder + u"Demo/"_s));
                const QRegularExpression expected(u'^' + parts.join(uR"(\.zentri-[0-9a-z]{12}\.tmp)"_s) + u'$');
                QVERIFY2(expected.match(e.Message()).hasMatch(), qPrintable(e.Message()));
            }
            QCOMPARE(fault.Faults(), 1);
        }
        QCOMPARE(w.prompts.messages, QStringList());
        QCOMPARE(Bytes(package), saved);
        QCOMPARE(Files(m_folder + u"Demo"_s), QStringList{u"Demo.zrk"_s});
    }

    // A write that the system takes only in part is carried on with the rest: the package holds
    // every byte.
    void shortWritesAreCarriedOn_data()
    {
        QTest::addColumn<int>("nth");
        QTest::newRow("descriptor") << 1;
        QTest::newRow("repository file") << 2;
    }
    void shortWritesAreCarriedOn()
    {
        QFETCH(int, nth);
        Window w;
        w.header = Demo();
        w.entries.Append(Tone());
        w.entries.Append(Second());
        {
            const SystemCallFault fault = SystemCallFault::ShortWrite(nth, 7);
            w.Save(m_folder);
            QCOMPARE(fault.Faults(), 1);
            QVERIFY(fault.Calls() > nth);
        }
        QCOMPARE(w.prompts.messages, QStringList{u"Готово!"_s});
        QCOMPARE(Files(m_folder + u"Demo"_s), QStringList{u"Demo.zrk"_s});
        Window opened;
        opened.Open(m_folder + u"Demo/Demo.zrk"_s, m_folder);
        QCOMPARE(opened.prompts.messages, QStringList());
        QCOMPARE(opened.header, Demo());
        QCOMPARE(opened.entries.Entries(), (QList<TweakEntry>{Tone(), Second()}));
    }

    // When the repository file cannot be packed and the user skips it or aborts, the package
    // without it never takes the old package's place, and the save takes back its loose files.
    void skippedEntryKeepsTheOldPackage_data()
    {
        QTest::addColumn<FileFailureAnswer>("answer");
        QTest::newRow("ignore") << FileFailureAnswer::Ignore;
        QTest::newRow("abort") << FileFailureAnswer::Abort;
        QTest::newRow("retry, then ignore") << FileFailureAnswer::Retry;
    }
    void skippedEntryKeepsTheOldPackage()
    {
        QFETCH(FileFailureAnswer, answer);
        const QString package = SavePlugin(m_folder, Demo(), {Tone()});
        const QByteArray saved = Bytes(package);
        Window w;
        w.header = Demo();
        w.entries.Append(Second());
        w.prompts.answers = {answer, FileFailureAnswer::Ignore};
        {
            // The loose repository file (523 bytes) fits; the package with it does not.
            const ScopedFileSizeLimit limit(600);
            ExpectRefusal(w, u"Плагин не сохранён: не все его файлы попали в пакет «%1»."_s.arg(package));
        }
        QCOMPARE(w.prompts.questions.size(), answer == FileFailureAnswer::Retry ? 2 : 1);
        QCOMPARE(Bytes(package), saved);
        QCOMPARE(Files(m_folder + u"Demo"_s), QStringList{u"Demo.zrk"_s});
    }
};

ZENTRI_TEST(SaveFaultTest)
#include "SaveFaultTest.moc"
