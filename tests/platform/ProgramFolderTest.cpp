// Where the working folders go: beside a copy of the program that can be written, else in the
// user's data folder, and nowhere (an error the user is shown) when the environment names none.
#include "platform/ProgramFolder.h"

#include "base/Error.h"
#include "support/ScopedVariable.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <optional>

using namespace Qt::StringLiterals;
using namespace zentri;
using zentri::test::ScopedVariable;

namespace {

// Traces the old fallback left at the file system's root when HOME was unset.
bool RootDataFolderExists()
{
    return QFileInfo::exists(u"/.local/share/zentri-deviza"_s);
}

} // namespace

class ProgramFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void programFolder_data()
    {
        QTest::addColumn<QString>("executable"); // "<tmp>" is a writable folder
        QTest::addColumn<QString>("folder");     // "<data>" is $XDG_DATA_HOME
        QTest::newRow("build folder") << u"<tmp>/build/zentri-deviza"_s << u"<tmp>/build/"_s;
        QTest::newRow("installed under /usr") << u"/usr/bin/zentri-deviza"_s << u"<data>/zentri-deviza/"_s;
        QTest::newRow("installed under /opt") << u"/opt/zentri/zentri-deviza"_s << u"<data>/zentri-deviza/"_s;
        QTest::newRow("folder that is missing") << u"<tmp>/gone/zentri-deviza"_s << u"<data>/zentri-deviza/"_s;
    }
    void programFolder()
    {
        QFETCH(QString, executable);
        QFETCH(QString, folder);
        QTemporaryDir tmp;
        QDir().mkpath(tmp.path() + u"/build"_s);
        const ScopedVariable data("XDG_DATA_HOME", QFile::encodeName(tmp.path() + u"/data"_s));
        const auto expand = [&](QString text) {
            return text.replace(u"<tmp>"_s, tmp.path()).replace(u"<data>"_s, tmp.path() + u"/data"_s);
        };
        QCOMPARE(ProgramFolder(expand(executable)), expand(folder));
        QVERIFY(QFileInfo(expand(folder)).isDir());
    }

    // The data folder comes from the environment only when it names an absolute path; otherwise
    // there is nowhere to work, and nothing is created at "/" or in the current folder.
    void environment_data()
    {
        QTest::addColumn<QString>("executable"); // "<tmp>" is the test's folder
        QTest::addColumn<QString>("home");       // "(unset)" unsets the variable
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<QString>("folder"); // empty: the error is expected
        QTest::addColumn<QString>("error");

        const QString usr = u"/usr/bin/zentri-deviza"_s;
        const QString unset = u"(unset)"_s;
        const QString noData = u"Негде хранить плагины: папка программы «/usr/bin» закрыта для записи, а папка "
                               u"данных пользователя не задана."_s;
        QTest::newRow("HOME unset") << usr << unset << unset << QString() << noData;
        QTest::newRow("HOME relative") << usr << u"home"_s << unset << QString() << noData;
        QTest::newRow("XDG_DATA_HOME relative, HOME unset") << usr << unset << u"data"_s << QString() << noData;
        QTest::newRow("XDG_DATA_HOME empty, HOME relative") << usr << u"home"_s << QString() << QString() << noData;
        QTest::newRow("XDG_DATA_HOME relative, HOME absolute")
            << usr << u"<tmp>/home"_s << u"data"_s << u"<tmp>/home/.local/share/zentri-deviza/"_s << QString();
        QTest::newRow("XDG_DATA_HOME absolute, HOME unset")
            << usr << unset << u"<tmp>/data"_s << u"<tmp>/data/zentri-deviza/"_s << QString();
        QTest::newRow("program folder missing, no data folder")
            << u"<tmp>/gone/zentri-deviza"_s << unset << unset << QString()
            << u"Негде хранить плагины: папка программы «<tmp>/gone» закрыта для записи, а папка данных "
               u"пользователя не задана."_s;
        QTest::newRow("data folder below a file")
            << usr << unset << u"<tmp>/file/data"_s << QString()
            << u"Негде хранить плагины: не удалось создать папку «<tmp>/file/data/zentri-deviza». "_s +
                   qt_error_string(ENOTDIR);
    }
    void environment()
    {
        QFETCH(QString, executable);
        QFETCH(QString, home);
        QFETCH(QString, dataHome);
        QFETCH(QString, folder);
        QFETCH(QString, error);
        QTemporaryDir tmp;
        const auto expand = [&](QString text) { return text.replace(u"<tmp>"_s, tmp.path()); };
        const auto value = [&](const QString& text) -> std::optional<QByteArray> {
            if (text == u"(unset)"_s)
                return std::nullopt;
            return QFile::encodeName(expand(text));
        };
        QFile file(tmp.filePath(u"file"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString cwd = tmp.filePath(u"cwd"_s);
        QVERIFY(QDir().mkpath(cwd));
        const QString oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cwd));
        const bool rootBefore = RootDataFolderExists();

        QString result;
        QString message;
        {
            const ScopedVariable homeVariable("HOME", value(home));
            const ScopedVariable dataVariable("XDG_DATA_HOME", value(dataHome));
            try {
                result = ProgramFolder(expand(executable));
            } catch (const Error& e) {
                message = e.Message();
            }
        }
        QDir::setCurrent(oldCwd);

        QCOMPARE(message, expand(error));
        QCOMPARE(result, folder.isEmpty() ? QString() : expand(folder));
        if (!result.isEmpty())
            QVERIFY(QFileInfo(result).isDir());
        QCOMPARE(QDir(cwd).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(RootDataFolderExists(), rootBefore);
    }
};

ZENTRI_TEST(ProgramFolderTest)
#include "ProgramFolderTest.moc"
