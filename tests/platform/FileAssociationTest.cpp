// The association of plugin packages in temporary XDG folders: the three files, the lines of
// mimeapps.list kept, what the desktop tools make of it, the writes that fail, and an
// environment or a mimeapps.list that leaves it nowhere to go.
#include "platform/FileAssociation.h"

#include "base/Error.h"
#include "support/ScopedVariable.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace zentri;
using zentri::test::ScopedVariable;

namespace {

const QString Executable = u"/opt/Zentri DevizaV/zentri-deviza"_s;

// Temporary XDG data and config folders for one test.
class XdgHomes
{
public:
    XdgHomes()
        : m_data("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(u"data"_s))),
          m_config("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(u"config"_s)))
    {}
    QString Root() const { return m_dir.path(); }
    QString Data(const QString& path) const { return m_dir.filePath(u"data/"_s + path); }
    QString Config(const QString& path) const { return m_dir.filePath(u"config/"_s + path); }

private:
    QTemporaryDir m_dir;
    ScopedVariable m_data;
    ScopedVariable m_config;
};

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size();
}

// Runs a desktop tool in its generic form (no desktop session to hand the question to).
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& session : {u"XDG_CURRENT_DESKTOP"_s, u"DESKTOP_SESSION"_s, u"KDE_FULL_SESSION"_s,
                                   u"GNOME_DESKTOP_SESSION_ID"_s, u"XDG_SESSION_DESKTOP"_s})
        environment.remove(session);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(60'000);
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
}

// The association's error, empty when it succeeds.
QString AssociationError()
{
    try {
        AssociatePackages(Executable);
    } catch (const Error& e) {
        return e.Message();
    }
    return QString();
}

// The association's error, from a thread of its own: a read that blocks on a FIFO at the list's
// place fails the test instead of hanging it, as after the time limit the FIFO gets a writer,
// which lets the read end.
QString AssociationErrorWithin(const QString& listPath)
{
    using namespace std::chrono_literals;
    std::future<QString> call = std::async(std::launch::async, AssociationError);
    if (call.wait_for(20s) == std::future_status::ready)
        return call.get();
    while (call.wait_for(100ms) != std::future_status::ready) {
        const int fd = ::open(QFile::encodeName(listPath).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
    call.get();
    return u"(blocked reading mimeapps.list)"_s;
}

// What the old fallbacks left at the file system's root when HOME was unset.
QStringList RootTraces()
{
    QStringList found;
    for (const QString& path : {u"/.local/share/mime/packages/zentri-deviza.xml"_s,
                                u"/.local/share/applications/zentri-deviza.desktop"_s, u"/.config/mimeapps.list"_s}) {
        if (QFileInfo::exists(path))
            found.append(path);
    }
    return found;
}

} // namespace

// Every association runs the MIME database tool.
#define SKIP_WITHOUT_MIME_TOOL()                                                                                       \
    if (QStandardPaths::findExecutable(u"update-mime-database"_s).isEmpty())                                           \
    QSKIP("update-mime-database is missing: install the Debian package shared-mime-info")

class FileAssociationTest : public QObject
{
    Q_OBJECT

private slots:
    void execValue_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << u"/usr/bin/zentri-deviza"_s << u"/usr/bin/zentri-deviza %f"_s;
        QTest::newRow("blank") << Executable << u"\"/opt/Zentri DevizaV/zentri-deviza\" %f"_s;
        QTest::newRow("single quote") << u"/home/u/it's/app"_s << u"\"/home/u/it's/app\" %f"_s;
        QTest::newRow("dollar and backtick") << u"/home/u/$x`y/app"_s << u"\"/home/u/\\\\$x\\\\`y/app\" %f"_s;
        QTest::newRow("backslash and double quote") << u"/tmp/a\\b\"c"_s << u"\"/tmp/a\\\\\\\\b\\\\\"c\" %f"_s;
        QTest::newRow("line break") << u"/tmp/a\nb"_s << u"\"/tmp/a\\nb\" %f"_s;
        QTest::newRow("percent") << u"/opt/100%/app"_s << u"/opt/100%%/app %f"_s;
        QTest::newRow("percent in quotes") << u"/opt/100% sure/app"_s << u"\"/opt/100%% sure/app\" %f"_s;
        QTest::newRow("Cyrillic") << u"/home/\u044e/app"_s << u"/home/\u044e/app %f"_s;
    }
    void execValue()
    {
        QFETCH(QString, path);
        QFETCH(QString, exec);
        QCOMPARE(DesktopExecValue(path), exec);
    }

    void writesTheRegistration()
    {
        SKIP_WITHOUT_MIME_TOOL();
        const XdgHomes homes;
        AssociatePackages(Executable);
        const QByteArray definition = Contents(homes.Data(u"mime/packages/zentri-deviza.xml"_s));
        const QByteArray entry = Contents(homes.Data(u"applications/zentri-deviza.desktop"_s));

        // The installed MIME type is the one the association writes.
        QCOMPARE(definition, Contents(QStringLiteral(ZENTRI_DATA_DIR "/zentri-deviza.xml")));
        QVERIFY(Contents(homes.Data(u"mime/globs2"_s)).contains(":application/x-zentri-plugin:*.zrk"));
        QVERIFY(Contents(homes.Data(u"mime/subclasses"_s)).contains("application/x-zentri-plugin application/zip"));
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        QVERIFY(entry.contains("\nExec=\"/opt/Zentri DevizaV/zentri-deviza\" %f\n"));
        QVERIFY(entry.contains("\nMimeType=application/x-zentri-plugin;\n"));

        AssociatePackages(u"/usr/bin/zentri-deviza"_s);
        QCOMPARE(Contents(homes.Data(u"mime/packages/zentri-deviza.xml"_s)), definition);
        QCOMPARE(QDir(homes.Data(u"mime/packages"_s)).entryList(QDir::Files), QStringList{u"zentri-deviza.xml"_s});
        QCOMPARE(QDir(homes.Data(u"applications"_s)).entryList(QDir::Files), QStringList{u"zentri-deviza.desktop"_s});
        QVERIFY(Contents(homes.Data(u"applications/zentri-deviza.desktop"_s))
                    .contains("\nExec=/usr/bin/zentri-deviza %f\n"));
        QCOMPARE(QDir(homes.Config(QString())).entryList(QDir::Files), QStringList{u"mimeapps.list"_s});
    }

    void mimeappsList_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray ours = "application/x-zentri-plugin=zentri-deviza.desktop\n";

        QTest::newRow("no list yet") << QByteArray("(missing)") << "[Default Applications]\n" + ours;
        QTest::newRow("another group only")
            << QByteArray("[Added Associations]\nimage/png=viewer.desktop;\n")
            << "[Added Associations]\nimage/png=viewer.desktop;\n\n[Default Applications]\n" + ours;
        QTest::newRow("earlier default replaced where it stood")
            << QByteArray(
                   "[Default Applications]\ntext/plain=editor.desktop\nApplication/X-Zentri-Plugin = old.desktop\n"
                   "image/png=viewer.desktop\n\n[Added Associations]\nimage/png=viewer.desktop;\n")
            << "[Default Applications]\ntext/plain=editor.desktop\n" + ours +
                   "image/png=viewer.desktop\n\n[Added Associations]\nimage/png=viewer.desktop;\n";
        QTest::newRow("added after the group's last line")
            << QByteArray("# my defaults\n[Default Applications]\ntext/plain=editor.desktop\n\n[Removed Associations]\n"
                          "application/x-zentri-plugin=other.desktop\n")
            << "# my defaults\n[Default Applications]\ntext/plain=editor.desktop\n" + ours +
                   "\n[Removed Associations]\napplication/x-zentri-plugin=other.desktop\n";
        QTest::newRow("repeated group, no final line break")
            << QByteArray("[Default Applications]\ntext/plain=a.desktop\r\n[Default Applications]\n"
                          "application/x-zentri-plugin=old.desktop")
            << "[Default Applications]\ntext/plain=a.desktop\r\n" + ours + "[Default Applications]\n";
    }
    void mimeappsList()
    {
        SKIP_WITHOUT_MIME_TOOL();
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const XdgHomes homes;
        const QString list = homes.Config(u"mimeapps.list"_s);
        if (before != "(missing)")
            QVERIFY(WriteFile(list, before));
        AssociatePackages(Executable);
        QCOMPARE(Contents(list), after);
        AssociatePackages(Executable);
        QCOMPARE(Contents(list), after);
    }

    void desktopToolsAgree()
    {
        SKIP_WITHOUT_MIME_TOOL();
        for (const QString& tool : {u"xdg-mime"_s, u"mimetype"_s, u"desktop-file-validate"_s}) {
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP("a desktop tool is missing: install the Debian packages xdg-utils, libfile-mimeinfo-perl and "
                      "desktop-file-utils");
        }
        const XdgHomes homes;
        const QString executable = homes.Root() + u"/Zentri $(DevizaV) \"100%\"/zentri-deviza"_s;
        AssociatePackages(executable);

        QCOMPARE(Run(u"desktop-file-validate"_s, {homes.Data(u"applications/zentri-deviza.desktop"_s)}), QString());
        QCOMPARE(Run(u"desktop-file-validate"_s, {QStringLiteral(ZENTRI_DATA_DIR "/zentri-deviza.desktop")}),
                 QString());

        // An empty ZIP archive under the package's extension.
        const QString package = homes.Root() + u"/Plugin.zrk"_s;
        QVERIFY(WriteFile(package, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')));
        QCOMPARE(Run(u"xdg-mime"_s, {u"query"_s, u"filetype"_s, package}), u"application/x-zentri-plugin"_s);
        QCOMPARE(Run(u"xdg-mime"_s, {u"query"_s, u"default"_s, u"application/x-zentri-plugin"_s}),
                 u"zentri-deviza.desktop"_s);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("definitionWritten");
        QTest::addColumn<bool>("entryWritten");
        QTest::newRow("data folder is a file") << u"data file"_s << false << false;
        QTest::newRow("MIME database tool fails") << u"tool fails"_s << true << false;
        QTest::newRow("MIME database tool missing") << u"tool missing"_s << true << false;
        QTest::newRow("desktop entry is a folder") << u"entry folder"_s << true << false;
        QTest::newRow("read-only config folder") << u"read-only"_s << true << true;
        // The list is read before anything is written, so one that cannot be read costs nothing.
        QTest::newRow("mimeapps.list is a folder") << u"list folder"_s << false << false;
        QTest::newRow("mimeapps.list is a FIFO") << u"list fifo"_s << false << false;
    }
    void failures()
    {
        SKIP_WITHOUT_MIME_TOOL();
        QFETCH(QString, fault);
        QFETCH(bool, definitionWritten);
        QFETCH(bool, entryWritten);
        const XdgHomes homes;
        const QByteArray list = "[Default Applications]\ntext/plain=editor.desktop\n";
        const QString listPath = homes.Config(u"mimeapps.list"_s);
        if (fault == u"list folder"_s) {
            QVERIFY(QDir().mkpath(listPath));
        } else if (fault == u"list fifo"_s) {
            QVERIFY(QDir().mkpath(homes.Config(QString())));
            QCOMPARE(::mkfifo(QFile::encodeName(listPath).constData(), 0600), 0);
        } else {
            QVERIFY(WriteFile(listPath, list));
        }

        std::optional<ScopedVariable> path;
        const QString bin = homes.Root() + u"/bin"_s;
        QVERIFY(QDir().mkpath(bin));
        if (fault == u"data file"_s) {
            QVERIFY(WriteFile(homes.Data(QString()).chopped(1), "not a folder"));
        } else if (fault == u"tool fails"_s) {
            const QString tool = bin + u"/update-mime-database"_s;
            QVERIFY(WriteFile(tool, "#!/bin/sh\nexit 3\n"));
            QVERIFY(QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            path.emplace("PATH", QFile::encodeName(bin));
        } else if (fault == u"tool missing"_s) {
            path.emplace("PATH", QFile::encodeName(bin));
        } else if (fault == u"entry folder"_s) {
            QVERIFY(QDir().mkpath(homes.Data(u"applications/zentri-deviza.desktop"_s)));
        } else if (fault == u"read-only"_s) {
            if (::geteuid() == 0)
                QSKIP("root writes into read-only folders");
            QVERIFY(QFile::setPermissions(homes.Config(QString()), QFile::ReadOwner | QFile::ExeOwner));
        }

        const QString error = AssociationErrorWithin(listPath);
        QFile::setPermissions(homes.Config(QString()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(error, u"Failed to set data for ''"_s);
        QCOMPARE(QFileInfo(homes.Data(u"mime/packages/zentri-deviza.xml"_s)).isFile(), definitionWritten);
        QCOMPARE(QFileInfo(homes.Data(u"applications/zentri-deviza.desktop"_s)).isFile(), entryWritten);
        if (fault == u"list fifo"_s) {
            struct stat status = {};
            QCOMPARE(::lstat(QFile::encodeName(listPath).constData(), &status), 0);
            QVERIFY(S_ISFIFO(status.st_mode));
        } else if (fault != u"list folder"_s) {
            QCOMPARE(Contents(listPath), list);
        }
    }

    // The XDG folders come from the environment only when they name absolute paths, else from an
    // absolute HOME; with neither the association fails and nothing is written at "/" or in the
    // current folder. Files land only when both folders are known.
    void environment_data()
    {
        QTest::addColumn<QString>("home"); // "<tmp>" is the test's folder, "(unset)" unsets
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("configHome");
        QTest::addColumn<QString>("dataFolder"); // empty: the association's error is expected
        QTest::addColumn<QString>("configFolder");

        const QString unset = u"(unset)"_s;
        QTest::newRow("HOME unset") << unset << unset << unset << QString() << QString();
        QTest::newRow("HOME relative") << u"home"_s << unset << unset << QString() << QString();
        QTest::newRow("XDG relative, HOME unset") << unset << u"data"_s << u"config"_s << QString() << QString();
        QTest::newRow("XDG relative, HOME absolute")
            << u"<tmp>/home"_s << u"data"_s << u"config"_s << u"<tmp>/home/.local/share"_s << u"<tmp>/home/.config"_s;
        QTest::newRow("XDG absolute, HOME unset")
            << unset << u"<tmp>/data"_s << u"<tmp>/config"_s << u"<tmp>/data"_s << u"<tmp>/config"_s;
        QTest::newRow("config folder unknown") << unset << u"<tmp>/data"_s << unset << QString() << QString();
        QTest::newRow("data folder unknown") << u"home"_s << QString() << u"<tmp>/config"_s << QString() << QString();
    }
    void environment()
    {
        SKIP_WITHOUT_MIME_TOOL();
        QFETCH(QString, home);
        QFETCH(QString, dataHome);
        QFETCH(QString, configHome);
        QFETCH(QString, dataFolder);
        QFETCH(QString, configFolder);
        QTemporaryDir tmp;
        const auto expand = [&](QString text) { return text.replace(u"<tmp>"_s, tmp.path()); };
        const auto value = [&](const QString& text) -> std::optional<QByteArray> {
            if (text == u"(unset)"_s)
                return std::nullopt;
            return QFile::encodeName(expand(text));
        };
        const QString cwd = tmp.filePath(u"cwd"_s);
        QVERIFY(QDir().mkpath(cwd));
        const QString oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cwd));
        const QStringList rootBefore = RootTraces();

        QString error;
        {
            const ScopedVariable homeVariable("HOME", value(home));
            const ScopedVariable dataVariable("XDG_DATA_HOME", value(dataHome));
            const ScopedVariable configVariable("XDG_CONFIG_HOME", value(configHome));
            error = AssociationError();
        }
        QDir::setCurrent(oldCwd);

        QCOMPARE(QDir(cwd).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(RootTraces(), rootBefore);
        if (dataFolder.isEmpty()) {
            QCOMPARE(error, u"Failed to set data for ''"_s);
            QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"cwd"_s});
        } else {
            QCOMPARE(error, QString());
            QVERIFY(QFileInfo(expand(dataFolder) + u"/mime/packages/zentri-deviza.xml"_s).isFile());
            QVERIFY(QFileInfo(expand(dataFolder) + u"/applications/zentri-deviza.desktop"_s).isFile());
            QVERIFY(Contents(expand(configFolder) + u"/mimeapps.list"_s).contains("zentri-deviza.desktop"));
        }
    }

    // People keep dotfiles as links: a mimeapps.list that links to a regular file is read
    // through the link, its lines are kept and the link stays.
    void listBehindALink()
    {
        SKIP_WITHOUT_MIME_TOOL();
        const XdgHomes homes;
        const QString target = homes.Root() + u"/dotfiles/mimeapps.list"_s;
        QVERIFY(WriteFile(target, "[Default Applications]\ntext/plain=editor.desktop\n"));
        QVERIFY(QDir().mkpath(homes.Config(QString())));
        QVERIFY(QFile::link(target, homes.Config(u"mimeapps.list"_s)));
        AssociatePackages(Executable);
        QCOMPARE(Contents(homes.Config(u"mimeapps.list"_s)),
                 QByteArray("[Default Applications]\ntext/plain=editor.desktop\n"
                            "application/x-zentri-plugin=zentri-deviza.desktop\n"));
        QVERIFY(QFileInfo(homes.Config(u"mimeapps.list"_s)).isSymLink());
    }
};

ZENTRI_TEST(FileAssociationTest)
#include "FileAssociationTest.moc"
