// Where plugins and the working folders of opens go: beside a portable copy, else in the user's
// documents and cache folders, and nowhere (an error the user is shown) without a home folder.
#include "platform/ProgramFolder.h"

#include "base/Error.h"
#include "support/ScopedVariable.h"
#include "support/TestRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <optional>

using namespace Qt::StringLiterals;
using namespace zentri;
using zentri::test::ScopedVariable;
using zentri::test::TableValue;

namespace {

// Traces of a documents or cache folder taken relative to the file system's root.
bool RootFoldersExist()
{
    return QFileInfo::exists(u"/Documents/Zentri DevizaV"_s) || QFileInfo::exists(u"/.cache/Zentri DevizaV"_s);
}

void PutFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class ProgramFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(u"Zentri DevizaV"_s); }

    // "<tmp>" is the test's folder, the program lives in <tmp>/app/; "(unset)" unsets a variable.
    void programFolders_data()
    {
        QTest::addColumn<QString>("marker"); // what lies at <tmp>/app/portable: "file", "folder", ""
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("cacheHome");   // XDG_CACHE_HOME
        QTest::addColumn<QByteArray>("userDirs"); // $HOME/.config/user-dirs.dirs, when not empty
        QTest::addColumn<QString>("plugins");     // empty: the error is expected
        QTest::addColumn<QString>("opens");
        QTest::addColumn<QString>("error");

        const QString unset = u"(unset)"_s;
        const QString home = u"<tmp>/home"_s;
        const QString documents = u"<tmp>/home/Documents/Zentri DevizaV/"_s;
        const QString cache = u"<tmp>/home/.cache/Zentri DevizaV/opens/"_s;
        const QString noHome = u"Негде хранить плагины: домашняя папка пользователя не задана, а рядом с программой "
                               u"нет файла «portable»."_s;

        QTest::newRow("portable") << u"file"_s << home << unset << QByteArray() << u"<tmp>/app/"_s
                                  << u"<tmp>/app/temp/"_s << QString();
        QTest::newRow("portable without a home")
            << u"file"_s << unset << unset << QByteArray() << u"<tmp>/app/"_s << u"<tmp>/app/temp/"_s << QString();
        QTest::newRow("a folder named portable is no marker")
            << u"folder"_s << home << unset << QByteArray() << documents << cache << QString();
        QTest::newRow("documents and cache")
            << QString() << home << unset << QByteArray() << documents << cache << QString();
        QTest::newRow("documents folder of the user's desktop")
            << QString() << home << unset << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/Документы\"\n")
            << u"<tmp>/home/Документы/Zentri DevizaV/"_s << cache << QString();
        QTest::newRow("cache folder from the environment")
            << QString() << home << u"<tmp>/cache"_s << QByteArray() << documents
            << u"<tmp>/cache/Zentri DevizaV/opens/"_s << QString();
        // Opens keep to a folder of their own even where the cache is the plugin folder, so a
        // plugin is never taken for the folder of an ended open.
        QTest::newRow("cache folder is the plugin folder")
            << QString() << home << u"<tmp>/home/Documents"_s << QByteArray() << documents
            << u"<tmp>/home/Documents/Zentri DevizaV/opens/"_s << QString();
        QTest::newRow("HOME unset") << QString() << unset << unset << QByteArray() << QString() << QString() << noHome;
        QTest::newRow("HOME relative") << QString() << u"home"_s << unset << QByteArray() << QString() << QString()
                                       << noHome;
        QTest::newRow("documents below a file")
            << QString() << home << unset << QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/file/docs\"\n") << QString()
            << QString()
            << u"Негде хранить плагины: не удалось создать папку «<tmp>/home/file/docs/Zentri DevizaV». "_s +
                   qt_error_string(ENOTDIR);
    }
    void programFolders()
    {
        QFETCH(QString, marker);
        QFETCH(QString, home);
        QFETCH(QString, cacheHome);
        QFETCH(QByteArray, userDirs);
        QFETCH(QString, plugins);
        QFETCH(QString, opens);
        QFETCH(QString, error);
        QTemporaryDir tmp;
        const auto expand = [&](QString text) { return text.replace(u"<tmp>"_s, tmp.path()); };
        const auto value = [&](const QString& text) { return TableValue(text, tmp.path()); };
        QVERIFY(QDir().mkpath(tmp.filePath(u"app"_s)));
        if (marker == u"file"_s)
            PutFile(tmp.filePath(u"app/portable"_s), {});
        else if (marker == u"folder"_s)
            QVERIFY(QDir().mkpath(tmp.filePath(u"app/portable"_s)));
        PutFile(tmp.filePath(u"home/file"_s), "not a folder");
        if (!userDirs.isEmpty())
            PutFile(tmp.filePath(u"home/.config/user-dirs.dirs"_s), userDirs);
        const QString cwd = tmp.filePath(u"cwd"_s);
        QVERIFY(QDir().mkpath(cwd));
        const QString oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cwd));
        const bool rootBefore = RootFoldersExist();

        ProgramFolders result;
        QString message;
        {
            const ScopedVariable homeVariable("HOME", value(home));
            const ScopedVariable cacheVariable("XDG_CACHE_HOME", value(cacheHome));
            const ScopedVariable configVariable("XDG_CONFIG_HOME", std::nullopt);
            try {
                result = LocateProgramFolders(tmp.filePath(u"app/zentri-deviza"_s));
            } catch (const Error& e) {
                message = e.Message();
            }
        }
        QDir::setCurrent(oldCwd);

        QCOMPARE(message, expand(error));
        QCOMPARE(result.plugins, plugins.isEmpty() ? QString() : expand(plugins));
        QCOMPARE(result.opens, opens.isEmpty() ? QString() : expand(opens));
        // Both are there for the open dialog and the first open, and nothing else was made.
        if (!result.plugins.isEmpty()) {
            QVERIFY(QFileInfo(result.plugins).isDir());
            QVERIFY(QFileInfo(QDir::cleanPath(result.opens + u"/.."_s)).isDir());
        }
        QCOMPARE(QDir(cwd).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(RootFoldersExist(), rootBefore);
    }
};

ZENTRI_TEST(ProgramFolderTest)
#include "ProgramFolderTest.moc"
