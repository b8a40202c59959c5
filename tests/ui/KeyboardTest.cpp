// The keys every editor has: Ctrl+O opens a package through the open dialog, Ctrl+S saves the
// package, wherever the focus is in the window.
#include "EditorDriver.h"
#include "WindowFixture.h"
#include "support/TestRegistry.h"

#include <QFile>
#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void saveAndOpenKeys()
    {
        WindowFixture saving;
        MainWindow& form = *saving.form;
        QVERIFY(Shown(form));
        Type(form.packageNameEdit, u"keys"_s);
        AddEntry(form); // the window's starting fields make a complete entry
        QTest::keyClick(form.entryNameEdit, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(saving.prompts.messages, QStringList{u"Готово!"_s});
        const QString package = saving.pluginsFolder + u"keys/keys.zrk"_s;
        QVERIFY(QFile::exists(package));

        WindowFixture opening;
        QVERIFY(Shown(*opening.form));
        opening.dialog.answers = {package};
        QTest::keyClick(opening.form->pluginTitleEdit, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(opening.dialog.starts.size(), 1);
        QCOMPARE(opening.form->packageNameEdit->text(), u"keys"_s);
        QCOMPARE(opening.form->tweaks.Count(), 1);
        QCOMPARE(opening.prompts.errors, QStringList());
    }
};

ZENTRI_TEST(KeyboardTest)
#include "KeyboardTest.moc"
