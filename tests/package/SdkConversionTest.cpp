// The SDK conversion with a converter of our own: a script at the converter's place that records
// its arguments and the source it was given, and writes an output file or not.
#include "package/SdkConversion.h"

#include "base/Error.h"
#include "package/Utf16TextFile.h"
#include "support/RecordingPrompts.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

// Lists only regular files, sorted by name, so results compare in a fixed order; a folder that
// does not exist gives an empty list, which the failure rows use when no plugin folder should be
// there.
QStringList Files(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A file that cannot be opened reads as an empty array, so a missing "args" or "received" file
// shows up as a mismatch rather than an error.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SdkConversionTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_pluginsFolder; // plugins folder
    QString m_sdk;           // SDK root
    QString m_exchange;
    // Header handed to every conversion; reset in each init so one test's changes never reach the
    // next.
    PluginHeader m_header;

    // A converter that keeps its arguments and a copy of its source beside the SDK root, and
    // writes its output when told to.
    void InstallConverter(bool writesOutput, const QString& outputCommand = u"printf 'cre' >"_s)
    {
        // The script takes the converter's path under the SDK root; the shebang and the execute
        // bit let it run in place of the converter.
        const QString folder = m_sdk + u"epoc32/release/winscw/udeb/"_s;
        QDir().mkpath(folder);
        QFile script(folder + u"centrepconv.exe"_s);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Writes each argument on its own line to <temp>/args and copies the exchange source
        // <uidDigits>.txt to <temp>/received, where %1 is the temp root with a trailing slash, %2
        // the exchange folder and %3 the UID digits.
        QString text = u"#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1args'\ncp '%2%3.txt' '%1received'\n"_s.arg(
            m_dir.path() + u'/', m_exchange, m_header.uidDigits);
        if (writesOutput)
            text += u"%1 '%2%3.cre'\n"_s.arg(outputCommand, m_exchange, m_header.uidDigits);
        script.write(text.toUtf8());
        script.close();
        // Without the owner's execute bit the conversion could not start the script.
        QFile::setPermissions(script.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Converts as the window does: the outcome, told through the prompts.
    ConversionOutcome Convert(const QStringList& source, Prompts& prompts)
    {
        // ConvertWithSdk only returns the outcome; TellConversionOutcome turns it into the
        // messages the tests read from prompts.
        const ConversionOutcome outcome = ConvertWithSdk(m_pluginsFolder, m_sdk, m_header, source);
        TellConversionOutcome(outcome, prompts);
        return outcome;
    }

private slots:
    void init()
    {
        // Removes everything from earlier tests, including the args and received records; only the
        // exchange folder's parent is made again, so the conversion must create the exchange
        // folder itself.
        QVERIFY(QDir(m_dir.path()).removeRecursively());
        m_pluginsFolder = m_dir.path() + u"/program/"_s;
        m_sdk = m_dir.path() + u"/Symbian/9.2/S60_3rd_FP1/"_s;
        m_exchange = m_sdk + u"epoc32/winscw/c/Zentri_Plugins/"_s;
        QDir().mkpath(m_pluginsFolder);
        QDir().mkpath(m_sdk + u"epoc32/winscw/c"_s); // the exchange folder's parent
        m_header = PluginHeader();
        m_header.title = u"Demo"_s;
        // The CRLF here lets the success test check that the descriptor stores the description as
        // "firstsecond".
        m_header.description = u"first\r\nsecond"_s;
    }

    void successMovesTheOutputAndWritesTheDescriptor()
    {
        InstallConverter(true);
        const QStringList source{
            u"cenrep"_s, u"100 string \""_s + QString(3000, u'x') + u"\" 0 cap_rd=alwayspass cap_wr=alwayspass"_s,
            u"edited by hand"_s};
        RecordingPrompts prompts;
        QCOMPARE(Convert(source, prompts), ConversionOutcome::Built);
        QCOMPARE(prompts.messages, QStringList{u"Готово!"_s});
        QCOMPARE(Bytes(m_dir.filePath(u"args"_s)),
                 QByteArray("-nowait\n-o\nc:\\Zentri_Plugins\\\nc:\\Zentri_Plugins\\00000.txt\n"));
        // The converter got the source as UTF-16 text, including the 3000-character line and the
        // line edited by hand.
        QCOMPARE(Bytes(m_dir.filePath(u"received"_s)), Utf16TextBytes(source));
        const QString plugin = m_pluginsFolder + u"my_tweak/"_s;
        // With no package name set in the header, the plugin lands in my_tweak: the output, the
        // working copy and the descriptor.
        QCOMPARE(Files(plugin), (QStringList{u"00000.cre"_s, u"00000.txt"_s, u"my_tweak.plg"_s}));
        QCOMPARE(Bytes(plugin + u"00000.cre"_s), QByteArray("cre"));
        QCOMPARE(Bytes(plugin + u"00000.txt"_s), Utf16TextBytes(source));
        // The descriptor's three lines are the title, the description with its CRLF removed, and
        // the UID digits.
        QCOMPARE(ReadUtf16TextFile(plugin + u"my_tweak.plg"_s), (QStringList{u"Demo"_s, u"firstsecond"_s, u"00000"_s}));
        QCOMPARE(Files(m_exchange), QStringList());

        // A second conversion replaces the first one's repository file.
        QFile::remove(m_dir.filePath(u"args"_s));
        Convert({u"again"_s}, prompts);
        QCOMPARE(Files(plugin), (QStringList{u"00000.cre"_s, u"00000.txt"_s, u"my_tweak.plg"_s}));
        // The second run's working copy replaces the first one's with the new source.
        QCOMPARE(Bytes(plugin + u"00000.txt"_s), Utf16TextBytes({u"again"_s}));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("converter"); // "silent", "missing", "stale" (silent, an old output there)
        QTest::addColumn<QStringList>("source");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("pluginFiles");
        QTest::addColumn<QStringList>("exchangeFiles");
        QTest::addColumn<ConversionOutcome>("outcome");
        // The script runs but writes no .cre, so the outcome is Failed with an error message; the
        // working copy stays in the plugin folder and the exchange folder is emptied.
        QTest::newRow("no output") << u"silent"_s << QStringList{u"x"_s} << QStringList{u"Какие-то ошибки были!"_s}
                                   << QStringList{u"00000.txt"_s} << QStringList() << ConversionOutcome::Failed;
        // With no script, the outcome is NotStarted with no message, and the source is left in
        // both the plugin folder and the exchange folder.
        QTest::newRow("converter missing")
            << u"missing"_s << QStringList{u"x"_s} << QStringList() << QStringList{u"00000.txt"_s}
            << QStringList{u"00000.txt"_s} << ConversionOutcome::NotStarted;
        QTest::newRow("empty source") << u"silent"_s << QStringList() << QStringList{u"Создайте репы!"_s}
                                      << QStringList() << QStringList() << ConversionOutcome::NoSource;
        QTest::newRow("output of an earlier run")
            << u"stale"_s << QStringList{u"x"_s} << QStringList{u"Какие-то ошибки были!"_s}
            << QStringList{u"00000.txt"_s} << QStringList() << ConversionOutcome::Failed;
    }
    void failures()
    {
        QFETCH(QString, converter);
        QFETCH(QStringList, source);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, pluginFiles);
        QFETCH(QStringList, exchangeFiles);
        QFETCH(ConversionOutcome, outcome);
        // The "missing" row installs no script at all.
        if (converter != u"missing"_s)
            InstallConverter(false);
        if (converter == u"stale"_s) {
            QDir().mkpath(m_exchange);
            QFile stale(m_exchange + u"00000.cre"_s);
            // The empty stale .cre must not count as output; the row expects it removed and the
            // outcome Failed.
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        RecordingPrompts prompts;
        QCOMPARE(Convert(source, prompts), outcome);
        QCOMPARE(prompts.messages, messages);
        QCOMPARE(Files(m_pluginsFolder + u"my_tweak"_s), pluginFiles);
        QCOMPARE(Files(m_exchange), exchangeFiles);
    }

    void workingCopyThatCannotBeWritten()
    {
        InstallConverter(true);
        QDir().mkpath(m_exchange);
        QFile stale(m_exchange + u"00000.txt"_s);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        // A folder at the working copy's path makes writing it fail, and QFile's message comes
        // back in the Error.
        QDir().mkpath(m_pluginsFolder + u"my_tweak/00000.txt"_s); // a folder where the working copy goes
        RecordingPrompts prompts;
        try {
            Convert({u"x"_s}, prompts);
            QFAIL("converted");
        } catch (const Error& e) {
            QVERIFY2(
                e.Message().startsWith(u"Cannot create file \"%1\". "_s.arg(m_pluginsFolder + u"my_tweak/00000.txt"_s)),
                qPrintable(e.Message()));
        }
        QCOMPARE(Files(m_exchange), QStringList()); // the earlier run's copy is gone
        // With no args file, the script can never have been started.
        QVERIFY(!QFile::exists(m_dir.filePath(u"args"_s)));
    }

    // Nothing is written through a link in the plugin folder, and an output that is no regular
    // file (a FIFO would block a copy forever) is refused: no "Готово!", nothing outside changes.
    void hostileFilesAreRefused_data()
    {
        QTest::addColumn<QString>("hostile");
        QTest::addColumn<QString>("message"); // <program>, <exchange>: the folders
        QTest::newRow("link at the working copy")
            << u"link"_s << u"Плагин не сохранён: «<program>my_tweak/00000.txt» — символическая ссылка."_s;
        QTest::newRow("output that is a FIFO")
            << u"fifo"_s
            << u"Cannot create file \"<program>my_tweak/00000.cre\". Not a regular file: \"<exchange>00000.cre\""_s;
    }
    void hostileFilesAreRefused()
    {
        QFETCH(QString, hostile);
        QFETCH(QString, message);
        // In the FIFO row the script leaves a FIFO where the .cre output goes, in place of a
        // regular file.
        InstallConverter(true, hostile == u"fifo"_s ? u"mkfifo"_s : u"printf 'cre' >"_s);
        const QString outside = m_dir.filePath(u"outside"_s);
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("someone else's");
        file.close();
        if (hostile == u"link"_s) {
            QDir().mkpath(m_pluginsFolder + u"my_tweak"_s);
            // The link points at the outside file, so any write through the working copy would
            // change it.
            QVERIFY(QFile::link(outside, m_pluginsFolder + u"my_tweak/00000.txt"_s));
        }
        RecordingPrompts prompts;
        try {
            Convert({u"x"_s}, prompts);
            QFAIL("converted");
        } catch (const Error& e) {
            QCOMPARE(e.Message(),
                     message.replace(u"<program>"_s, m_pluginsFolder).replace(u"<exchange>"_s, m_exchange));
        }
        QCOMPARE(prompts.messages, QStringList());
        // The outside file keeps its bytes, so nothing was written through the link.
        QCOMPARE(Bytes(outside), QByteArray("someone else's"));
        QVERIFY(!QFile::exists(m_pluginsFolder + u"my_tweak/my_tweak.plg"_s));
    }
};

ZENTRI_TEST(SdkConversionTest)
#include "SdkConversionTest.moc"
