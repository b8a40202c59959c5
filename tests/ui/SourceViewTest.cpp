// The source view fills the source window and arms the SDK button; the SDK button takes the
// source window's text as the user left it.
#include "EditorDriver.h"
#include "WindowFixture.h"
#include "files/Utf16TextFile.h"
#include "support/TestRegistry.h"
#include "ui/Unit2.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

TRepo Entry(const QString& choices)
{
    return {u"Tone"_s, u"Volume"_s, u"0x10000001"_s, u"5"_s, u"255"_s, u"1"_s, u"0"_s, u"10"_s, choices, {}};
}

} // namespace

class SourceViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> w;
    std::unique_ptr<TForm2> form2;

private slots:
    void init()
    {
        w = std::make_unique<WindowFixture>();
        form2 = std::make_unique<TForm2>();
        w->form->AttachSourceWindow(form2.get());
    }
    void cleanup()
    {
        form2.reset();
        w.reset();
    }

    void emptyListShowsAnEmptyWindow()
    {
        ShowSource(*w->form);
        QVERIFY(form2->isVisible());
        QCOMPARE(form2->Memo1->toPlainText(), QString());
        QVERIFY(!w->form->Button5->isEnabled());
    }

    void renderingFillsTheWindowAndArmsTheSdkButton()
    {
        w->form->Repos.Append(Entry(u"0"_s));
        ShowSource(*w->form);
        QVERIFY(form2->isVisible());
        QCOMPARE(form2->pos(), QPoint(0, 0));
        const QStringList lines = form2->Memo1->toPlainText().split(u'\n');
        QCOMPARE(lines.size(), 21);
        QCOMPARE(lines[0], u"cenrep"_s);
        QCOMPARE(lines[11], u"100 string \"Tone\" 0 cap_rd=alwayspass cap_wr=alwayspass"_s);
        QCOMPARE(lines[20], QString());
        QVERIFY(w->form->Button5->isEnabled());
        QVERIFY(w->form->Button5->isHidden());
    }

    void conversionErrorKeepsTheLinesSoFar()
    {
        w->form->Repos.Append(Entry(u"0"_s));
        w->form->Repos.Append(Entry(u"two"_s));
        ShowSource(*w->form);
        QCOMPARE(w->prompts.errors, QStringList{u"''two'' is not a valid integer value"_s});
        QCOMPARE(form2->Memo1->toPlainText().split(u'\n').size(), 11 + 10 + 9);
        QVERIFY(!form2->isVisible());
        QVERIFY(!w->form->Button5->isEnabled());
    }

    void sdkButtonTakesTheEditedText()
    {
        w->form->Repos.Append(Entry(u"0"_s));
        ShowSource(*w->form);
        form2->Memo1->setPlainText(u"cenrep\nedited by hand\n"_s);
        const QString sdk = w->programFolder + u"sdk/"_s;
        w->form->SDKList->addItem(sdk);
        w->form->SDKList->setCurrentIndex(0);
        CreateWithSdk(*w->form); // no converter in this SDK: the working copy stays, nothing is said

        QVERIFY(w->prompts.messages.isEmpty());
        QVERIFY(w->prompts.errors.isEmpty());
        QFile copy(w->programFolder + u"my_tweak/00000.txt"_s);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), Utf16TextBytes({u"cenrep"_s, u"edited by hand"_s, QString()}));
    }
};

ZENTRI_TEST(SourceViewTest)
#include "SourceViewTest.moc"
