// The source view fills the source window and arms the SDK button; the SDK button takes the
// source window's text as the user left it.
#include "EditorDriver.h"
#include "WindowFixture.h"
#include "package/Utf16TextFile.h"
#include "support/TestRegistry.h"
#include "ui/SourceWindow.h"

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

// Builds a tweak entry whose fields are all fixed except its choices; the tests pass "0" for an
// entry that renders and "two" for one that ShowSource rejects as no integer.
TweakEntry Entry(const QString& choices)
{
    return {u"Tone"_s, u"Volume"_s, u"0x10000001"_s, u"5"_s, u"255"_s, u"1"_s, u"0"_s, u"10"_s, choices, {}};
}

} // namespace

// Each test gets a fresh window fixture and a source window attached to its form through init, and
// cleanup destroys both afterwards.
class SourceViewTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowFixture> w;
    std::unique_ptr<SourceWindow> sourceWindow;

private slots:
    void init()
    {
        w = std::make_unique<WindowFixture>();
        sourceWindow = std::make_unique<SourceWindow>();
        w->form->AttachSourceWindow(sourceWindow.get());
    }
    void cleanup()
    {
        // Destroys the source window before the fixture whose form was given its raw pointer, the
        // reverse of the order init made them in.
        sourceWindow.reset();
        w.reset();
    }

    void emptyListShowsAnEmptyWindow()
    {
        ShowSource(*w->form);
        QVERIFY(sourceWindow->isVisible());
        QCOMPARE(sourceWindow->sourceText->toPlainText(), QString());
        QVERIFY(!w->form->buildWithSdkButton->isEnabled());
    }

    void renderingFillsTheWindowAndArmsTheSdkButton()
    {
        w->form->tweaks.Append(Entry(u"0"_s));
        ShowSource(*w->form);
        QVERIFY(sourceWindow->isVisible());
        QCOMPARE(sourceWindow->pos(), QPoint(0, 0));
        // Splitting on newlines turns the final newline into an empty last element, which is why
        // lines[20] is empty.
        const QStringList lines = sourceWindow->sourceText->toPlainText().split(u'\n');
        QCOMPARE(lines.size(), 21);
        QCOMPARE(lines[0], u"cenrep"_s);
        QCOMPARE(lines[11], u"100 string \"Tone\" 0 cap_rd=alwayspass cap_wr=alwayspass"_s);
        QCOMPARE(lines[20], QString());
        QVERIFY(w->form->buildWithSdkButton->isEnabled());
        // The SDK button is armed but not shown: enabled and hidden are checked separately.
        QVERIFY(w->form->buildWithSdkButton->isHidden());
    }

    void conversionErrorKeepsTheLinesSoFar()
    {
        w->form->tweaks.Append(Entry(u"0"_s));
        w->form->tweaks.Append(Entry(u"two"_s));
        ShowSource(*w->form);
        QCOMPARE(w->prompts.errors, QStringList{u"''two'' is not a valid integer value"_s});
        // The second entry fails, but the text rendered before the failure stays in the source
        // window, while the window stays hidden and the SDK button stays disabled.
        QCOMPARE(sourceWindow->sourceText->toPlainText().split(u'\n').size(), 11 + 10 + 9);
        QVERIFY(!sourceWindow->isVisible());
        QVERIFY(!w->form->buildWithSdkButton->isEnabled());
    }

    void sdkButtonTakesTheEditedText()
    {
        w->form->tweaks.Append(Entry(u"0"_s));
        ShowSource(*w->form);
        sourceWindow->sourceText->setPlainText(u"cenrep\nedited by hand\n"_s);
        const QString sdk = w->pluginsFolder + u"sdk/"_s;
        w->form->sdkList->addItem(sdk);
        w->form->sdkList->setCurrentIndex(0);
        CreateWithSdk(*w->form); // no converter in this SDK: the working copy stays, nothing is said

        QVERIFY(w->prompts.messages.isEmpty());
        QVERIFY(w->prompts.errors.isEmpty());
        QFile copy(w->pluginsFolder + u"my_tweak/00000.txt"_s);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // The hand-typed text ends with a newline, which appears here as the trailing empty line
        // given to Utf16TextBytes.
        QCOMPARE(copy.readAll(), Utf16TextBytes({u"cenrep"_s, u"edited by hand"_s, QString()}));
    }
};

ZENTRI_TEST(SourceViewTest)
#include "SourceViewTest.moc"
