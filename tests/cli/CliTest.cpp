// zentri-deviza-cli run as a user runs it: usage and exit statuses, export and import of packages
// (byte-identical files after a round trip), the source and dump texts, and check's findings.
#include "archive/TPackwell.h"
#include "files/FlowFixture.h"
#include "files/GeneratedPlugins.h"
#include "files/PluginJson.h"
#include "files/RepositoryFileWriter.h"
#include "files/RepositorySource.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

struct Run
{
    int status = -1;
    QByteArray out;
    QString err;
};

Run RunCli(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(QStringLiteral(ZENTRI_CLI), arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60'000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

// The entries of a package as the archive holds them: name and bytes, in archive order.
QList<std::pair<QString, QByteArray>> PackedFiles(const QString& package)
{
    QTemporaryDir out;
    RecordingPrompts prompts;
    TPackwell packwell(prompts);
    packwell.FileName = package;
    packwell.OpenArchive();
    packwell.BaseDir = out.path();
    packwell.ExtractFiles(u"*"_s, kAnyFileAttr, QString());
    QList<std::pair<QString, QByteArray>> files;
    for (const TZipDirEntry& entry : packwell.Directory())
        files.append({entry.storedName, Bytes(out.filePath(entry.storedName))});
    packwell.CloseArchive();
    return files;
}

} // namespace

class CliTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder; // a program folder for the packages the tests save, with its trailing "/"

private slots:
    void init()
    {
        m_folder = EmptiedFolder(m_dir);
        QVERIFY(!m_folder.isEmpty());
    }

    // Help and version on standard output with status 0; a command line that makes no sense on
    // standard error with status 2.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // the start of standard output
        QTest::addColumn<QString>("err"); // the start of standard error
        QTest::newRow("nothing") << QStringList() << 2 << QString() << u"Usage: zentri-deviza-cli COMMAND"_s;
        QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"Usage: zentri-deviza-cli COMMAND"_s << QString();
        QTest::newRow("version") << QStringList{u"--version"_s} << 0 << u"zentri-deviza-cli 0."_s << QString();
        QTest::newRow("unknown command") << QStringList{u"open"_s} << 2 << QString()
                                         << u"zentri-deviza-cli: unknown command \"open\"."_s;
        for (const QString& command : {u"check"_s, u"export"_s, u"import"_s, u"source"_s, u"dump"_s}) {
            QTest::addRow("%s --help", qPrintable(command))
                << QStringList{command, u"--help"_s} << 0 << u"Usage: zentri-deviza-cli "_s + command << QString();
            QTest::addRow("%s without arguments", qPrintable(command))
                << QStringList{command} << 2 << QString() << command + u": wrong number of arguments."_s;
            QTest::addRow("%s with an unknown option", qPrintable(command))
                << QStringList{command, u"--colour"_s, u"x"_s} << 2 << QString() << u"Unknown option 'colour'."_s;
        }
        QTest::newRow("import without -o") << QStringList{u"import"_s, u"p.json"_s} << 2 << QString()
                                           << u"import: the package to write is missing: -o PACKAGE."_s;
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const Run run = RunCli(arguments);
        QCOMPARE(run.status, status);
        QVERIFY2(QString::fromUtf8(run.out).startsWith(out), run.out.constData());
        QVERIFY2(run.err.startsWith(err), qPrintable(run.err));
        QCOMPARE(run.out.isEmpty(), out.isEmpty());
    }

    // Exported and imported again, every generated plugin gives a package whose descriptor and
    // repository file are byte for byte the original's; the JSON goes to a file or standard
    // output, and comes from a file or standard input.
    void exportImportRoundTrip()
    {
        QRandomGenerator random(20261214);
        for (int round = 0; round < 20; ++round) {
            PluginHeader header;
            QList<TRepo> entries;
            GeneratePlugin(random, round % 2 ? u"плагин"_s : u"plugin"_s, header, entries);
            const QString package = SavePlugin(m_folder, header, entries);
            const QString json = m_folder + u"p.json"_s;
            const QString copy = m_folder + u"copy.zrk"_s;
            const bool toFile = round % 2 == 0;
            const Run exported =
                RunCli(toFile ? QStringList{u"export"_s, package, u"-o"_s, json} : QStringList{u"export"_s, package});
            QCOMPARE(exported.status, 0);
            QCOMPARE(exported.err, QString());
            const QByteArray text = toFile ? Bytes(json) : exported.out;
            QCOMPARE(PluginFromJson(text).header, header);
            const Run imported = toFile ? RunCli({u"import"_s, json, u"-o"_s, copy})
                                        : RunCli({u"import"_s, u"-"_s, u"-o"_s, copy}, text);
            QCOMPARE(imported.status, 0);
            QCOMPARE(imported.err, QString());
            QCOMPARE(PackedFiles(copy), PackedFiles(package));
        }
    }

    // Bad JSON, or a plugin the editor would refuse to save, writes nothing and says why.
    void importRefusals_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("err");
        const PluginHeader demo = Demo();
        QTest::newRow("not JSON") << QByteArray("{") << u"JSON: строка 1, столбец 2: unterminated object.\n"_s;
        QTest::newRow("no entries") << PluginToJson(demo, {}) << u"Создайте репы!\n"_s;
        PluginHeader unsafe = demo;
        unsafe.PluginName = u"../x"_s;
        QTest::newRow("unsafe name") << PluginToJson(unsafe, {Tone()}) << u"Недопустимое имя файла: «../x».\n"_s;
        TRepo bad = Tone();
        bad.iMaxValue = u"ten"_s;
        QTest::newRow("field that does not convert")
            << PluginToJson(demo, {bad}) << u"''ten'' is not a valid integer value.\n"_s;
    }
    void importRefusals()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, err);
        const QString package = m_folder + u"out.zrk"_s;
        PutBytes(package, "old");
        const Run run = RunCli({u"import"_s, u"-"_s, u"-o"_s, package}, json);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, err);
        QCOMPARE(Bytes(package), QByteArray("old"));
        QCOMPARE(Files(m_folder), QStringList{u"out.zrk"_s});
    }

    // What cannot be opened gives the editor's own message, which file and why, status 1, and no output.
    void unopenablePackages_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("package"); // below the program folder
        QTest::addColumn<QString>("err");
        for (const QString& command : {u"export"_s, u"source"_s}) {
            const QString notFound = u"Файл настроек не найден!\n«<folder>"_s;
            QTest::addRow("%s: missing", qPrintable(command))
                << command << u"gone.zrk"_s << notFound + u"gone.zrk»: такого файла нет.\n"_s;
            QTest::addRow("%s: not a package", qPrintable(command))
                << command << u"notes.txt"_s << notFound + u"notes.txt»: имя пакета не оканчивается на «.zrk».\n"_s;
            QTest::addRow("%s: a FIFO", qPrintable(command))
                << command << u"fifo.zrk"_s << notFound + u"fifo.zrk»: это не файл.\n"_s;
            QTest::addRow("%s: cut short", qPrintable(command))
                << command << u"cut.zrk"_s
                << u"Packwell1: Invalid size or check sum of file or unsupported compression format - Native error: "
                   u"00008. File processing error, possibly disk is full\nПакет повреждён!\n«<folder>cut.zrk»: пакет "
                   u"обрезан: файл «fac12345.cre» в нём обрывается на его конце.\n"_s;
            QTest::addRow("%s: not a ZIP archive", qPrintable(command))
                << command << u"notes.zrk"_s
                << u"Invalid archive file. - Native error: 00035.\n«<folder>notes.zrk»: это не архив ZIP, или архив "
                   u"повреждён.\n"_s;
        }
        QTest::newRow("dump: a FIFO") << u"dump"_s << u"fifo.zrk"_s
                                      << u"Cannot open file \"<folder>fifo.zrk\". Not a regular file.\n"_s;
    }
    void unopenablePackages()
    {
        QFETCH(QString, command);
        QFETCH(QString, package);
        QFETCH(QString, err);
        PutBytes(m_folder + u"notes.txt"_s, "notes");
        PutBytes(m_folder + u"notes.zrk"_s, "notes");
        // A package cut shortly before the end of its repository file's data.
        QVERIFY(QDir().mkpath(m_folder + u"src"_s));
        const QString saved = SavePlugin(m_folder + u"src/"_s, Demo(), {Tone()});
        QByteArray bytes = Bytes(saved);
        const qint64 directory = qFromLittleEndian<quint32>(bytes.constData() + bytes.size() - 6);
        bytes.truncate(directory - 10);
        PutBytes(m_folder + u"cut.zrk"_s, bytes);
        QCOMPARE(::mkfifo(QFile::encodeName(m_folder + u"fifo.zrk"_s).constData(), 0600), 0);
        const Run run = RunCli({command, m_folder + package});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, QString(err).replace(u"<folder>"_s, m_folder));
        QCOMPARE(run.out, QByteArray());
    }

    // source prints exactly what the source window shows, each line ended.
    void sourceAsTheWindowShowsIt()
    {
        const TRepo choices = WithChoices(u"254"_s, {{u"Тихо"_s, u"a\"b"_s}, {u"Громко"_s, u"c"_s}});
        const QString package = SavePlugin(m_folder, Demo(), {Tone(), choices});
        QStringList lines;
        TweakList repos;
        Window opened;
        opened.Open(package, m_folder);
        RenderRepositorySource(opened.repos.Entries(), lines);
        const Run run = RunCli({u"source"_s, package});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        QCOMPARE(QString::fromUtf8(run.out), lines.join(u'\n') + u'\n');
    }

    // dump reads the repository file the editor writes, and names the damage of a broken one.
    void dump()
    {
        const QString file = m_folder + u"fac12345.cre"_s;
        WriteRepositoryFile(file, u"12345"_s, {Tone()});
        const Run run = RunCli({u"dump"_s, file});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.startsWith("cenrep\n"), run.out.constData());
        QVERIFY(run.out.contains("0x00000067 int 5 "));

        PutBytes(file, Bytes(file).left(40));
        const Run damaged = RunCli({u"dump"_s, file});
        QCOMPARE(damaged.status, 1);
        QVERIFY2(damaged.err.startsWith(u"Файл репозитория «%1» повреждён: смещение "_s.arg(file)),
                 qPrintable(damaged.err));
        QCOMPARE(damaged.out, QByteArray());
    }

    // check: nothing and status 0 for a clean package; a line per finding on standard error and
    // status 1; status 2 when a package cannot be read; the same findings as JSON.
    void check()
    {
        const QString clean = SavePlugin(m_folder, Demo(), {Tone()});
        const Run cleanRun = RunCli({u"check"_s, clean});
        QCOMPARE(cleanRun.status, 0);
        QCOMPARE(cleanRun.err, QString());
        QCOMPARE(cleanRun.out, QByteArray());

        TRepo twin = Tone();
        twin.iName.clear();
        PluginHeader other = Other();
        const QString faulty = SavePlugin(m_folder, other, {Tone(), twin});
        const Run faultyRun = RunCli({u"check"_s, clean, faulty});
        QCOMPARE(faultyRun.status, 1);
        QVERIFY2(faultyRun.err.startsWith(faulty + u": Твик 2 «»: "_s), qPrintable(faultyRun.err));
        QVERIFY(!faultyRun.err.contains(clean));

        const Run missing = RunCli({u"check"_s, faulty, m_folder + u"gone.zrk"_s});
        QCOMPARE(missing.status, 2);
        QVERIFY2(missing.err.contains(m_folder + u"gone.zrk: "_s), qPrintable(missing.err));

        const Run json = RunCli({u"check"_s, u"--json"_s, faulty});
        QCOMPARE(json.status, 1);
        QCOMPARE(json.err, QString());
        const QJsonArray findings = QJsonDocument::fromJson(json.out).array();
        QVERIFY(!findings.isEmpty());
        QCOMPARE(findings[0].toObject().value(u"file"_s).toString(), faulty);
        QCOMPARE(findings[0].toObject().value(u"entry"_s).toInt(), 2);
    }
};

ZENTRI_TEST(CliTest)
#include "CliTest.moc"
