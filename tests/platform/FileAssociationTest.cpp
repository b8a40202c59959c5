// The association of plugin packages in temporary XDG folders: the three files, the lines of
// mimeapps.list kept, what the desktop tools make of it, each step that fails and the folders it
// leaves as they were, an environment or a mimeapps.list that leaves it nowhere to go, and the
// stale entry of a deleted copy.
#include "platform/FileAssociation.h"

#include "base/Error.h"
#include "support/ScopedVariable.h"
#include "support/TestRegistry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace zentri;
using zentri::test::ScopedVariable;
using zentri::test::TableValue;

namespace {

// The path holds a space, which forces quoting of the Exec value. No program is created there; the
// association writes the path as given.
const QString Executable = u"/opt/Zentri DevizaV/zentri-deviza"_s;

// Temporary XDG data and config folders for one test.
class XdgHomes
{
public:
    // m_dir is declared before the two variables and so is built first, which the initializers
    // need. Only the paths are set; the data and config folders come into being as the association
    // or the test writes into them.
    XdgHomes()
        : m_data("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(u"data"_s))),
          m_config("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(u"config"_s)))
    {}
    QString Root() const { return m_dir.path(); }
    QString DataHome() const { return m_dir.filePath(u"data"_s); }
    QString ConfigHome() const { return m_dir.filePath(u"config"_s); }
    QString Data(const QString& path) const { return m_dir.filePath(u"data/"_s + path); }
    QString Config(const QString& path) const { return m_dir.filePath(u"config/"_s + path); }

private:
    QTemporaryDir m_dir;
    ScopedVariable m_data;
    ScopedVariable m_config;
};

// "(missing)" stands in for the content of a file that cannot be opened, so an expected absence
// compares like any other content.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Creates the parent folders first. WriteOnly on a QFile truncates, so an existing file is
// replaced whole. Returns false on any failure, for QVERIFY at the caller.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size();
}

// Mode 755, so the file can run as a program found through PATH.
bool WriteProgram(const QString& path, const QByteArray& script)
{
    return WriteFile(path, script) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

// Every entry below the folder, links not followed, each with its kind, permissions and content:
// two listings compare equal only when nothing was added, removed or changed.
QStringList Tree(const QString& folder)
{
    QStringList lines;
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        struct stat status = {};
        // lstat describes a link itself rather than what it points to. An entry that vanished
        // between listing and lstat is skipped.
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            continue;
        // The mode is printed in octal and carries the file type bits. A folder turned into a file
        // or a FIFO therefore shows as a change, as does a changed permission.
        QString what = u"%1 %2"_s.arg(QDir(folder).relativeFilePath(path)).arg(status.st_mode, 0, 8);
        if (S_ISLNK(status.st_mode))
            what += u" -> "_s + QFileInfo(path).symLinkTarget();
        else if (S_ISREG(status.st_mode))
            what +=
                u' ' + QString::fromLatin1(QCryptographicHash::hash(Contents(path), QCryptographicHash::Sha1).toHex());
        lines.append(what);
    }
    // Sorting makes the result independent of the iterator's order.
    lines.sort();
    return lines;
}

// A folder for PATH with the two database tools: "real" links the installed one (when there is
// one), a script stands in for it, nothing leaves it out.
bool ToolsFolder(const QString& bin, const QByteArray& mimeTool, const QByteArray& desktopTool)
{
    if (!QDir().mkpath(bin))
        return false;
    for (const auto& [name, script] :
         {std::pair(u"update-mime-database"_s, mimeTool), std::pair(u"update-desktop-database"_s, desktopTool)}) {
        const QString tool = bin + u'/' + name;
        const QString installed = QStandardPaths::findExecutable(name);
        // "real" links the installed tool where one is found and otherwise leaves the tool out. An
        // empty script also leaves it out; any other text becomes an executable script under the
        // tool's name.
        if (script == "real" && !installed.isEmpty() && !QFile::link(installed, tool))
            return false;
        if (script != "real" && !script.isEmpty() && !WriteProgram(tool, script))
            return false;
    }
    return true;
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
    // Waits up to a minute. Standard output and errors are joined and trimmed, so the tests take
    // an empty result as a run that reported nothing.
    process.waitForFinished(60'000);
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
}

// The association's error, its message and details on two lines; empty when it succeeds.
QString AssociationError()
{
    try {
        AssociatePackages(Executable);
    } catch (const Error& e) {
        // The two parts take the form of the expected texts: a fixed message, a line break and the
        // details.
        return e.Message() + u'\n' + e.Details();
    }
    return QString();
}

// The association's error, from a thread of its own: a read that blocks on a FIFO at the list's
// place fails the test instead of hanging it, as after the time limit the FIFO gets a writer,
// which lets the read end.
QString AssociationErrorWithin(const QString& listPath)
{
    using namespace std::chrono_literals;
    // std::launch::async runs the association on a thread of its own, so this thread can still act
    // while the call is blocked.
    std::future<QString> call = std::async(std::launch::async, AssociationError);
    if (call.wait_for(20s) == std::future_status::ready)
        return call.get();
    while (call.wait_for(100ms) != std::future_status::ready) {
        // Opening a FIFO for writing with O_NONBLOCK fails while no reader has it open, so the
        // loop retries every 100 ms until the blocked read has opened it. Closing the writer then
        // gives that read an end of file.
        const int fd = ::open(QFile::encodeName(listPath).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
    // The result is discarded and a fixed text returned instead, which no expected message
    // matches, so the row fails.
    call.get();
    return u"(blocked reading mimeapps.list)"_s;
}

// The registration an older copy of the editor left: its own definition (one more pattern),
// entry (one more type) and default, with the databases built from them.
void EarlierRegistration(const XdgHomes& homes)
{
    // Associating with another path and then editing the outcome leaves files that differ from
    // what the association under test writes. Restoring them after a failure must therefore bring
    // back this older content, not write the new.
    AssociatePackages(u"/old/zentri-deviza"_s);
    const QString definition = homes.Data(u"mime/packages/zentri-deviza.xml"_s);
    QVERIFY(WriteFile(definition,
                      Contents(definition)
                          .replace("<glob pattern=\"*.zrk\"/>", "<glob pattern=\"*.zrk\"/><glob pattern=\"*.zrq\"/>")));
    // The MIME database is rebuilt from the edited definition, so the built files carry the extra
    // pattern too.
    QCOMPARE(Run(u"update-mime-database"_s, {homes.Data(u"mime"_s)}), QString());
    const QString entry = homes.Data(u"applications/zentri-deviza.desktop"_s);
    QVERIFY(WriteFile(entry, Contents(entry).replace("MimeType=application/x-zentri-plugin;",
                                                     "MimeType=application/x-zentri-plugin;text/x-zentri-old;")));
    if (!QStandardPaths::findExecutable(u"update-desktop-database"_s).isEmpty())
        QCOMPARE(Run(u"update-desktop-database"_s, {homes.Data(u"applications"_s)}), QString());
    // A default pointing at another entry, which a failed association must leave in place, plus a
    // line of another type.
    QVERIFY(WriteFile(homes.Config(u"mimeapps.list"_s),
                      "[Default Applications]\napplication/x-zentri-plugin=old-editor.desktop\n"
                      "text/plain=editor.desktop\n"));
    // QVERIFY in this helper returns only from the helper, so the caller checks
    // QTest::currentTestFailed afterwards.
    QVERIFY(Contents(homes.Data(u"mime/globs2"_s)).contains("*.zrq"));
}

// What the old fallbacks left at the file system's root when HOME was unset.
QStringList RootTraces()
{
    // Listed before and after the association, so only files that are new at the root fail the
    // test, not ones already there.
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
        // A path with nothing special goes in bare, followed by %f for the opened file.
        QTest::newRow("plain") << u"/usr/bin/zentri-deviza"_s << u"/usr/bin/zentri-deviza %f"_s;
        // A space needs the whole path in double quotes.
        QTest::newRow("blank") << Executable << u"\"/opt/Zentri DevizaV/zentri-deviza\" %f"_s;
        // A single quote is harmless inside double quotes and is left alone.
        QTest::newRow("single quote") << u"/home/u/it's/app"_s << u"\"/home/u/it's/app\" %f"_s;
        // Inside the quotes, $ and ` take a backslash. The escaping of the value as a string
        // doubles that backslash again, so each gets two backslashes in the file.
        QTest::newRow("dollar and backtick") << u"/home/u/$x`y/app"_s << u"\"/home/u/\\\\$x\\\\`y/app\" %f"_s;
        // By the same two rounds of escaping, a backslash becomes four and a double quote gets two
        // before it.
        QTest::newRow("backslash and double quote") << u"/tmp/a\\b\"c"_s << u"\"/tmp/a\\\\\\\\b\\\\\"c\" %f"_s;
        // A line break becomes the two characters backslash and n, since a value must stay on one
        // line.
        QTest::newRow("line break") << u"/tmp/a\nb"_s << u"\"/tmp/a\\nb\" %f"_s;
        // A percent sign is doubled, quoted or not, so it is not taken for a field code like %f.
        QTest::newRow("percent") << u"/opt/100%/app"_s << u"/opt/100%%/app %f"_s;
        QTest::newRow("percent in quotes") << u"/opt/100% sure/app"_s << u"\"/opt/100%% sure/app\" %f"_s;
        // Non-ASCII letters need neither quoting nor escaping.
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
        // globs2 and subclasses are built by update-mime-database. These lines show the tool ran
        // over the written definition and that the package type derives from application/zip.
        QVERIFY(Contents(homes.Data(u"mime/globs2"_s)).contains(":application/x-zentri-plugin:*.zrk"));
        QVERIFY(Contents(homes.Data(u"mime/subclasses"_s)).contains("application/x-zentri-plugin application/zip"));
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        // Exec quotes the path because of its space, while TryExec below takes the bare path.
        QVERIFY(entry.contains("\nExec=\"/opt/Zentri DevizaV/zentri-deviza\" %f\n"));
        QVERIFY(entry.contains("\nMimeType=application/x-zentri-plugin;\n"));
        QVERIFY(entry.contains("\nTryExec=/opt/Zentri DevizaV/zentri-deviza\n"));
        // mimeinfo.cache is built only when update-desktop-database is installed, so the expected
        // listing depends on the tool.
        QStringList applications{u"zentri-deviza.desktop"_s};
        if (!QStandardPaths::findExecutable(u"update-desktop-database"_s).isEmpty()) {
            applications.append(u"mimeinfo.cache"_s);
            QVERIFY(Contents(homes.Data(u"applications/mimeinfo.cache"_s))
                        .contains("\napplication/x-zentri-plugin=zentri-deviza.desktop;\n"));
        }

        // A second association with another path leaves the definition byte for byte as it was and
        // adds no file beside it. Only the entry's Exec changes, now unquoted since the path has
        // no space.
        AssociatePackages(u"/usr/bin/zentri-deviza"_s);
        QCOMPARE(Contents(homes.Data(u"mime/packages/zentri-deviza.xml"_s)), definition);
        QCOMPARE(QDir(homes.Data(u"mime/packages"_s)).entryList(QDir::Files), QStringList{u"zentri-deviza.xml"_s});
        // Reversed name order puts zentri-deviza.desktop before mimeinfo.cache, the order in which
        // the expected list was built.
        QCOMPARE(QDir(homes.Data(u"applications"_s)).entryList(QDir::Files, QDir::Name | QDir::Reversed), applications);
        QVERIFY(Contents(homes.Data(u"applications/zentri-deviza.desktop"_s))
                    .contains("\nExec=/usr/bin/zentri-deviza %f\n"));
        // The config folder holds only the list: no backup or temporary file stays beside it.
        QCOMPARE(QDir(homes.Config(QString())).entryList(QDir::Files), QStringList{u"mimeapps.list"_s});
    }

    void mimeappsList_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray ours = "application/x-zentri-plugin=zentri-deviza.desktop\n";

        // Without a list, one is created holding only the group and this line.
        QTest::newRow("no list yet") << QByteArray("(missing)") << "[Default Applications]\n" + ours;
        // A missing group is appended after one blank line, and the other groups are kept.
        QTest::newRow("another group only")
            << QByteArray("[Added Associations]\nimage/png=viewer.desktop;\n")
            << "[Added Associations]\nimage/png=viewer.desktop;\n\n[Default Applications]\n" + ours;
        // The earlier key matches though it differs in case and has spaces around '='. This line
        // takes its place, so the lines around it keep their order.
        QTest::newRow("earlier default replaced where it stood")
            << QByteArray(
                   "[Default Applications]\ntext/plain=editor.desktop\nApplication/X-Zentri-Plugin = old.desktop\n"
                   "image/png=viewer.desktop\n\n[Added Associations]\nimage/png=viewer.desktop;\n")
            << "[Default Applications]\ntext/plain=editor.desktop\n" + ours +
                   "image/png=viewer.desktop\n\n[Added Associations]\nimage/png=viewer.desktop;\n";
        // The line goes after the group's last entry, before the blank line that ends the group. A
        // comment above the group and the same type under Removed Associations stay as they are.
        QTest::newRow("added after the group's last line")
            << QByteArray("# my defaults\n[Default Applications]\ntext/plain=editor.desktop\n\n[Removed Associations]\n"
                          "application/x-zentri-plugin=other.desktop\n")
            << "# my defaults\n[Default Applications]\ntext/plain=editor.desktop\n" + ours +
                   "\n[Removed Associations]\napplication/x-zentri-plugin=other.desktop\n";
        // The first group takes the line, and its CRLF line is kept as written. The old key in the
        // repeated group is removed, leaving that group empty.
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
        // A second run must leave the same bytes: the line is replaced, never added twice.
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
        // The path holds $, parentheses, double quotes and a percent sign, so the validator checks
        // the Exec escaping on a hard case. The path lies inside the test's folder.
        const QString executable = homes.Root() + u"/Zentri $(DevizaV) \"100%\"/zentri-deviza"_s;
        AssociatePackages(executable);

        // desktop-file-validate prints nothing for a valid entry, so empty output is a pass, for
        // the written entry and the installed one alike.
        QCOMPARE(Run(u"desktop-file-validate"_s, {homes.Data(u"applications/zentri-deviza.desktop"_s)}), QString());
        QCOMPARE(Run(u"desktop-file-validate"_s, {QStringLiteral(ZENTRI_DATA_DIR "/zentri-deviza.desktop")}),
                 QString());

        // An empty ZIP archive under the package's extension.
        const QString package = homes.Root() + u"/Plugin.zrk"_s;
        // The 4-byte signature plus 18 zero bytes make the 22-byte end record, which alone forms
        // an empty archive.
        QVERIFY(WriteFile(package, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')));
        // The type is looked up in the MIME database built under the test's data folder, and the
        // default comes from the written mimeapps.list.
        QCOMPARE(Run(u"xdg-mime"_s, {u"query"_s, u"filetype"_s, package}), u"application/x-zentri-plugin"_s);
        QCOMPARE(Run(u"xdg-mime"_s, {u"query"_s, u"default"_s, u"application/x-zentri-plugin"_s}),
                 u"zentri-deviza.desktop"_s);
    }

    // Each step that fails names itself in the details and leaves both folders as they were,
    // after a clean start and over an earlier registration (of an older copy, with another
    // definition, entry, database and default); a list that cannot be read stops it before any
    // write. "<data>", "<config>" and "<root>" stand for the test's folders, "<ENOTDIR>" and
    // "<ENOENT>" for the system's reasons.
    void failures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<QString>("details");

        // Each of these faults runs twice below, from a clean start and over an earlier
        // registration.
        const QList<std::pair<QString, QString>> eitherStart = {
            {u"definition folder"_s, u"«<data>/mime/packages/zentri-deviza.xml» — не обычный файл."_s},
            {u"MIME tool missing"_s, u"Не найдена программа «update-mime-database» (пакет shared-mime-info)."_s},
            {u"MIME tool fails"_s, u"«update-mime-database» завершилась с кодом 1: no definitions here"_s},
            {u"entry folder"_s, u"«<data>/applications/zentri-deviza.desktop» — не обычный файл."_s},
            {u"desktop tool fails"_s, u"«update-desktop-database» завершилась с кодом 2: cache broken"_s},
            {u"list link into a missing folder"_s, u"Не удалось записать «<root>/gone/mimeapps.list»: <ENOENT>"_s},
            {u"read-only config folder"_s, u"Не удалось записать «<config>/mimeapps.list»: <EACCES>"_s},
            {u"list folder"_s, u"«<config>/mimeapps.list» — не обычный файл."_s},
            {u"list FIFO"_s, u"«<config>/mimeapps.list» — не обычный файл."_s},
        };
        for (const auto& [fault, details] : eitherStart) {
            QTest::addRow("%s, clean start", qPrintable(fault)) << fault << false << details;
            QTest::addRow("%s, over an earlier registration", qPrintable(fault)) << fault << true << details;
        }
        // These replace a whole folder by a file, so they run only from a clean start. Over an
        // earlier registration the folders already hold files, and rmdir of a non-empty config
        // folder fails.
        QTest::newRow("data folder is a file")
            << u"data file"_s << false << u"Не удалось создать папку «<data>/mime/packages»: <ENOTDIR>"_s;
        QTest::newRow("applications folder is a file")
            << u"applications file"_s << false << u"Не удалось создать папку «<data>/applications»: <ENOTDIR>"_s;
        QTest::newRow("config folder is a file")
            << u"config file"_s << false << u"Не удалось прочитать «<config>/mimeapps.list»: <ENOTDIR>"_s;
    }
    void failures()
    {
        SKIP_WITHOUT_MIME_TOOL();
        QFETCH(QString, fault);
        QFETCH(bool, earlier);
        QFETCH(QString, details);
        // Permission bits do not stop root, so the row could not fail there.
        if (fault == u"read-only config folder"_s && ::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        if (fault == u"desktop tool fails"_s && QStandardPaths::findExecutable(u"update-desktop-database"_s).isEmpty())
            QSKIP("update-desktop-database is missing: install the Debian package desktop-file-utils");
        const XdgHomes homes;
        const QString listPath = homes.Config(u"mimeapps.list"_s);
        if (earlier) {
            // EarlierRegistration reports failure through QVERIFY, which only leaves the helper,
            // so the test stops here itself.
            EarlierRegistration(homes);
            if (QTest::currentTestFailed())
                return;
        } else {
            // Even a clean start has a list with another default, which must come through
            // unchanged.
            QVERIFY(WriteFile(listPath, "[Default Applications]\ntext/plain=editor.desktop\n"));
        }

        // The tools the step needs stand in a folder of their own, which then is all of PATH.
        const QString bin = homes.Root() + u"/bin"_s;
        // PATH is replaced only for the tool faults. The variable lives until the end of the slot,
        // which covers the association.
        std::optional<ScopedVariable> path;
        if (fault == u"definition folder"_s) {
            // On a clean start there is no definition to remove, so a failed removal is allowed
            // only then; a folder then takes the file's place.
            QVERIFY(QFile::remove(homes.Data(u"mime/packages/zentri-deviza.xml"_s)) || !earlier);
            QVERIFY(QDir().mkpath(homes.Data(u"mime/packages/zentri-deviza.xml"_s)));
        } else if (fault == u"MIME tool missing"_s) {
            // The MIME tool is left out of the folder, and with PATH naming only that folder it is
            // found nowhere.
            QVERIFY(ToolsFolder(bin, {}, "real"));
            path.emplace("PATH", QFile::encodeName(bin));
        } else if (fault == u"MIME tool fails"_s) {
            // The script writes a blank line and two lines of text to the error output and exits
            // with 1. The expected details keep only the first non-blank line, trimmed: "no
            // definitions here".
            QVERIFY(ToolsFolder(bin, "#!/bin/sh\nprintf '\\n  no definitions here\\nat all\\n' >&2\nexit 1\n", "real"));
            path.emplace("PATH", QFile::encodeName(bin));
        } else if (fault == u"entry folder"_s) {
            QVERIFY(QFile::remove(homes.Data(u"applications/zentri-deviza.desktop"_s)) || !earlier);
            QVERIFY(QDir().mkpath(homes.Data(u"applications/zentri-deviza.desktop"_s)));
        } else if (fault == u"desktop tool fails"_s) {
            // It breaks the cache before it fails: the cache gets back what it held.
            QVERIFY(ToolsFolder(bin, "real",
                                "#!/bin/sh\necho broken > \"$1/mimeinfo.cache\"\necho 'cache broken' >&2\nexit 2\n"));
            path.emplace("PATH", QFile::encodeName(bin));
        } else if (fault == u"list link into a missing folder"_s) {
            QVERIFY(QFile::remove(listPath));
            // The link points into a folder named "gone" that is never created.
            QVERIFY(QFile::link(homes.Root() + u"/gone/mimeapps.list"_s, listPath));
        } else if (fault == u"read-only config folder"_s) {
            // Without write permission on the config folder no new file can be made in it, which
            // gives EACCES.
            QVERIFY(QFile::setPermissions(homes.ConfigHome(), QFile::ReadOwner | QFile::ExeOwner));
        } else if (fault == u"list folder"_s) {
            QVERIFY(QFile::remove(listPath));
            QVERIFY(QDir().mkpath(listPath));
        } else if (fault == u"list FIFO"_s) {
            QVERIFY(QFile::remove(listPath));
            QCOMPARE(::mkfifo(QFile::encodeName(listPath).constData(), 0600), 0);
        } else if (fault == u"data file"_s) {
            // The data home itself is a file, so creating mime/packages below it fails with
            // ENOTDIR.
            QVERIFY(WriteFile(homes.DataHome(), "not a folder"));
        } else if (fault == u"applications file"_s) {
            QVERIFY(WriteFile(homes.Data(u"applications"_s), "not a folder"));
        } else if (fault == u"config file"_s) {
            // rmdir works only on the empty folder of a clean start, once the list is removed.
            QVERIFY(QFile::remove(listPath) && QDir().rmdir(homes.ConfigHome()));
            QVERIFY(WriteFile(homes.ConfigHome(), "not a folder"));
        }
        // The listings are taken after the fault is set up, so only changes made by the
        // association count.
        const QStringList data = Tree(homes.DataHome());
        const QStringList config = Tree(homes.ConfigHome());
        // Only the top-level names of the test's folder, to catch anything created beside data,
        // config and bin.
        const QStringList root = QDir(homes.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        const QString error = AssociationErrorWithin(listPath);
        // Write permission comes back after the call, so the temporary folder and the list inside
        // it can be removed.
        QFile::setPermissions(homes.ConfigHome(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The placeholders become the test's paths and the system's own texts for the error
        // numbers, so the comparison holds in any locale.
        details.replace(u"<data>"_s, homes.DataHome())
            .replace(u"<config>"_s, homes.ConfigHome())
            .replace(u"<root>"_s, homes.Root())
            .replace(u"<ENOTDIR>"_s, qt_error_string(ENOTDIR))
            .replace(u"<ENOENT>"_s, qt_error_string(ENOENT))
            .replace(u"<EACCES>"_s, qt_error_string(EACCES));
        // The header line is the same for every failure; only the details name the step.
        QCOMPARE(error, u"Failed to set data for ''\n"_s + details);
        QCOMPARE(Tree(homes.DataHome()), data);
        QCOMPARE(Tree(homes.ConfigHome()), config);
        QCOMPARE(QDir(homes.Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), root);
    }

    // Without update-desktop-database the desktop reads the entries themselves: the association
    // goes on without the cache.
    void desktopToolIsOptional()
    {
        SKIP_WITHOUT_MIME_TOOL();
        const XdgHomes homes;
        const QString bin = homes.Root() + u"/bin"_s;
        // The MIME tool is linked, the desktop tool is left out, and PATH names only that folder.
        QVERIFY(ToolsFolder(bin, "real", {}));
        const ScopedVariable path("PATH", QFile::encodeName(bin));
        QCOMPARE(AssociationError(), QString());
        // No mimeinfo.cache is written without the tool, yet the entry and the default are.
        QCOMPARE(QDir(homes.Data(u"applications"_s)).entryList(QDir::Files), QStringList{u"zentri-deviza.desktop"_s});
        QVERIFY(
            Contents(homes.Config(u"mimeapps.list"_s)).contains("application/x-zentri-plugin=zentri-deviza.desktop"));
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
        QTest::addColumn<QString>("details"); // of the error

        const QString unset = u"(unset)"_s;
        const QString noData = u"Не задана папка данных пользователя (XDG_DATA_HOME, HOME)."_s;
        const QString noConfig = u"Не задана папка настроек пользователя (XDG_CONFIG_HOME, HOME)."_s;
        // With neither folder known, the data folder's message comes first.
        QTest::newRow("HOME unset") << unset << unset << unset << QString() << QString() << noData;
        // A relative HOME counts as no HOME.
        QTest::newRow("HOME relative") << u"home"_s << unset << unset << QString() << QString() << noData;
        // Relative XDG values are ignored, and with HOME unset nothing remains.
        QTest::newRow("XDG relative, HOME unset")
            << unset << u"data"_s << u"config"_s << QString() << QString() << noData;
        // Ignored relative values fall back to .local/share and .config below an absolute HOME.
        QTest::newRow("XDG relative, HOME absolute")
            << u"<tmp>/home"_s << u"data"_s << u"config"_s << u"<tmp>/home/.local/share"_s << u"<tmp>/home/.config"_s
            << QString();
        QTest::newRow("XDG absolute, HOME unset")
            << unset << u"<tmp>/data"_s << u"<tmp>/config"_s << u"<tmp>/data"_s << u"<tmp>/config"_s << QString();
        // The data folder is known but not the config folder: the association still fails and
        // writes nothing at all.
        QTest::newRow("config folder unknown")
            << unset << u"<tmp>/data"_s << unset << QString() << QString() << noConfig;
        // The empty value, unlike "(unset)", names no folder either; with a relative HOME there is
        // still no data folder.
        QTest::newRow("data folder unknown")
            << u"home"_s << QString() << u"<tmp>/config"_s << QString() << QString() << noData;
    }
    void environment()
    {
        SKIP_WITHOUT_MIME_TOOL();
        QFETCH(QString, home);
        QFETCH(QString, dataHome);
        QFETCH(QString, configHome);
        QFETCH(QString, dataFolder);
        QFETCH(QString, configFolder);
        QFETCH(QString, details);
        QTemporaryDir tmp;
        const auto expand = [&](QString text) { return text.replace(u"<tmp>"_s, tmp.path()); };
        const auto value = [&](const QString& text) { return TableValue(text, tmp.path()); };
        // Moving the current folder into the test's folder makes any path resolved against it land
        // where the check after the call sees it.
        const QString cwd = tmp.filePath(u"cwd"_s);
        QVERIFY(QDir().mkpath(cwd));
        const QString oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cwd));
        // Taken before the call, so files already at the root are not held against the
        // association.
        const QStringList rootBefore = RootTraces();

        QString error;
        {
            const ScopedVariable homeVariable("HOME", value(home));
            const ScopedVariable dataVariable("XDG_DATA_HOME", value(dataHome));
            const ScopedVariable configVariable("XDG_CONFIG_HOME", value(configHome));
            error = AssociationError();
        }
        QDir::setCurrent(oldCwd);

        // Nothing was resolved against the current folder.
        QCOMPARE(QDir(cwd).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(RootTraces(), rootBefore);
        if (dataFolder.isEmpty()) {
            QCOMPARE(error, u"Failed to set data for ''\n"_s + details);
            // On failure the test's folder holds only cwd: not even the folder that was known got
            // written.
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
        // The real file lies outside the config folder.
        const QString target = homes.Root() + u"/dotfiles/mimeapps.list"_s;
        QVERIFY(WriteFile(target, "[Default Applications]\ntext/plain=editor.desktop\n"));
        QVERIFY(QDir().mkpath(homes.Config(QString())));
        QVERIFY(QFile::link(target, homes.Config(u"mimeapps.list"_s)));
        AssociatePackages(Executable);
        // The read goes through the link: the earlier line is kept and the default appended.
        QCOMPARE(Contents(homes.Config(u"mimeapps.list"_s)),
                 QByteArray("[Default Applications]\ntext/plain=editor.desktop\n"
                            "application/x-zentri-plugin=zentri-deviza.desktop\n"));
        // The write went to the target, so the config folder still holds the link itself.
        QVERIFY(QFileInfo(homes.Config(u"mimeapps.list"_s)).isSymLink());
    }

    // A copy that registered itself and was then deleted leaves an entry that would stand in front
    // of the one installed with the system; it goes only when its program is gone and the
    // system's entry is there. "<tmp>" is the test's folder; an empty entry is the association's.
    // An editor the system's package installed needs only the default: no entry or MIME type of
    // the user's own, which would outlive the package. Any other program gets the whole
    // registration, and an earlier entry of the user's for this very program goes.
    void systemEntryOfThisProgram_data()
    {
        QTest::addColumn<QByteArray>("systemEntry");
        QTest::addColumn<QByteArray>("userEntry");
        QTest::addColumn<bool>("onlyTheDefault");
        QTest::addColumn<bool>("userEntryStays");

        // The installed entry, written below into the test's system applications folder.
        const QByteArray installed = Contents(QStringLiteral(ZENTRI_DATA_DIR "/zentri-deviza.desktop"));
        // <bin> stands for the test's bin folder and is filled in before the file is written.
        const QByteArray byPath = "[Desktop Entry]\nTryExec=<bin>/zentri-deviza\nExec=<bin>/zentri-deviza %f\n";
        const QByteArray byExec = "[Desktop Entry]\nExec=<bin>/zentri-deviza %f\n";
        const QByteArray other = "[Desktop Entry]\nTryExec=/usr/games/other\nExec=/usr/games/other %f\n";
        QTest::newRow("installed entry, found on PATH") << installed << QByteArray() << true << false;
        QTest::newRow("entry naming the path") << byPath << QByteArray() << true << false;
        QTest::newRow("entry without TryExec") << byExec << QByteArray() << true << false;
        // An entry of the user's that names this very program goes, and so does its MIME type.
        QTest::newRow("earlier entry of the user's goes") << installed << byPath << true << false;
        // An entry of the user's for another program is left alone.
        QTest::newRow("user's entry of another program stays") << installed << other << true << true;
        QTest::newRow("system entry of another program") << other << QByteArray() << false << false;
        // With no system entry at all, the whole registration is written.
        QTest::newRow("no system entry") << QByteArray() << QByteArray() << false << false;
    }
    void systemEntryOfThisProgram()
    {
        SKIP_WITHOUT_MIME_TOOL();
        QFETCH(QByteArray, systemEntry);
        QFETCH(QByteArray, userEntry);
        QFETCH(bool, onlyTheDefault);
        QFETCH(bool, userEntryStays);
        const XdgHomes homes;
        const QString bin = homes.Root() + u"/bin"_s;
        const QString program = bin + u"/zentri-deviza"_s;
        QVERIFY(WriteProgram(program, "#!/bin/sh\n"));
        // The bin folder comes first in PATH, so the program is found by name.
        const ScopedVariable path("PATH", QFile::encodeName(bin) + ':' + qgetenv("PATH"));
        // XDG_DATA_DIRS names only the test's system folder, so no entry installed on the machine
        // takes part.
        const ScopedVariable dataDirs("XDG_DATA_DIRS", QFile::encodeName(homes.Root() + u"/system"_s));
        const QByteArray binPath = QFile::encodeName(bin);
        if (!systemEntry.isEmpty())
            QVERIFY(WriteFile(homes.Root() + u"/system/applications/zentri-deviza.desktop"_s,
                              QByteArray(systemEntry).replace("<bin>", binPath)));
        const QString userEntryPath = homes.Data(u"applications/zentri-deviza.desktop"_s);
        const QByteArray userBytes = QByteArray(userEntry).replace("<bin>", binPath);
        if (!userEntry.isEmpty())
            QVERIFY(WriteFile(userEntryPath, userBytes));
        // An earlier registration of this program also left its MIME type, which goes with it.
        const QString userMime = homes.Data(u"mime/packages/zentri-deviza.xml"_s);
        // Only an entry that names the test's program gets a MIME type beside it, as an earlier
        // registration of this program would leave.
        if (userEntry.contains("<bin>"))
            QVERIFY(WriteFile(userMime, Contents(QStringLiteral(ZENTRI_DATA_DIR "/zentri-deviza.xml"))));

        AssociatePackages(program);
        QVERIFY(Contents(homes.Config(u"mimeapps.list"_s))
                    .contains("\napplication/x-zentri-plugin=zentri-deviza.desktop\n"));
        if (onlyTheDefault) {
            QCOMPARE(Contents(userMime), QByteArray("(missing)"));
            QCOMPARE(Contents(userEntryPath), userEntryStays ? userBytes : QByteArray("(missing)"));
        } else {
            QVERIFY(Contents(homes.Data(u"mime/packages/zentri-deviza.xml"_s)).contains("*.zrk"));
            // The full registration names the program by its own path in TryExec.
            QVERIFY(Contents(userEntryPath).contains("\nTryExec=" + binPath + "/zentri-deviza\n"));
        }
    }

    void staleEntry_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("programExists");
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("systemEntry");
        QTest::addColumn<bool>("dropped");

        // The path holds a space and a backslash below the test's folder.
        const QString copy = u"<tmp>/build dir\\x/zentri-deviza"_s;
        // A deleted copy with a system entry behind it is dropped.
        QTest::newRow("copy deleted") << copy << false << QByteArray() << true << true;
        // With no system entry behind it, the stale entry stays: nothing would take its place.
        QTest::newRow("copy deleted, nothing installed") << copy << false << QByteArray() << false << false;
        QTest::newRow("copy still there") << copy << true << QByteArray() << true << false;
        // A portable copy on a stick or a share that is not mounted now comes back with it.
        QTest::newRow("copy on unmounted media")
            << u"/media/zentri-stick/zd/zentri-deviza"_s << false << QByteArray() << true << false;
        // The program is missing here too, yet the entry stays.
        QTest::newRow("copy below a mount point")
            << u"/proc/zentri-share/zentri-deviza"_s << false << QByteArray() << true << false;
        QTest::newRow("program not on PATH")
            << QString() << false << QByteArray("[Desktop Entry]\nTryExec=zentri-deviza-gone\nExec=x %f\n") << true
            << true;
        // sh is found on PATH, so the entry stays.
        QTest::newRow("program on PATH") << QString() << false << QByteArray("[Desktop Entry]\nTryExec=sh\nExec=x %f\n")
                                         << true << false;
        // Without TryExec there is no program to check, so the entry stays.
        QTest::newRow("no TryExec") << QString() << false
                                    << QByteArray("[Desktop Entry]\nExec=/gone/zentri-deviza %f\n") << true << false;
        // Only TryExec in the [Desktop Entry] group counts; the one in an action group is ignored.
        QTest::newRow("TryExec of another group")
            << QString() << false
            << QByteArray("[Desktop Entry]\nExec=x %f\n[Desktop Action New]\nTryExec=/gone/zentri-deviza\n") << true
            << false;
    }
    void staleEntry()
    {
        SKIP_WITHOUT_MIME_TOOL();
        QFETCH(QString, program);
        QFETCH(bool, programExists);
        QFETCH(QByteArray, entry);
        QFETCH(bool, systemEntry);
        QFETCH(bool, dropped);
        const XdgHomes homes;
        program.replace(u"<tmp>"_s, homes.Root());
        // XDG_DATA_DIRS also names a folder that does not exist, which must not disturb the
        // search.
        const ScopedVariable dataDirs("XDG_DATA_DIRS", QFile::encodeName(homes.Root() + u"/system:/nowhere"_s));
        if (systemEntry)
            QVERIFY(WriteFile(homes.Root() + u"/system/applications/zentri-deviza.desktop"_s,
                              Contents(QStringLiteral(ZENTRI_DATA_DIR "/zentri-deviza.desktop"))));
        const QString userEntry = homes.Data(u"applications/zentri-deviza.desktop"_s);
        // Without a given entry, the association writes one for the program, which does not exist
        // yet at this point.
        if (entry.isEmpty())
            AssociatePackages(program);
        else
            QVERIFY(WriteFile(userEntry, entry));
        // The program is created only after the association, so its presence matters to the drop
        // alone.
        if (programExists)
            QVERIFY(WriteProgram(program, "#!/bin/sh\n"));
        const QByteArray before = Contents(userEntry);
        const QByteArray list = Contents(homes.Config(u"mimeapps.list"_s));

        // The result is true only when the entry was deleted.
        QCOMPARE(DropStaleDesktopEntry(), dropped);
        QCOMPARE(Contents(userEntry), dropped ? QByteArray("(missing)") : before);
        // Dropping the entry never touches mimeapps.list.
        QCOMPARE(Contents(homes.Config(u"mimeapps.list"_s)), list);
    }
};

ZENTRI_TEST(FileAssociationTest)
#include "FileAssociationTest.moc"
