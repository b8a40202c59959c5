// The progress dialog of long work: nothing for work that ends within the delay; after it a modal
// dialog whose bar follows the work and whose Cancel stops it.
#include "support/TestRegistry.h"
#include "ui/DelayedProgressDialog.h"

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;

class ProgressDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void quickWorkShowsNothing()
    {
        DelayedProgressDialog progress(nullptr, u"Открытие пакета…"_s, 60'000);
        QVERIFY(progress.Advance(1, 2));
        QVERIFY(progress.Advance(2, 2));
        QVERIFY(!progress.Dialog());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void longWorkShowsADialogThatCancels()
    {
        QWidget window;
        window.show();
        {
            DelayedProgressDialog progress(&window, u"Открытие пакета…"_s, 0);
            QVERIFY(progress.Advance(250, 1000));
            QProgressDialog* dialog = progress.Dialog();
            QVERIFY(dialog);
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
            QCOMPARE(dialog->windowTitle(), u"Zentri DevizaV"_s);
            QCOMPARE(dialog->labelText(), u"Открытие пакета…"_s);
            QCOMPARE(dialog->findChild<QProgressBar*>()->value(), 250);
            QVERIFY(progress.Advance(500, 1000));
            QCOMPARE(dialog->findChild<QProgressBar*>()->value(), 500);

            QPushButton* cancel = dialog->findChild<QPushButton*>();
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), u"Отмена"_s);
            QTest::mouseClick(cancel, Qt::LeftButton);
            QVERIFY(!progress.Advance(600, 1000));
        }
        // The work is over: no dialog holds the window any more.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Work past the point where a cancel is taken shows no Cancel, in the dialog shown already
    // and in one shown only later.
    void noCancelOnceTheWorkRunsToItsEnd_data()
    {
        QTest::addColumn<bool>("shownBefore");
        QTest::newRow("dialog shown before") << true;
        QTest::newRow("dialog shown after") << false;
    }
    void noCancelOnceTheWorkRunsToItsEnd()
    {
        QFETCH(bool, shownBefore);
        QWidget window;
        window.show();
        DelayedProgressDialog progress(&window, u"Открытие пакета…"_s, 0);
        if (shownBefore) {
            QVERIFY(progress.Advance(250, 1000));
            QVERIFY(progress.Dialog()->findChild<QPushButton*>());
        }
        progress.CancelNoLonger();
        QVERIFY(progress.Advance(900, 1000));
        QVERIFY(progress.Dialog()->isVisible());
        QVERIFY(!progress.Dialog()->findChild<QPushButton*>());
    }
};

ZENTRI_TEST(ProgressDialogTest)
#include "ProgressDialogTest.moc"
