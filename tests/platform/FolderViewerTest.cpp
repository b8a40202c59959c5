// Whether the desktop can show a folder, with stand-ins for xdg-open and xdg-mime on PATH.
#include "platform/FolderViewer.h"

#include "support/ScopedVariable.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;
using zentri::test::ScopedVariable;

namespace {

// Returns true only when the open, a full-length write and owner-only read, write and execute
// permissions all succeed; a failed open skips the write. The execute bit is what lets a PATH
// search run the script as a program.
bool WriteProgram(const QString& path, const QByteArray& script)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(script) == script.size() &&
           file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class FolderViewerTest : public QObject
{
    Q_OBJECT

private slots:
    void reason_data()
    {
        QTest::addColumn<bool>("xdgOpen");
        QTest::addColumn<QByteArray>("xdgMime"); // the stand-in's script; empty: none on PATH
        QTest::addColumn<QString>("reason");
        // This script prints a desktop entry name and exits 0, so the "a file manager" row expects
        // no reason at all.
        const QByteArray answers = "#!/bin/sh\necho org.gnome.Nautilus.desktop\n";
        QTest::newRow("a file manager") << true << answers << QString();
        QTest::newRow("no xdg-open") << false << answers << u"не найдена программа xdg-open (пакет xdg-utils)"_s;
        QTest::newRow("no xdg-mime") << true << QByteArray() << u"не найдена программа xdg-mime (пакет xdg-utils)"_s;
        // An echo with no argument prints only a newline, so the query succeeds but names no
        // program, and this row expects a reason.
        QTest::newRow("no default for folders")
            << true << QByteArray("#!/bin/sh\necho\n")
            << u"не установлен файловый менеджер: для папок не назначена ни одна программа"_s;
        // A query that fails proves nothing: xdg-open is left to try.
        QTest::newRow("query fails") << true << QByteArray("#!/bin/sh\nexit 4\n") << QString();
    }
    void reason()
    {
        QFETCH(bool, xdgOpen);
        QFETCH(QByteArray, xdgMime);
        QFETCH(QString, reason);
        // Only the programs written below go into bin, so a row that writes neither xdg-open nor
        // xdg-mime finds neither.
        const QTemporaryDir bin;
        if (xdgOpen)
            QVERIFY(WriteProgram(bin.filePath(u"xdg-open"_s), "#!/bin/sh\nexit 0\n"));
        if (!xdgMime.isEmpty())
            QVERIFY(WriteProgram(bin.filePath(u"xdg-mime"_s), xdgMime));
        // PATH names bin alone, so NoFolderViewerReason can find only the scripts written for this
        // row.
        const ScopedVariable path("PATH", QFile::encodeName(bin.path()));
        // An empty QString means the folder can be shown.
        QCOMPARE(NoFolderViewerReason(), reason);
    }
};

ZENTRI_TEST(FolderViewerTest)
#include "FolderViewerTest.moc"
