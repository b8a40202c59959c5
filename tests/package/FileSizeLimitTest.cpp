// A save in a program that catches the file-size limit's signal as the editor does, run in a child
// under the limit: the program goes on, the save says why it failed, and the old package stays.
#include "base/Error.h"
#include "platform/FileSizeSignal.h"
#include "support/FlowFixture.h"
#include "support/TestRegistry.h"

#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

// Runs the save in a child process under the file-size limit; what it reported (its error, and
// any file-failure question, answered Abort), or why the child did not end normally.
QString SaveInLimitedChild(const QString& pluginsFolder, const QList<TweakEntry>& entries, rlim_t limit)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return u"no pipe"_s;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        CatchFileSizeSignal();
        const rlimit bytes = {limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &bytes);
        Window w;
        w.header = Demo();
        for (const TweakEntry& entry : entries)
            w.entries.Append(entry);
        w.prompts.answers = {FileFailureAnswer::Abort};
        // What the save ends with: its refusal, the error it throws, or that it saved.
        QString said = u"saved"_s;
        try {
            if (const SaveOutcome outcome = w.Save(pluginsFolder); outcome.kind == SaveOutcome::Kind::Refused)
                said = outcome.refusal.message;
        } catch (const Error& error) {
            said = error.Message();
        }
        const QByteArray report = (w.prompts.questions + QStringList{said}).join(u'\n').toUtf8();
        [[maybe_unused]] const ssize_t written = ::write(channel[1], report.constData(), size_t(report.size()));
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof(buffer))) > 0;)
        report.append(buffer, n);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return u"ended by signal %1"_s.arg(WTERMSIG(status));
    return QString::fromUtf8(report);
}

} // namespace

class FileSizeLimitTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder;

private slots:
    void init()
    {
        m_folder = EmptiedFolder(m_dir);
        QVERIFY(!m_folder.isEmpty());
    }

    void saveUnderLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("reason"); // in the question or the error
        QTest::addColumn<QString>("said");   // what the save ends with
        // The first loose file does not fit, or the loose files fit but the package does not:
        // either way the system's reason, never a full disk.
        QTest::newRow("loose file") << 1 << u"File too large"_s << u"Cannot create file \"<folder>Demo/"_s;
        QTest::newRow("package") << 600 << u"Cannot write file \"<folder>Demo/.zentri-"_s
                                 << u"Плагин не сохранён: не все его файлы попали в пакет"_s;
    }
    void saveUnderLimit()
    {
        QFETCH(int, limit);
        QFETCH(QString, reason);
        QFETCH(QString, said);
        const QString package = SavePlugin(m_folder, Demo(), {Tone()});
        const QByteArray saved = Bytes(package);
        const QString report = SaveInLimitedChild(m_folder, {Second()}, rlim_t(limit));
        QVERIFY2(report.contains(QString(reason).replace(u"<folder>"_s, m_folder)), qPrintable(report));
        QVERIFY2(report.contains(u"File too large"_s) && !report.contains(u"Disk is full"_s), qPrintable(report));
        QVERIFY2(report.section(u'\n', -1).startsWith(QString(said).replace(u"<folder>"_s, m_folder)),
                 qPrintable(report));
        QCOMPARE(Bytes(package), saved);
        QVERIFY(!Files(m_folder + u"Demo"_s).join(u' ').contains(u".part"_s));
    }
};

ZENTRI_TEST(FileSizeLimitTest)
#include "FileSizeLimitTest.moc"
