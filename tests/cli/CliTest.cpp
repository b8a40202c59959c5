// zentri-deviza-cli run as a user runs it: usage and exit statuses, export and import of packages
// (byte-identical files after a round trip), the source and dump texts, and check's findings.
#include "archive/ZipArchive.h"
#include "package/FindingCode.h"
#include "package/PluginDescriptor.h"
#include "package/PluginJson.h"
#include "platform/FolderLock.h"
#include "repository/RepositoryFileWriter.h"
#include "repository/RepositorySource.h"
#include "support/AnyRepositoryFileBytes.h"
#include "support/FlowFixture.h"
#include "support/GeneratedPlugins.h"
#include "support/RepositoryFileRecords.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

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

// How a run is started, beyond its arguments and standard input.
struct RunSetting
{
    QString temporaryFolder;          // TMPDIR; a folder of the tests' own when empty
    QString standardOutput;           // a file for standard output instead of a pipe, when not empty
    std::function<void()> childSetUp; // in the child, before the program starts
};

Run RunCli(const QStringList& arguments, const QByteArray& input = {}, const RunSetting& setting = {})
{
    // Runs work in a temporary folder of the tests' own, never among the machine's other runs.
    static const QTemporaryDir runs;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TMPDIR"_s, setting.temporaryFolder.isEmpty() ? runs.path() : setting.temporaryFolder);
    process.setProcessEnvironment(environment);
    if (!setting.standardOutput.isEmpty())
        process.setStandardOutputFile(setting.standardOutput);
    if (setting.childSetUp)
        process.setChildProcessModifier(setting.childSetUp);
    process.start(QStringLiteral(ZENTRI_CLI), arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60'000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

// The kind of what stands at a path, without following a link.
QString Kind(const QString& path)
{
    struct stat st = {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return u"none"_s;
    if (S_ISREG(st.st_mode))
        return u"file"_s;
    if (S_ISLNK(st.st_mode))
        return u"link"_s;
    if (S_ISFIFO(st.st_mode))
        return u"fifo"_s;
    if (S_ISCHR(st.st_mode))
        return u"device"_s;
    if (S_ISSOCK(st.st_mode))
        return u"socket"_s;
    return S_ISDIR(st.st_mode) ? u"folder"_s : u"other"_s;
}

// A character device like the system's (1, 3 is the null device, 1, 7 the full one) made in the
// test's folder, or the system's own where devices cannot be made (no root): nobody but root could
// replace that one, so a fault can never break the machine's.
QString TestDevice(const QString& folder, const QString& name, unsigned int minor)
{
    const QString path = folder + name;
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, minor)) == 0)
        return path;
    return u"/dev/"_s + name;
}

// The new files that output writes leave beside their target while they run.
QStringList OutputSiblings(const QString& folder)
{
    return Files(folder).filter(QRegularExpression(u"^\\.zentri-[0-9a-z]{12}\\.tmp$"_s));
}

// The entries of a package as the archive holds them: name and bytes, in archive order.
QList<std::pair<QString, QByteArray>> PackedFiles(const QString& package)
{
    QTemporaryDir out;
    RecordingPrompts prompts;
    ZipArchive zipArchive(prompts);
    zipArchive.FileName = package;
    zipArchive.OpenArchive();
    zipArchive.BaseDir = out.path();
    zipArchive.ExtractFiles(u"*"_s, kAnyFileAttr, QString());
    QList<std::pair<QString, QByteArray>> files;
    for (const ZipDirEntry& entry : zipArchive.Directory())
        files.append({entry.storedName, Bytes(out.filePath(entry.storedName))});
    zipArchive.CloseArchive();
    return files;
}

} // namespace

class CliTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder; // a plugins folder for the packages the tests save, with its trailing "/"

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
        for (const QString& command : {u"check"_s, u"export"_s, u"import"_s, u"source"_s, u"dump"_s, u"compile"_s}) {
            QTest::addRow("%s --help", qPrintable(command))
                << QStringList{command, u"--help"_s} << 0 << u"Usage: zentri-deviza-cli "_s + command << QString();
            QTest::addRow("%s without arguments", qPrintable(command))
                << QStringList{command} << 2 << QString()
                << u"zentri-deviza-cli: "_s + command + u": wrong number of arguments."_s;
            QTest::addRow("%s with an unknown option", qPrintable(command))
                << QStringList{command, u"--colour"_s, u"x"_s} << 2 << QString()
                << u"zentri-deviza-cli: "_s + command + u": Unknown option 'colour'."_s;
        }
        QTest::newRow("import without -o")
            << QStringList{u"import"_s, u"p.json"_s} << 2 << QString()
            << u"zentri-deviza-cli: import: the package to write is missing: -o PACKAGE."_s;
        QTest::newRow("compile of a source not named by its UID")
            << QStringList{u"compile"_s, u"source.txt"_s} << 2 << QString()
            << u"zentri-deviza-cli: compile: the file to write is missing: -o FILE, or a SOURCE named <8 hex "
               "digits>.txt."_s;
        QTest::newRow("compile without a UID")
            << QStringList{u"compile"_s, u"-"_s, u"-o"_s, u"out.cre"_s} << 2 << QString()
            << u"zentri-deviza-cli: compile: the repository UID is unknown: --uid UID"_s;
        QTest::newRow("compile of standard input without a UID")
            << QStringList{u"compile"_s, u"-"_s} << 2 << QString()
            << u"zentri-deviza-cli: compile: the repository UID is unknown: --uid UID"_s;
        QTest::newRow("compile with a UID its source's name contradicts")
            << QStringList{u"compile"_s, u"--uid"_s, u"12345678"_s, u"101f8766.txt"_s} << 2 << QString()
            << u"zentri-deviza-cli: compile: --uid 0x12345678 differs from the UID 0x101f8766 that the name "
               "\"101f8766.txt\" gives."_s;
        QTest::newRow("compile with a UID its output's name contradicts")
            << QStringList{u"compile"_s, u"--uid"_s, u"12345678"_s, u"-"_s, u"-o"_s, u"101f8766.cre"_s} << 2
            << QString()
            << u"zentri-deviza-cli: compile: --uid 0x12345678 differs from the UID 0x101f8766 that the name "
               "\"101f8766.cre\" gives."_s;
        QTest::newRow("compile to format version 4")
            << QStringList{u"compile"_s, u"--format-version"_s, u"4"_s, u"101f8766.txt"_s} << 2 << QString()
            << u"zentri-deviza-cli: compile: --format-version must be 0, 1, 2 or 3, not \"4\"."_s;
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
            QList<TweakEntry> entries;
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

    // A plugin whose JSON text runs to megabytes, which import makes in memory set aside in large
    // pages, comes back as the package it was exported from.
    void importOfLargePlugin()
    {
        QList<TweakEntry> entries;
        for (int n = 0; n < 500; ++n) {
            QList<TweakChoice> choices;
            for (int j = 0; j < 45; ++j)
                choices.append({u"Вариант %1"_s.arg(j), QString::number(j * 1000)});
            TweakEntry entry = WithChoices(u"255"_s, choices);
            entry.iKey = QString::number(n);
            entries.append(entry);
        }
        const QString package = SavePlugin(m_folder, Demo(), entries);
        const QString json = m_folder + u"large.json"_s;
        QCOMPARE(RunCli({u"export"_s, package, u"-o"_s, json}).status, 0);
        QVERIFY(Bytes(json).size() > 1 << 20);
        const QString copy = m_folder + u"copy.zrk"_s;
        const Run imported = RunCli({u"import"_s, json, u"-o"_s, copy});
        QCOMPARE(imported.err, QString());
        QCOMPARE(imported.status, 0);
        QCOMPARE(PackedFiles(copy), PackedFiles(package));
    }

    // Bad JSON, or a plugin the editor would refuse to save, writes nothing and says why, naming
    // the input and, for JSON, the place.
    void importRefusals_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("err");
        const PluginHeader demo = Demo();
        QTest::newRow("not JSON") << QByteArray("{") << u"JSON: строка 1, столбец 2: unterminated object.\n"_s;
        QTest::newRow("no entries") << PluginToJson(demo, {}) << u"Создайте репы!\n"_s;
        PluginHeader unsafe = demo;
        unsafe.packageName = u"../x"_s;
        QTest::newRow("unsafe name") << PluginToJson(unsafe, {Tone()}) << u"Недопустимое имя файла: «../x».\n"_s;
        PluginHeader skipped = demo;
        skipped.packageName = u"a:b"_s;
        QTest::newRow("name the open skips")
            << PluginToJson(skipped, {Tone()})
            << u"Недопустимое имя плагина: «a:b». Пакет с файлом «a:b.plg» редактор не откроет.\n"_s;
        // A million characters of name give a message of one short line.
        PluginHeader huge = demo;
        huge.packageName = QString(500'000, u'a') + u'/' + QString(500'000, u'b');
        QTest::newRow("huge name") << PluginToJson(huge, {Tone()})
                                   << u"Недопустимое имя файла: «%1…%2».\n"_s.arg(QString(99, u'a'),
                                                                                  QString(100, u'b'));
        TweakEntry bad = Tone();
        bad.iMaxValue = u"ten"_s;
        QTest::newRow("field that does not convert")
            << PluginToJson(demo, {bad}) << u"JSON: твик 1, поле «max»: ''ten'' is not a valid integer value.\n"_s;
        QTest::newRow("key twice") << QByteArray("{\"title\": \"a\",\n \"title\": \"b\"}")
                                   << u"JSON: строка 2, столбец 2: поле «title» повторяется.\n"_s;
    }
    void importRefusals()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, err);
        const QString package = m_folder + u"out.zrk"_s;
        PutBytes(package, "old");
        const Run run = RunCli({u"import"_s, u"-"_s, u"-o"_s, package}, json);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, u"zentri-deviza-cli: standard input: "_s + err);
        QCOMPARE(Bytes(package), QByteArray("old"));
        QCOMPARE(Files(m_folder), QStringList{u"out.zrk"_s});
    }

    // The descriptor holds the title and the description on one line each: an import whose JSON
    // has line breaks (or NULs) there says what it took out, and goes on.
    void importOfMultilineHeader_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("fields"); // the fields the warnings name
        QTest::newRow("one line each") << u"Demo"_s << u"d"_s << QStringList();
        QTest::newRow("title with LF") << u"De\nmo"_s << u"d"_s << QStringList{u"title"_s};
        QTest::newRow("description with CR LF and NUL")
            << u"Demo"_s << u"a\r\nb"_s + QChar(u'\0') << QStringList{u"description"_s};
        QTest::newRow("both") << u"\r"_s << u"\n"_s << QStringList{u"title"_s, u"description"_s};
    }
    void importOfMultilineHeader()
    {
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QStringList, fields);
        PluginHeader header = Demo();
        header.title = title;
        header.description = description;
        const QString json = m_folder + u"demo.json"_s;
        PutBytes(json, PluginToJson(header, {Tone()}));
        const QString package = m_folder + u"out.zrk"_s;
        const Run run = RunCli({u"import"_s, json, u"-o"_s, package});
        QCOMPARE(run.status, 0);
        QString err;
        for (const QString& field : fields)
            err += u"zentri-deviza-cli: %1: warning: field \"%2\": line breaks removed, the package holds it on "
                   u"one line.\n"_s.arg(json, field);
        QCOMPARE(run.err, err);
        const Run exported = RunCli({u"export"_s, package});
        const PluginHeader back = PluginFromJson(exported.out).header;
        QCOMPARE(back.title, QString(title).remove(QRegularExpression(u"[\r\n\\x{0}]"_s)));
        QCOMPARE(back.description, QString(description).remove(QRegularExpression(u"[\r\n\\x{0}]"_s)));
    }

    // What cannot be opened gives the editor's own message, which file and why, status 1, and no output.
    void unopenablePackages_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("package"); // below the plugins folder
        QTest::addColumn<QString>("err");
        for (const QString& command : {u"export"_s, u"source"_s}) {
            // <p> stands for "zentri-deviza-cli: ", <package> for the package's path.
            const QString notFound = u"<p><package>: Файл настроек не найден!\n<p>«<package>»: "_s;
            QTest::addRow("%s: missing", qPrintable(command))
                << command << u"gone.zrk"_s << notFound + u"такого файла нет.\n"_s;
            QTest::addRow("%s: not a package", qPrintable(command))
                << command << u"notes.txt"_s << notFound + u"имя пакета не оканчивается на «.zrk».\n"_s;
            QTest::addRow("%s: a FIFO", qPrintable(command))
                << command << u"fifo.zrk"_s << notFound + u"это не файл.\n"_s;
            QTest::addRow("%s: cut short", qPrintable(command))
                << command << u"cut.zrk"_s
                << u"<p><package>: Packwell1: Invalid size or check sum of file or unsupported compression format - "
                   u"Native error: 00008. File processing error, possibly disk is full\n<p><package>: Пакет "
                   u"повреждён!\n<p>«<package>»: пакет обрезан: файл «fac12345.cre» в нём обрывается на его "
                   u"конце.\n"_s;
            QTest::addRow("%s: not a ZIP archive", qPrintable(command))
                << command << u"notes.zrk"_s
                << u"<p><package>: Invalid archive file. - Native error: 00035.\n<p>«<package>»: это не архив ZIP, "
                   u"или архив повреждён.\n"_s;
        }
        QTest::newRow("dump: a FIFO") << u"dump"_s << u"fifo.zrk"_s
                                      << u"<p>Cannot open file \"<package>\". Not a regular file.\n"_s;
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
        QCOMPARE(run.err,
                 QString(err).replace(u"<p>"_s, u"zentri-deviza-cli: "_s).replace(u"<package>"_s, m_folder + package));
        QCOMPARE(run.out, QByteArray());
    }

    // A package whose repository file carries another UID than its name opens, as in the window,
    // after saying so: the command succeeds with the two notes printed as warnings, and its output
    // is the plugin's.
    void mismatchedUidOpensWithAWarning_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("export") << u"export"_s;
        QTest::newRow("source") << u"source"_s;
    }
    void mismatchedUidOpensWithAWarning()
    {
        QFETCH(QString, command);
        WriteDescriptor(m_folder + u"Odd.plg"_s, u"Odd"_s, u"d"_s, u"fac12345"_s);
        PutBytes(m_folder + u"fac12345.cre"_s, RepositoryFileBytes(u"54321"_s, {Tone()}));
        PackFiles(m_folder + u"Odd.zrk"_s, m_folder, {u"Odd.plg"_s, u"fac12345.cre"_s});
        const Run run = RunCli({command, m_folder + u"Odd.zrk"_s});
        QCOMPARE(run.status, 0);
        QCOMPARE(
            run.err,
            u"zentri-deviza-cli: %1: Уид кре не сходится с названием файла!\nzentri-deviza-cli: %1: FAC54321\n"_s.arg(
                m_folder + u"Odd.zrk"_s));
        // The window opens it with the same notes.
        Window opened;
        QCOMPARE(opened.Open(m_folder + u"Odd.zrk"_s, m_folder).kind, OpenOutcome::Kind::Opened);
        QCOMPARE(opened.prompts.messages, (QStringList{u"Уид кре не сходится с названием файла!"_s, u"FAC54321"_s}));
        QCOMPARE(opened.entries.Count(), 1);
        QStringList lines;
        RenderRepositorySource(opened.entries.Entries(), lines);
        QCOMPARE(run.out, command == u"export"_s ? PluginToJson(opened.header, opened.entries.Entries())
                                                 : (lines.join(u'\n') + u'\n').toUtf8());
    }

    // A package whose repository file is none the editor wrote fails with the reason, naming the
    // package and its entry, not the working folder that is gone: export and source print nothing
    // and say why on standard error, check prints it as its finding.
    void repositoryFilesNoPluginHolds_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("repository");
        QTest::addColumn<QString>("err"); // %1 the package

        AnyRepositoryFile ranged = ReadAnyRepositoryFile(RepositoryFileBytes(u"12345"_s, {Tone()}));
        ranged.rangePolicies.append({0x1000, 0x1FFF, 0, AlwaysPassPolicy(), AlwaysPassPolicy()});
        const QString rangedErr = u"Файл репозитория «%1» › fac12345.cre — исправный файл репозитория (версия 1, "
                                  u"настроек: 10), но не плагин этого редактора: в нём нет раскладки, которую пишет "
                                  u"редактор (у него политики диапазонов: 1).\n"_s;
        const QByteArray noTweak = AnyRepositoryFileBytes(EditorLayoutFile(1, {{0x80000001, 0, 5}}));
        const QString noTweakErr = u"Файл репозитория «%1» › fac12345.cre — исправный файл репозитория (версия 1, "
                                   u"настроек: 1), но не плагин этого редактора: в нём нет числа твиков (ключа 1), "
                                   u"ни одного твика (ключей 100–108, 200–208 и так далее).\n"_s;
        const QByteArray noEnd = RepositoryFileBytes(u"12345"_s, {Tone()}).chopped(4);
        const QString noEndErr =
            u"Файл репозитория «%1» › fac12345.cre повреждён: после настроек нет числа удалённых настроек.\n"_s;
        for (const QString& command : {u"export"_s, u"source"_s}) {
            QTest::addRow("%s: range policy", qPrintable(command))
                << command << AnyRepositoryFileBytes(ranged) << rangedErr;
            QTest::addRow("%s: no tweak", qPrintable(command)) << command << noTweak << noTweakErr;
            QTest::addRow("%s: no count of deleted settings", qPrintable(command)) << command << noEnd << noEndErr;
        }
        QTest::newRow("check: no count of deleted settings")
            << u"check"_s << noEnd
            << u"%1: Файл репозитория «fac12345.cre» повреждён: после настроек нет числа удалённых настроек.\n"_s;
    }
    void repositoryFilesNoPluginHolds()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, repository);
        QFETCH(QString, err);
        WriteDescriptor(m_folder + u"Real.plg"_s, u"Real"_s, u"d"_s, u"fac12345"_s);
        PutBytes(m_folder + u"fac12345.cre"_s, repository);
        const QString package = m_folder + u"Real.zrk"_s;
        PackFiles(package, m_folder, {u"Real.plg"_s, u"fac12345.cre"_s});
        const Run run = RunCli({command, package});
        QCOMPARE(run.status, 1);
        if (command == u"check"_s) {
            QCOMPARE(QString::fromUtf8(run.out), err.arg(package));
            QCOMPARE(run.err, QString());
        } else {
            QCOMPARE(run.err, u"zentri-deviza-cli: "_s + err.arg(package));
            QCOMPARE(run.out, QByteArray());
        }
    }

    // source prints exactly what the source window shows, each line ended.
    void sourceAsTheWindowShowsIt()
    {
        const TweakEntry choices = WithChoices(u"254"_s, {{u"Тихо"_s, u"a\"b"_s}, {u"Громко"_s, u"c"_s}});
        const QString package = SavePlugin(m_folder, Demo(), {Tone(), choices});
        QStringList lines;
        TweakList entries;
        Window opened;
        opened.Open(package, m_folder);
        RenderRepositorySource(opened.entries.Entries(), lines);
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
        QVERIFY2(damaged.err.startsWith(u"zentri-deviza-cli: Файл репозитория «%1» повреждён: смещение "_s.arg(file)),
                 qPrintable(damaged.err));
        QCOMPARE(damaged.out, QByteArray());
    }

    // compile writes <uid>.cre beside a source named <uid>.txt; a dump piped back through it
    // gives the file of every version byte for byte, to <uid>.cre in the current folder when
    // nothing but the dump's own line names the UID; a source it refuses writes nothing and
    // leaves an older file as it was.
    void compile_data()
    {
        QTest::addColumn<int>("version");
        for (int version = 0; version <= 3; ++version)
            QTest::addRow("version %d", version) << version;
    }
    void compile()
    {
        QFETCH(int, version);
        const auto formatVersion = static_cast<std::uint8_t>(version);
        AnyRepositoryFile model = EditorLayoutFile(formatVersion, {{1, 0, 5}, {0x80000064, 0, u"x y"_s}});
        model.repositoryUid = 0x101F8766;
        if (formatVersion >= 2) {
            model.defaultPolicyHighKey = model.defaultPolicyKeyMask = 1;
            for (AccessPolicy& single : model.singlePolicies)
                single.iHighKey = single.iKeyMask = 1;
            for (::zentri::Setting& setting : model.settings)
                setting.iMeta = 0x40000000;
        }
        const QByteArray file = AnyRepositoryFileBytes(model, DeletedCount::EveryVersion);
        const QString cre = m_folder + u"101f8766.cre"_s;
        PutBytes(cre, file);
        const Run dumped = RunCli({u"dump"_s, cre});
        QCOMPARE(dumped.status, 0);
        const QStringList versionOption{u"--format-version"_s, QString::number(version)};
        const Run piped = RunCli(
            QStringList{u"compile"_s, u"--uid"_s, u"101F8766"_s, u"-"_s, u"-o"_s, u"-"_s} + versionOption, dumped.out);
        QCOMPARE(piped.err, QString());
        QCOMPARE(piped.status, 0);
        QCOMPARE(piped.out, file);

        const QString work = m_folder + u"work/"_s;
        QVERIFY(QDir().mkpath(work));
        RunSetting inWork;
        inWork.childSetUp = [folder = QFile::encodeName(work)] {
            if (::chdir(folder.constData()) != 0)
                ::_exit(127);
        };
        const Run pipedByLine =
            RunCli(QStringList{u"compile"_s} + versionOption + QStringList{u"-"_s}, dumped.out, inWork);
        QCOMPARE(pipedByLine.err, QString());
        QCOMPARE(pipedByLine.status, 0);
        QCOMPARE(pipedByLine.out, QByteArray());
        QCOMPARE(QDir(work).entryList(QDir::Files | QDir::Hidden), QStringList(u"101f8766.cre"_s));
        QCOMPARE(Bytes(work + u"101f8766.cre"_s), file);
        QVERIFY(QDir(work).removeRecursively());

        const QString source = m_folder + u"101f8766.txt"_s;
        PutBytes(source, dumped.out);
        QFile::remove(cre);
        const Run named = RunCli(QStringList{u"compile"_s, source} + versionOption);
        QCOMPARE(named.status, 0);
        QCOMPARE(named.out, QByteArray());
        QCOMPARE(Bytes(cre), file);

        PutBytes(source, dumped.out + "2 integer 5\n");
        const Run refused = RunCli(QStringList{u"compile"_s, source} + versionOption);
        QCOMPARE(refused.status, 1);
        const qsizetype line = dumped.out.count('\n') + 1;
        QCOMPARE(refused.err, u"zentri-deviza-cli: %1:%2:3: ожидался тип настройки: int, real, string, string8 или "
                              "binary.\n"_s.arg(source)
                                  .arg(line));
        QCOMPARE(Bytes(cre), file);
        QCOMPARE(QDir(m_folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList({u"101f8766.cre"_s, u"101f8766.txt"_s}));
    }

    // A source larger than 64 MiB is refused before it is read, from a file or standard input.
    void compileOfTooLargeSource()
    {
        const QString source = m_folder + u"101f8766.txt"_s;
        QFile sparse(source);
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        QVERIFY(sparse.resize(64 * 1024 * 1024 + 1));
        sparse.close();
        const Run run = RunCli({u"compile"_s, source});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, u"zentri-deviza-cli: %1: the source is larger than 67108864 bytes.\n"_s.arg(source));
        QVERIFY(!QFile::exists(m_folder + u"101f8766.cre"_s));
    }

    // "-" reads standard input wherever a command reads a file: the same output, status and
    // messages as for the file itself, the input named "standard input" and never by a copy of it.
    void standardInput_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("input"); // "package", "repository file" or "not a package"
        for (const QString& command : {u"export"_s, u"source"_s, u"check"_s, u"dump"_s}) {
            const char* good = command == u"dump"_s ? "repository file" : "package";
            QTest::addRow("%s: %s", qPrintable(command), good) << command << QString::fromLatin1(good);
            QTest::addRow("%s: not a package", qPrintable(command)) << command << u"not a package"_s;
        }
    }
    void standardInput()
    {
        QFETCH(QString, command);
        QFETCH(QString, input);
        const QString file = input == u"package"_s ? SavePlugin(m_folder, Demo(), {Tone()}) : m_folder + u"input.zrk"_s;
        if (input == u"repository file"_s)
            WriteRepositoryFile(file, u"12345"_s, {Tone()});
        else if (input == u"not a package"_s)
            PutBytes(file, "notes");
        const Run named = RunCli({command, file});
        const Run piped = RunCli({command, u"-"_s}, Bytes(file));
        QCOMPARE(piped.status, named.status);
        QCOMPARE(piped.out, named.out);
        QCOMPARE(piped.err, QString(named.err).replace(file, u"standard input"_s));
        QCOMPARE(named.err.isEmpty(), input != u"not a package"_s);
        QVERIFY2(!piped.err.contains(u"zentri-deviza-cli-"_s), qPrintable(piped.err));
    }

    // Standard input closed when the program starts is a read that fails, not an empty input
    // and not a file the program opened in its place.
    void closedStandardInput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        const QString reason = u"Cannot open file \"standard input\". Bad file descriptor."_s;
        QTest::newRow("export") << QStringList{u"export"_s, u"-"_s} << 1 << u"zentri-deviza-cli: "_s + reason;
        QTest::newRow("dump") << QStringList{u"dump"_s, u"-"_s} << 1 << u"zentri-deviza-cli: "_s + reason;
        QTest::newRow("import") << QStringList{u"import"_s, u"-"_s, u"-o"_s, u"-"_s} << 1
                                << u"zentri-deviza-cli: "_s + reason;
        QTest::newRow("check") << QStringList{u"check"_s, u"-"_s} << 2
                               << u"zentri-deviza-cli: standard input: "_s +
                                      reason.chopped(1); // check's lines end as the reason does
    }
    void closedStandardInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, err);
        const Run run = RunCli(arguments, {}, {{}, {}, [] { ::close(STDIN_FILENO); }});
        QCOMPARE(run.err, err + u'\n');
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, QByteArray());
    }

    // A small repository file is dumped within a small address space, from its path or from
    // standard input: nothing reserves room for the largest file the dump takes (a reservation of
    // 64 MiB still fits under 200000 KiB here, not under 150000).
    void dumpInSmallAddressSpace_data()
    {
        QTest::addColumn<QString>("command");
        for (const char* limit : {"200000", "150000"}) {
            QTest::addRow("path, %s KiB", limit)
                << u"ulimit -v %1 && exec \"$0\" dump \"$1\""_s.arg(QLatin1StringView(limit));
            QTest::addRow("standard input, %s KiB", limit)
                << u"ulimit -v %1 && exec \"$0\" dump - < \"$1\""_s.arg(QLatin1StringView(limit));
        }
    }
    void dumpInSmallAddressSpace()
    {
#ifdef ZENTRI_SANITIZED
        QSKIP("the sanitizers' shadow memory alone is larger than the limit");
#endif
        QFETCH(QString, command);
        const QString file = m_folder + u"fac12345.cre"_s;
        WriteRepositoryFile(file, u"12345"_s, {Tone()});
        QProcess bash;
        bash.start(u"bash"_s, {u"-c"_s, command, QStringLiteral(ZENTRI_CLI), file});
        QVERIFY(bash.waitForFinished(60'000));
        QCOMPARE(QString::fromUtf8(bash.readAllStandardError()), QString());
        QCOMPARE(bash.exitCode(), 0);
        QCOMPARE(bash.readAllStandardOutput(), RunCli({u"dump"_s, file}).out);
    }

    // dump of several files prints each after a line naming it; one that cannot be read is told on
    // standard error, the others are printed, and the status is 1.
    void dumpOfSeveralFiles()
    {
        const QString first = m_folder + u"fac12345.cre"_s;
        const QString second = m_folder + u"fac54321.cre"_s;
        WriteRepositoryFile(first, u"12345"_s, {Tone()});
        WriteRepositoryFile(second, u"54321"_s, {Tone(), Second()});
        const QByteArray firstText = RunCli({u"dump"_s, first}).out;
        const QByteArray secondText = RunCli({u"dump"_s, second}).out;
        QVERIFY(firstText.startsWith("cenrep\n") && secondText.startsWith("cenrep\n") && firstText != secondText);

        const Run both = RunCli({u"dump"_s, first, u"-"_s}, Bytes(second));
        QCOMPARE(both.status, 0);
        QCOMPARE(both.err, QString());
        QCOMPARE(both.out, "==> " + first.toUtf8() + " <==\n" + firstText + "\n==> standard input <==\n" + secondText);

        const QString gone = m_folder + u"gone.cre"_s;
        const Run withMissing = RunCli({u"dump"_s, gone, second});
        QCOMPARE(withMissing.status, 1);
        QCOMPARE(withMissing.err,
                 u"zentri-deviza-cli: Cannot open file \"%1\". No such file or directory.\n"_s.arg(gone));
        QCOMPARE(withMissing.out, "==> " + second.toUtf8() + " <==\n" + secondText);
    }

    // check: nothing and status 0 for a clean package; a line per finding on standard output and
    // status 1; status 2 when a package cannot be read; the same findings as JSON.
    void check()
    {
        const QString clean = SavePlugin(m_folder, Demo(), {Tone()});
        const Run cleanRun = RunCli({u"check"_s, clean});
        QCOMPARE(cleanRun.status, 0);
        QCOMPARE(cleanRun.err, QString());
        QCOMPARE(cleanRun.out, QByteArray());

        TweakEntry twin = Tone();
        twin.iName.clear();
        PluginHeader other = Other();
        const QString faulty = SavePlugin(m_folder, other, {Tone(), twin});
        const Run faultyRun = RunCli({u"check"_s, clean, faulty});
        QCOMPARE(faultyRun.status, 1);
        QVERIFY2(QString::fromUtf8(faultyRun.out).startsWith(faulty + u": Твик 2 «»: "_s), faultyRun.out.constData());
        QVERIFY(!faultyRun.out.contains(clean.toUtf8()));
        QCOMPARE(faultyRun.err, QString());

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

    // check's whole output, exactly: the findings on standard output as lines or as a JSON array
    // (two-space indents, keys in a fixed order, "entry" 0 and "name" "" for a finding about the
    // package as a whole), a package that cannot be read on standard error, and in the array too.
    void checkOutput_data()
    {
        QTest::addColumn<QStringList>("arguments"); // <clean>, <zip> and <gone> stand for the packages
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString lines = u"<zip>: Редактор не откроет пакет: его имя не кончается на «.zrk».\n"
                              u"<zip>: Твик 2 «»: у твика нет названия.\n"
                              u"<zip>: Твик 2 «»: тот же ключ 5 в репозитории 0x10000001, что у твика 1 "
                              u"«Tone \"A\\B\"».\n"_s;
        const QString gone = u"zentri-deviza-cli: <gone>: Cannot open file \"<gone>\". No such file or directory\n"_s;
        // One object to a finding, or to a package unreadable.
        const QString json =
            u"[\n"
            u"  {\n"
            u"    \"file\": \"<zip>\",\n"
            u"    \"code\": \"package-not-zrk\",\n"
            u"    \"entry\": 0,\n"
            u"    \"name\": \"\",\n"
            u"    \"finding\": \"Редактор не откроет пакет: его имя не кончается на «.zrk».\"\n"
            u"  },\n"
            u"  {\n"
            u"    \"file\": \"<zip>\",\n"
            u"    \"code\": \"entry-name-empty\",\n"
            u"    \"entry\": 2,\n"
            u"    \"name\": \"\",\n"
            u"    \"finding\": \"у твика нет названия.\"\n"
            u"  },\n"
            u"  {\n"
            u"    \"file\": \"<zip>\",\n"
            u"    \"code\": \"entry-key-duplicate\",\n"
            u"    \"entry\": 2,\n"
            u"    \"name\": \"\",\n"
            u"    \"finding\": \"тот же ключ 5 в репозитории 0x10000001, что у твика 1 «Tone \\\"A\\\\B\\\"».\"\n"
            u"  },\n"
            u"  {\n"
            u"    \"file\": \"<gone>\",\n"
            u"    \"code\": \"package-unreadable\",\n"
            u"    \"error\": \"Cannot open file \\\"<gone>\\\". No such file or directory\"\n"
            u"  }\n"
            u"]\n"_s;
        QTest::newRow("clean") << QStringList{u"check"_s, u"<clean>"_s} << 0 << QString() << QString();
        QTest::newRow("findings") << QStringList{u"check"_s, u"<clean>"_s, u"<zip>"_s} << 1 << lines << QString();
        QTest::newRow("findings and a package unreadable")
            << QStringList{u"check"_s, u"<zip>"_s, u"<gone>"_s} << 2 << lines << gone;
        QTest::newRow("JSON: clean") << QStringList{u"check"_s, u"--json"_s, u"<clean>"_s} << 0 << u"[]\n"_s
                                     << QString();
        QTest::newRow("JSON: findings and a package unreadable")
            << QStringList{u"check"_s, u"--json"_s, u"<clean>"_s, u"<zip>"_s, u"<gone>"_s} << 2 << json << gone;
    }
    void checkOutput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const QString clean = SavePlugin(m_folder, Demo(), {Tone()});
        TweakEntry quoted = Tone();
        quoted.iName = u"Tone \"A\\B\""_s;
        TweakEntry nameless = Tone();
        nameless.iName.clear();
        const QString zip = m_folder + u"faulty.zip"_s;
        QVERIFY(QFile::copy(SavePlugin(m_folder, Other(), {quoted, nameless}), zip));
        const QString gone = m_folder + u"gone.zrk"_s;
        const auto named = [&](QString text) {
            return text.replace(u"<clean>"_s, clean).replace(u"<zip>"_s, zip).replace(u"<gone>"_s, gone);
        };
        arguments.replaceInStrings(u"<clean>"_s, clean);
        arguments.replaceInStrings(u"<zip>"_s, zip);
        arguments.replaceInStrings(u"<gone>"_s, gone);
        const Run run = RunCli(arguments);
        QCOMPARE(QString::fromUtf8(run.out), named(out));
        QCOMPARE(run.err, named(err));
        QCOMPARE(run.status, status);
        if (arguments.contains(u"--json"_s))
            QVERIFY(QJsonDocument::fromJson(run.out).isArray());
    }

    // Every kind of finding has a code of its own, a few lowercase words joined by "-", and the
    // manual page lists each one.
    void findingCodesDocumented()
    {
        QFile page(QStringLiteral(ZENTRI_FIXTURES_DIR) + u"/../../data/man/zentri-deviza-cli.1"_s);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString manual = QString::fromUtf8(page.readAll());
        const QRegularExpression shape(u"^[a-z]+(-[a-z]+)+$"_s);
        QSet<QString> codes;
        for (int i = 0; i <= static_cast<int>(kLastFindingCode); ++i) {
            const QString code = FindingCodeName(static_cast<FindingCode>(i));
            QVERIFY2(shape.match(code).hasMatch(), qPrintable(code));
            QVERIFY2(!codes.contains(code), qPrintable(code));
            codes.insert(code);
            QVERIFY2(manual.contains(u"\n.B "_s + QString(code).replace(u"-"_s, u"\\-"_s) + u'\n'), qPrintable(code));
        }
    }

    // A run that cannot make its folder in the temporary folder says so, naming the file it was given.
    void runFolderUnavailable_data()
    {
        QTest::addColumn<QStringList>("arguments"); // <package> and <json> stand for the inputs
        QTest::addColumn<QString>("err");
        const QString opened = u"zentri-deviza-cli: <package>: Пакет не открыт: не удалось создать рабочую папку. Not "
                               u"a directory.\n"_s;
        QTest::newRow("export") << QStringList{u"export"_s, u"<package>"_s} << opened;
        QTest::newRow("source") << QStringList{u"source"_s, u"<package>"_s} << opened;
        QTest::newRow("import") << QStringList{u"import"_s, u"<json>"_s, u"-o"_s, u"<package>"_s}
                                << u"zentri-deviza-cli: <json>: Плагин не сохранён: не удалось создать рабочую "
                                   u"папку. Not a directory.\n"_s;
    }
    void runFolderUnavailable()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, err);
        const QString package = SavePlugin(m_folder, Demo(), {Tone()});
        const QString json = m_folder + u"demo.json"_s;
        QCOMPARE(RunCli({u"export"_s, package, u"-o"_s, json}).status, 0);
        const QByteArray before = Bytes(package);
        arguments.replaceInStrings(u"<package>"_s, package);
        arguments.replaceInStrings(u"<json>"_s, json);
        // The temporary folder is a file, where no folder can be made.
        const QString notAFolder = m_folder + u"tmp"_s;
        PutBytes(notAFolder, "file");
        const Run run = RunCli(arguments, {}, {notAFolder, {}, {}});
        QCOMPARE(run.err, err.replace(u"<package>"_s, package).replace(u"<json>"_s, json));
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(Bytes(package), before);
    }

    // -o writes into what stands at the path as a shell redirection would, and replaces only a
    // regular file, in one step: a FIFO, a device, a terminal, a socket and standard output stay what they
    // are, a link stays a link, and a failed write says why and leaves nothing beside the target.
    void outputKinds_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("kind");   // what stands at -o before the run
        QTest::addColumn<QString>("reason"); // the system's reason of the failure; empty: written
        for (const QString& command : {u"export"_s, u"import"_s}) {
            const auto row = [&command](const char* kind, const QString& reason = {}) {
                QTest::addRow("%s: %s", qPrintable(command), kind) << command << QString::fromLatin1(kind) << reason;
            };
            row("regular file");
            row("nothing");
            row("FIFO with a reader");
            row("null device");
            row("standard output");
            row("terminal");
            row("link to a regular file");
            row("link to the null device");
            row("link to nothing", u"No such file or directory"_s);
            row("nothing, in a missing folder", u"No such file or directory"_s);
            row("folder", u"Is a directory"_s);
            row("socket", u"No such device or address"_s);
            row("full device", u"No space left on device"_s);
        }
    }
    void outputKinds()
    {
        QFETCH(QString, command);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString package = SavePlugin(m_folder, Demo(), {Tone(), Second()});
        const QString json = m_folder + u"demo.json"_s;
        QCOMPARE(RunCli({u"export"_s, package, u"-o"_s, json}).status, 0);
        const QString input = command == u"export"_s ? package : json;
        const QString out = m_folder + u"out/"_s;
        const QString tmp = m_folder + u"tmp"_s;
        QVERIFY(QDir().mkpath(out) && QDir().mkpath(tmp));
        QString path = out + u"target"_s;
        QString expectedKind = u"file"_s;
        QString target; // what a link leads to
        int reader = -1;
        int socketEnd = -1;
        int terminal = -1;
        if (kind == u"regular file"_s) {
            PutBytes(path, "old");
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        } else if (kind == u"FIFO with a reader"_s) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            // Its reading end, held open, lets the writer's open return; what is written waits in the pipe.
            reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            QVERIFY(reader >= 0);
            expectedKind = u"fifo"_s;
        } else if (kind == u"null device"_s || kind == u"full device"_s) {
            path = TestDevice(out, kind == u"null device"_s ? u"null"_s : u"full"_s, kind == u"null device"_s ? 3 : 7);
            expectedKind = u"device"_s;
        } else if (kind == u"standard output"_s) {
            path = u"/dev/stdout"_s;
            expectedKind = u"link"_s;
        } else if (kind.startsWith(u"link"_s)) {
            target = kind == u"link to a regular file"_s    ? out + u"file"_s
                     : kind == u"link to the null device"_s ? TestDevice(out, u"null"_s, 3)
                                                            : out + u"gone"_s;
            if (kind == u"link to a regular file"_s)
                PutBytes(target, "old");
            QVERIFY(QFile::link(target, path));
            expectedKind = u"link"_s;
        } else if (kind == u"nothing, in a missing folder"_s) {
            path = out + u"missing/target"_s;
            expectedKind = u"none"_s;
        } else if (kind == u"folder"_s) {
            QVERIFY(QDir().mkdir(path));
            expectedKind = u"folder"_s;
        } else if (kind == u"terminal"_s) {
            // A pseudo-terminal in raw mode, so what is written arrives unchanged; the test holds
            // its other end (the reader) and one open of its own, which keeps it alive.
            reader = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            QVERIFY(reader >= 0 && ::grantpt(reader) == 0 && ::unlockpt(reader) == 0);
            path = QFile::decodeName(::ptsname(reader));
            terminal = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
            termios raw = {};
            QVERIFY(terminal >= 0 && ::tcgetattr(terminal, &raw) == 0);
            ::cfmakeraw(&raw);
            QCOMPARE(::tcsetattr(terminal, TCSANOW, &raw), 0);
            expectedKind = u"device"_s;
        } else if (kind == u"socket"_s) {
            socketEnd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address = {};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(path);
            QVERIFY(socketEnd >= 0 && name.size() < qsizetype(sizeof(address.sun_path)));
            std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
            QCOMPARE(::bind(socketEnd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
            expectedKind = u"socket"_s;
        }

        const Run run = RunCli({command, input, u"-o"_s, path}, {}, {tmp, {}, {}});
        const QString kindAfter = Kind(path); // before a terminal goes with its last open
        QByteArray written;
        if (reader >= 0) {
            char buffer[65536];
            for (ssize_t n; (n = ::read(reader, buffer, sizeof(buffer))) > 0;)
                written.append(buffer, n);
            ::close(reader);
        } else if (kind == u"standard output"_s) {
            written = run.out;
        } else if (kind == u"link to a regular file"_s) {
            written = Bytes(target);
        } else if (expectedKind == u"file"_s) {
            written = Bytes(path);
        }
        if (socketEnd >= 0)
            ::close(socketEnd);
        if (terminal >= 0)
            ::close(terminal);

        if (reason.isEmpty()) {
            QCOMPARE(run.err, QString());
            QCOMPARE(run.status, 0);
        } else {
            QCOMPARE(run.err, u"zentri-deviza-cli: Cannot create file \"%1\". %2.\n"_s.arg(path, reason));
            QCOMPARE(run.status, 1);
        }
        if (kind != u"standard output"_s)
            QCOMPARE(run.out, QByteArray());
        QCOMPARE(kindAfter, expectedKind);
        if (!target.isEmpty())
            QCOMPARE(Kind(target), kind == u"link to nothing"_s          ? u"none"_s
                                   : kind == u"link to a regular file"_s ? u"file"_s
                                                                         : u"device"_s);
        if (reason.isEmpty() && !kind.contains(u"null"_s)) {
            if (command == u"export"_s) {
                QCOMPARE(written, Bytes(json));
            } else {
                const QString copy = m_folder + u"copy.zrk"_s;
                PutBytes(copy, written);
                QCOMPARE(PackedFiles(copy).size(), 2);
            }
        }
        struct stat st = {};
        if (kind == u"regular file"_s)
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0u, 0640u);
        QCOMPARE(OutputSiblings(out), QStringList());
        QCOMPARE(Files(tmp), QStringList());
    }

    // Standard output that takes nothing (a full device, a pipe its reader closed while SIGPIPE is
    // ignored, a descriptor closed at the start) fails every command that writes to it, with status
    // 1 and the system's reason, never a silent 0: check's findings as lines or as JSON as well.
    void standardOutputFailures_data()
    {
        QTest::addColumn<QStringList>("arguments"); // <package>, <json> and <file> stand for the inputs
        QTest::addColumn<QString>("failure");
        const QList<QStringList> commands{{u"export"_s, u"<package>"_s},
                                          {u"source"_s, u"<package>"_s},
                                          {u"dump"_s, u"<file>"_s},
                                          {u"import"_s, u"<json>"_s, u"-o"_s, u"-"_s},
                                          {u"check"_s, u"<faulty>"_s},
                                          {u"check"_s, u"--json"_s, u"<package>"_s},
                                          {u"--help"_s},
                                          {u"--version"_s},
                                          {u"dump"_s, u"--help"_s}};
        for (const QStringList& arguments : commands) {
            for (const char* failure : {"full device", "closed pipe", "closed"})
                QTest::addRow("%s: %s", qPrintable(arguments.join(u' ')), failure)
                    << arguments << QString::fromLatin1(failure);
        }
    }
    void standardOutputFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, failure);
        const QString package = SavePlugin(m_folder, Demo(), {Tone()});
        const QString json = m_folder + u"demo.json"_s;
        QCOMPARE(RunCli({u"export"_s, package, u"-o"_s, json}).status, 0);
        const QString file = m_folder + u"fac12345.cre"_s;
        WriteRepositoryFile(file, u"12345"_s, {Tone()});
        TweakEntry nameless = Tone();
        nameless.iName.clear();
        const QString faulty = SavePlugin(m_folder, Other(), {nameless});
        arguments.replaceInStrings(u"<faulty>"_s, faulty);
        arguments.replaceInStrings(u"<package>"_s, package);
        arguments.replaceInStrings(u"<json>"_s, json);
        arguments.replaceInStrings(u"<file>"_s, file);
        RunSetting setting;
        QString reason;
        if (failure == u"full device"_s) {
            setting.standardOutput = TestDevice(m_folder, u"full"_s, 7);
            reason = u"No space left on device"_s;
        } else if (failure == u"closed pipe"_s) {
            setting.childSetUp = [] {
                ::signal(SIGPIPE, SIG_IGN);
                int ends[2];
                if (::pipe(ends) == 0) {
                    ::close(ends[0]);
                    ::dup2(ends[1], STDOUT_FILENO);
                    ::close(ends[1]);
                }
            };
            reason = u"Broken pipe"_s;
        } else {
            setting.childSetUp = [] { ::close(STDOUT_FILENO); };
            reason = u"Bad file descriptor"_s;
        }
        const Run run = RunCli(arguments, {}, setting);
        QCOMPARE(run.err, u"zentri-deviza-cli: Cannot write to standard output. %1.\n"_s.arg(reason));
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QByteArray());
    }

    // A run's working folder and the new file beside its output go when it ends; those left by
    // killed runs go with the next run, and those of a run still going (its lock held) stay.
    void leftoversOfKilledRuns()
    {
        const QString package = SavePlugin(m_folder, Demo(), {Tone()});
        const QString tmp = m_folder + u"tmp/"_s;
        const QString ended = tmp + u"zentri-deviza-cli-ended"_s;
        const QString running = tmp + u"zentri-deviza-cli-running"_s;
        QVERIFY(QDir().mkpath(ended + u"/opens/open-1/Demo"_s) && QDir().mkpath(running + u"/opens"_s));
        PutBytes(ended + u"/opens/open-1/Demo/Demo.plg"_s, "plg");
        QVERIFY(QDir().mkpath(tmp + u"zentri-deviza-other"_s));
        FolderLock runningLock;
        QCOMPARE(runningLock.Lock(running, 0), FolderLock::Outcome::Locked);

        const QString out = m_folder + u"out/"_s;
        QVERIFY(QDir().mkpath(out));
        const QString endedWrite = u".zentri-000000000001.tmp"_s;
        const QString runningWrite = u".zentri-000000000002.tmp"_s;
        PutBytes(out + endedWrite, "{");
        PutBytes(out + runningWrite, "{");
        PutBytes(out + u".p.json.3.tmp"_s, "not ours");
        const int writing = ::open(QFile::encodeName(out + runningWrite).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(writing >= 0);
        QCOMPARE(::flock(writing, LOCK_EX), 0);

        for (const QString& command : {u"export"_s, u"source"_s}) {
            const QStringList arguments = command == u"export"_s
                                              ? QStringList{command, package, u"-o"_s, out + u"p.json"_s}
                                              : QStringList{command, package};
            const Run run = RunCli(arguments, {}, {tmp, {}, {}});
            QCOMPARE(run.status, 0);
            QCOMPARE(Files(tmp), (QStringList{u"zentri-deviza-cli-running"_s, u"zentri-deviza-other"_s}));
        }
        QStringList kept{u".p.json.3.tmp"_s, runningWrite, u"p.json"_s};
        kept.sort();
        QCOMPARE(Files(out), kept);

        // Once that run has ended, the next one takes its leftovers away.
        ::close(writing);
        runningLock.Release();
        QCOMPARE(RunCli({u"export"_s, package, u"-o"_s, out + u"p.json"_s}, {}, {tmp, {}, {}}).status, 0);
        QCOMPARE(Files(tmp), QStringList{u"zentri-deviza-other"_s});
        QCOMPARE(Files(out), (QStringList{u".p.json.3.tmp"_s, u"p.json"_s}));
    }

    // An import whose package cannot be written names the output it was given and the system's
    // reason, ends with status 1 and leaves nothing: the old file at the output as it was, no new
    // file beside it, nothing in the temporary folder.
    void importOutputFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("err"); // <out> stands for the output
        const QString file = u"zentri-deviza-cli: Cannot create file \"<out>\". %1.\n"_s;
        QTest::newRow("file-size limit") << u"limit"_s << file.arg(u"File too large"_s);
        QTest::newRow("standard output past the limit")
            << u"standard output"_s << u"zentri-deviza-cli: Cannot write to standard output. File too large.\n"_s;
        QTest::newRow("full device") << u"full"_s << file.arg(u"No space left on device"_s);
        QTest::newRow("folder without write permission") << u"read-only"_s << file.arg(u"Permission denied"_s);
        QTest::newRow("missing folder") << u"missing"_s << file.arg(u"No such file or directory"_s);
    }
    void importOutputFailures()
    {
        QFETCH(QString, failure);
        QFETCH(QString, err);
        const QString package = SavePlugin(m_folder, Demo(), {Tone(), Second()});
        const QString json = m_folder + u"demo.json"_s;
        QCOMPARE(RunCli({u"export"_s, package, u"-o"_s, json}).status, 0);
        const QString out = m_folder + u"out/"_s;
        const QString tmp = m_folder + u"tmp"_s;
        QVERIFY(QDir().mkpath(out) && QDir().mkpath(tmp));
        QString target = out + u"p.zrk"_s;
        PutBytes(target, "old");
        RunSetting setting{tmp, {}, {}};
        if (failure == u"limit"_s || failure == u"standard output"_s) {
            // Room for half the package.
            const auto limit = static_cast<rlim_t>(Bytes(package).size() / 2);
            setting.childSetUp = [limit] {
                const rlimit bytes = {limit, limit};
                ::setrlimit(RLIMIT_FSIZE, &bytes);
            };
            if (failure == u"standard output"_s) {
                setting.standardOutput = m_folder + u"standard-output"_s;
                target = u"-"_s;
            }
        } else if (failure == u"full"_s) {
            target = TestDevice(out, u"full"_s, 7);
        } else if (failure == u"read-only"_s) {
            QCOMPARE(::chmod(QFile::encodeName(out).constData(), 0555), 0);
            // Root writes into any folder unless the run goes without that power.
            setting.childSetUp = [] { ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0); };
        } else {
            target = out + u"missing/p.zrk"_s;
        }
        const QStringList before = Files(out);

        const Run run = RunCli({u"import"_s, json, u"-o"_s, target}, {}, setting);
        ::chmod(QFile::encodeName(out).constData(), 0755);
        QCOMPARE(run.err, err.replace(u"<out>"_s, target));
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(Files(out), before);
        QCOMPARE(Bytes(out + u"p.zrk"_s), QByteArray("old"));
        QCOMPARE(Files(tmp), QStringList());
    }

    // Past a file-size limit the write fails with the system's reason and status 1, as any other
    // write: the program is not ended by the limit's signal, and leaves no file behind.
    void fileSizeLimit_data()
    {
        QTest::addColumn<QStringList>("arguments"); // <package>, <json> and <out> stand for the files
        QTest::addColumn<bool>("packedFilesFit");   // the limit: the largest file packed, else 16 bytes
        QTest::addColumn<QString>("err");
        QTest::newRow("export to a file") << QStringList{u"export"_s, u"<package>"_s, u"-o"_s, u"<out>"_s} << true
                                          << u"zentri-deviza-cli: Cannot create file \"<out>\". File too large.\n"_s;
        QTest::newRow("export to standard output")
            << QStringList{u"export"_s, u"<package>"_s} << true
            << u"zentri-deviza-cli: Cannot write to standard output. File too large.\n"_s;
        // The package is told as the output named, never as a file of the run's own folder.
        QTest::newRow("import") << QStringList{u"import"_s, u"<json>"_s, u"-o"_s, u"<out>"_s} << false
                                << u"zentri-deviza-cli: Cannot create file \"<out>\". File too large.\n"_s;
        QTest::newRow("import, the package's files fit")
            << QStringList{u"import"_s, u"<json>"_s, u"-o"_s, u"<out>"_s} << true
            << u"zentri-deviza-cli: Cannot create file \"<out>\". File too large.\n"_s;
    }
    void fileSizeLimit()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, packedFilesFit);
        QFETCH(QString, err);
        // Letters that take more bytes in the JSON text than in the repository file, so the open's
        // working files fit under a limit that the JSON text does not.
        TweakEntry wide = Tone();
        wide.iName = QString(1000, u'界');
        wide.iDescription = QString(1000, u'界');
        const QString package = SavePlugin(m_folder, Demo(), {wide});
        const QString json = m_folder + u"demo.json"_s;
        QCOMPARE(RunCli({u"export"_s, package, u"-o"_s, json}).status, 0);
        qsizetype largest = 0;
        for (const auto& [name, bytes] : PackedFiles(package))
            largest = std::max(largest, bytes.size());
        const rlim_t limit = packedFilesFit ? rlim_t(largest) : 16;
        QVERIFY(Bytes(json).size() > qsizetype(limit));

        const QString out = m_folder + u"out/"_s;
        const QString tmp = m_folder + u"tmp"_s;
        QVERIFY(QDir().mkpath(out) && QDir().mkpath(tmp));
        arguments.replaceInStrings(u"<package>"_s, package);
        arguments.replaceInStrings(u"<json>"_s, json);
        arguments.replaceInStrings(u"<out>"_s, out + u"p"_s);
        // Standard output goes to a file as well, under the same limit.
        const Run run = RunCli(arguments, {}, {tmp, m_folder + u"standard-output"_s, [limit] {
                                                   const rlimit bytes = {limit, limit};
                                                   ::setrlimit(RLIMIT_FSIZE, &bytes);
                                               }});
        QCOMPARE(run.status, 1);
        // "*" in the expected text stands for any run of characters.
        QStringList parts =
            err.replace(u"<out>"_s, out + u"p"_s).replace(u"<tmp>"_s, tmp).replace(u"<json>"_s, json).split(u'*');
        for (QString& part : parts)
            part = QRegularExpression::escape(part);
        const QString pattern = u"^"_s + parts.join(u".*"_s) + u"$"_s;
        QVERIFY2(QRegularExpression(pattern).match(run.err).hasMatch(), qPrintable(run.err));
        QCOMPARE(Files(out), QStringList());
        QCOMPARE(Files(tmp), QStringList());
    }
};

ZENTRI_TEST(CliTest)
#include "CliTest.moc"
