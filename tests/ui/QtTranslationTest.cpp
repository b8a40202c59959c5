// Qt's own dialogs speak Russian with the rest of the window: the open dialog's buttons and labels,
// and the standard buttons of the message boxes.
#include "ui/QtTranslation.h"

#include "support/TestRegistry.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;

namespace {

// The texts a user reads on the dialog's labels and buttons, without their "&" marks.
QStringList Captions(const QWidget& dialog)
{
    QStringList captions;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        captions.append(label->text().remove(u'&'));
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        captions.append(button->text().remove(u'&'));
    captions.removeAll(QString());
    return captions;
}

} // namespace

class QtTranslationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(LoadQtTranslation(), "Qt's Russian translation (qt6-translations-l10n) is missing");
    }

    void openDialogSpeaksRussian()
    {
        // The dialog as the open button shows it: Qt's own, for one existing file.
        QFileDialog dialog(nullptr, QString(), QDir::tempPath(), u"Zentri plugins (*.zrk)"_s);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.show();
        const QStringList captions = Captions(dialog);
        QVERIFY2(captions.contains(u"Открыть"_s), qPrintable(captions.join(u" | "_s)));
        QVERIFY2(captions.contains(u"Отмена"_s), qPrintable(captions.join(u" | "_s)));
        for (const QString& english : {u"Open"_s, u"Cancel"_s, u"File name:"_s, u"Look in:"_s})
            QVERIFY2(!captions.contains(english), qPrintable(english));
        QCOMPARE(dialog.nameFilters(), QStringList{u"Zentri plugins (*.zrk)"_s});
    }

    void standardButtonsSpeakRussian()
    {
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Abort |
                                 QDialogButtonBox::Retry | QDialogButtonBox::Ignore);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(u'&'), u"Отмена"_s);
        QCOMPARE(buttons.button(QDialogButtonBox::Retry)->text().remove(u'&'), u"Повторить"_s);
    }
};

ZENTRI_TEST(QtTranslationTest)
#include "QtTranslationTest.moc"
