// Start-up's SDK list from the Wine prefix, and the association button.
#include "EditorDriver.h"
#include "WindowFixture.h"
#include "support/ScopedVariable.h"
#include "support/TestRegistry.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

// A Wine prefix whose registry lists four SDKs, the third of which, when asked, has a location
// that is no text.
QString MakePrefix(const QString& folder, bool damaged)
{
    QDir().mkpath(folder + u"/dosdevices/c:/Symbian/A"_s);
    QDir().mkpath(folder + u"/dosdevices/c:/Symbian/B"_s);
    QByteArray text =
        "WINE REGISTRY Version 2\n\n#arch=win32\n\n"
        "[Software\\\\Nokia\\\\S60] 1716978900\n@=\"\"\n\"{A}\"=\"\"\n\"{B}\"=\"\"\n\"{C}\"=\"\"\n\"{D}\"=\"\"\n\n";
    const auto product = [](const QByteArray& code, const QByteArray& location) {
        return "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\" + code +
               "]\n\"InstallLocation\"=" + location + "\n\n";
    };
    text += product("{A}", "\"C:\\\\Symbian\\\\A\\\\\"");
    text += product("{B}", "\"C:\\\\Symbian\\\\B\"");
    text += product("{C}", damaged ? "dword:00000001" : "\"C:\\\\Symbian\\\\A\"");
    text += product("{D}", "\"C:\\\\Symbian\\\\B\"");
    QFile file(folder + u"/system.reg"_s);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the registry");
    file.write(text);
    return folder;
}

} // namespace

class StartupShellTest : public QObject
{
    Q_OBJECT

private slots:
    void sdkListFilledAtStartup()
    {
        QTemporaryDir prefix;
        const ScopedVariable wine("WINEPREFIX", QFile::encodeName(MakePrefix(prefix.path(), false)));
        WindowFixture w;
        QCOMPARE(w.form->sdkList->count(), 4); // the default value is the skipped first one
        QCOMPARE(w.form->sdkList->itemText(0), prefix.path() + u"/dosdevices/c:/Symbian/A/"_s);
        QCOMPARE(w.form->sdkList->itemText(1), prefix.path() + u"/dosdevices/c:/Symbian/B/"_s);
        QCOMPARE(w.form->sdkList->currentIndex(), 0);
        QVERIFY(w.prompts.errors.isEmpty());
    }

    // A damaged SDK entry is shown and ends start-up's remaining steps: the SDKs found before it
    // stay, none is selected, and the package on the command line is not opened.
    void damagedSdkEntryStopsTheRestOfStartup()
    {
        QTemporaryDir prefix;
        const ScopedVariable wine("WINEPREFIX", QFile::encodeName(MakePrefix(prefix.path(), true)));
        WindowFixture w({u"/nowhere/Demo.zrk"_s});
        QCOMPARE(w.prompts.errors, QStringList{u"Invalid data type for 'InstallLocation'"_s});
        QCOMPARE(w.form->sdkList->count(), 2);
        QCOMPARE(w.form->sdkList->currentIndex(), -1);
        QVERIFY(w.prompts.messages.isEmpty()); // no open was tried
    }

    void associationButton()
    {
        QTemporaryDir xdg;
        const ScopedVariable data("XDG_DATA_HOME", QFile::encodeName(xdg.filePath(u"data"_s)));
        const ScopedVariable config("XDG_CONFIG_HOME", QFile::encodeName(xdg.filePath(u"config"_s)));
        WindowFixture w;
        Associate(*w.form);
        if (!w.prompts.errors.isEmpty() && QStandardPaths::findExecutable(u"update-mime-database"_s).isEmpty())
            QSKIP("update-mime-database is missing (Debian package shared-mime-info)");
        QVERIFY2(w.prompts.errors.isEmpty(), qPrintable(w.prompts.errors.join(u'\n')));
        QVERIFY(w.prompts.messages.isEmpty()); // success is silent
        QVERIFY(QFile::exists(xdg.filePath(u"data/applications/zentri-deviza.desktop"_s)));
        QVERIFY(QFile::exists(xdg.filePath(u"data/mime/packages/zentri-deviza.xml"_s)));

        // Data folder blocked by a file: the registration cannot be written.
        const ScopedVariable blocked("XDG_DATA_HOME", QFile::encodeName(xdg.filePath(u"config/mimeapps.list"_s)));
        Associate(*w.form);
        QCOMPARE(w.prompts.errors, QStringList{u"Failed to set data for ''"_s});
        // The box says what stood in the way.
        QCOMPARE(w.prompts.errorDetails.size(), 1);
        QVERIFY2(w.prompts.errorDetails[0].startsWith(
                     u"Не удалось создать папку «%1»: "_s.arg(xdg.filePath(u"config/mimeapps.list/mime/packages"_s))),
                 qPrintable(w.prompts.errorDetails[0]));
    }
};

ZENTRI_TEST(StartupShellTest)
#include "StartupShellTest.moc"
