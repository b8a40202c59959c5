// The editor's command line as a Linux program's: --help and --version on standard output with
// status 0, an unknown option on standard error with status 2, all without a display.
#include "support/TestRegistry.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using namespace Qt::StringLiterals;

class EditorCommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the option passed alone, the expected exit code, and the texts that standard
    // output and standard error must begin with; an empty expected text means that stream must
    // stay empty.
    void answers_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << u"--help"_s << 0 << u"Usage: zentri-deviza [options] [PACKAGE]"_s << QString();
        // Only the prefix is compared, so any version starting "0." passes, for example
        // "zentri-deviza 0.7".
        QTest::newRow("version") << u"--version"_s << 0 << u"zentri-deviza 0."_s << QString();
        QTest::newRow("unknown option") << u"--colour"_s << 2 << QString() << u"Unknown option 'colour'."_s;
    }
    void answers()
    {
        QFETCH(QString, option);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess editor;
        // Removing these variables starts the editor with no display named, so the answers must
        // come without opening one.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        environment.remove(u"QT_QPA_PLATFORM"_s);
        editor.setProcessEnvironment(environment);
        editor.start(QStringLiteral(ZENTRI_EDITOR), {option});
        // A hang fails after 30 seconds instead of blocking the run.
        QVERIFY(editor.waitForFinished(30'000));
        // Checked before the exit code, so a crash is never read as a status.
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), status);
        const QString stdOut = QString::fromLocal8Bit(editor.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(editor.readAllStandardError());
        QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
        QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.startsWith(err), qPrintable(stdErr));
    }
};

ZENTRI_TEST(EditorCommandLineTest)
#include "EditorCommandLineTest.moc"
