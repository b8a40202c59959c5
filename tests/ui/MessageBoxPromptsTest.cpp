// The message boxes the user sees: caption, icon, text and buttons of the plain message, the
// error box, the file-failure prompt and the two questions that guard the user's work, and the
// answer each button, key and the close button give.
#include "ui/MessageBoxPrompts.h"

#include "support/ScopedVariable.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;
using namespace zentri;
using zentri::test::ScopedVariable;

Q_DECLARE_METATYPE(zentri::FileFailureAnswer)
Q_DECLARE_METATYPE(zentri::SaveChangesAnswer)

namespace {

struct SeenBox
{
    QString title;
    QString text;
    QString details; // the informative text
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    int boxes = 0;              // modal boxes open at the moment it was answered
    int glyphs = 0;             // buttons that show an icon
    QStringList captions;       // of the buttons that are not standard ones
    bool ignoredAnswer = false; // the box stayed open after the key or the button
    QStringList texts;          // of all the buttons, in the order of their standard buttons
    QString defaultText;        // of the default button
    bool textCut = false;       // a piece Qt cannot break is wider than its label, or the box than the screen
};

// Instead of a key: the box's close button.
constexpr int kCloseBox = -1;

// Whether some text of the box is cut off at the edge of its label or of the screen.
bool TextCut(const QMessageBox& box)
{
    if (box.screen() && box.frameGeometry().width() > box.screen()->availableGeometry().width())
        return true;
    static const QRegularExpression breaks(u"[ /\\n]"_s);
    for (const QLabel* label : box.findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        for (const QString& piece : label->text().split(breaks)) {
            if (label->isVisible() && metrics.horizontalAdvance(piece) > label->width())
                return true;
        }
    }
    return false;
}

// Runs ask, which opens a modal box; notes the box and answers it by the key, the button, or the
// button with that caption. A box that stays open after its answer is noted and closed with its
// first button, so the test fails instead of waiting forever.
SeenBox AnswerBox(const std::function<void()>& ask, QMessageBox::StandardButton button, int key = 0,
                  const QString& caption = QString())
{
    SeenBox seen;
    QTimer timer;
    timer.setInterval(10);
    bool answered = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (answered) {
            seen.ignoredAnswer = true;
            timer.stop();
            box->buttons().constFirst()->click();
            return;
        }
        answered = true;
        seen = {box->windowTitle(),
                box->text(),
                box->informativeText(),
                box->icon(),
                box->standardButtons(),
                0,
                0,
                {},
                false,
                {},
                box->defaultButton() ? box->defaultButton()->text() : QString(),
                TextCut(*box)};
        for (int standard = QMessageBox::FirstButton; standard <= QMessageBox::LastButton; standard <<= 1)
            if (QAbstractButton* shown = box->button(static_cast<QMessageBox::StandardButton>(standard)))
                seen.texts.append(shown->text());
        QAbstractButton* captioned = nullptr;
        for (QAbstractButton* shown : box->buttons()) {
            seen.glyphs += shown->icon().isNull() ? 0 : 1;
            if (box->standardButton(shown) == QMessageBox::NoButton)
                seen.captions.append(shown->text());
            if (!caption.isEmpty() && shown->text() == caption)
                captioned = shown;
        }
        for (const QWidget* window : QApplication::topLevelWidgets())
            seen.boxes += qobject_cast<const QMessageBox*>(window) && window->isVisible() ? 1 : 0;
        if (key == kCloseBox)
            box->close();
        else if (key != 0)
            QTest::keyClick(box, static_cast<Qt::Key>(key));
        else if (captioned)
            captioned->click();
        else
            box->button(button)->click();
    });
    timer.start();
    ask();
    return seen;
}

} // namespace

class MessageBoxPromptsTest : public QObject
{
    Q_OBJECT

private slots:
    void messageAndError_data()
    {
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("details");
        QTest::newRow("message") << false << u"Заполните все поля!"_s << u"Заполните все поля!"_s
                                 << int(QMessageBox::NoIcon) << QString();
        QTest::newRow("message with details") << false << u"Файл настроек не найден!"_s << u"Файл настроек не найден!"_s
                                              << int(QMessageBox::NoIcon) << u"«/tmp/a.zrk»: такого файла нет."_s;
        QTest::newRow("error, full stop added")
            << true << u"''x'' is not a valid integer value"_s << u"''x'' is not a valid integer value."_s
            << int(QMessageBox::Critical) << QString();
        QTest::newRow("error ending in a bracket")
            << true << u"List index out of bounds (3)"_s << u"List index out of bounds (3)"_s
            << int(QMessageBox::Critical) << QString();
        QTest::newRow("error with details") << true << u"Failed to set data for ''"_s << u"Failed to set data for ''"_s
                                            << int(QMessageBox::Critical) << u"update-mime-database: not found"_s;
    }

    void messageAndError()
    {
        QFETCH(bool, error);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(int, icon);
        QFETCH(QString, details);
        MessageBoxPrompts prompts;
        const SeenBox seen = AnswerBox(
            [&] {
                if (error)
                    prompts.ShowError(message, details);
                else
                    prompts.ShowMessage(message, details);
            },
            QMessageBox::Ok);
        QCOMPARE(seen.title, u"Zentri DevizaV"_s);
        QCOMPARE(seen.text, shown);
        QCOMPARE(seen.details, details);
        QVERIFY(seen.captions.isEmpty());
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen.glyphs, 0);
        QCOMPARE(seen.boxes, 1);
    }

    // A path of long names, in the message or under it, is shown whole or shortened in its
    // middle, never cut off at the box's edge; the file name at its end stays in view.
    void longPathsStayInTheBox_data()
    {
        const QString name(251, u'n');
        const QString path = u"/home/u/Zentri DevizaV/%1/%1.plg"_s.arg(name);
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("details");
        QTest::newRow("in the message") << u"Cannot create file \"%1\". File name too long"_s.arg(path) << QString();
        QTest::newRow("in the details") << u"Файл настроек не найден!"_s << u"«%1»: такого файла нет."_s.arg(path);
        QTest::newRow("huge name") << u"Недопустимое имя файла: «%1»."_s.arg(QString(1'000'000, u'я')) << QString();
    }
    void longPathsStayInTheBox()
    {
        QFETCH(QString, message);
        QFETCH(QString, details);
        MessageBoxPrompts prompts;
        const SeenBox seen = AnswerBox([&] { prompts.ShowError(message, details); }, QMessageBox::Ok);
        QVERIFY(!seen.textCut);
        const QString shown = seen.text + seen.details;
        QVERIFY(shown.size() < 1000);
        QVERIFY2(shown.contains(u"n.plg"_s) || shown.contains(u"я»"_s), qPrintable(shown));
    }

    // The end of a save names the package, and shows its folder only when asked to.
    void saved_data()
    {
        QTest::addColumn<QString>("caption"); // the button pressed; empty: OK
        QTest::addColumn<int>("key");         // or the key pressed
        QTest::addColumn<QStringList>("shownFolders");
        QTest::newRow("OK") << QString() << 0 << QStringList();
        QTest::newRow("escape") << QString() << int(Qt::Key_Escape) << QStringList();
        QTest::newRow("show in folder") << u"Показать в папке"_s << 0 << QStringList{u"/home/u/Zentri DevizaV/Demo"_s};
    }
    void saved()
    {
        QFETCH(QString, caption);
        QFETCH(int, key);
        QFETCH(QStringList, shownFolders);
        QStringList shown;
        MessageBoxPrompts prompts([&shown](const QString& folder) { shown.append(folder); });
        const SeenBox seen =
            AnswerBox([&] { prompts.ShowSaved(u"Готово!"_s, u"/home/u/Zentri DevizaV/Demo/Demo.zrk"_s); },
                      QMessageBox::Ok, key, caption);
        QCOMPARE(seen.title, u"Zentri DevizaV"_s);
        QCOMPARE(seen.text, u"Готово!"_s);
        QCOMPARE(seen.details, u"/home/u/Zentri DevizaV/Demo/Demo.zrk"_s);
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(seen.captions, QStringList{u"Показать в папке"_s});
        QCOMPARE(seen.glyphs, 0);
        QCOMPARE(shown, shownFolders);
        QVERIFY(!seen.ignoredAnswer);
    }

    // A desktop without the tools to show a folder says so, rather than showing nothing.
    void showFolderWithoutFileManager()
    {
        const QTemporaryDir bin;
        const ScopedVariable path("PATH", QFile::encodeName(bin.path()));
        const SeenBox seen = AnswerBox([] { MessageBoxPrompts::ShowFolderOnDesktop(u"/home/u/Zentri DevizaV/Demo"_s); },
                                       QMessageBox::Ok);
        QCOMPARE(seen.text, u"Не удалось показать папку «/home/u/Zentri DevizaV/Demo»: не найдена программа xdg-open "
                            u"(пакет xdg-utils)."_s);
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
    }

    void fileFailure_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<FileFailureAnswer>("answer");
        QTest::newRow("abort") << int(QMessageBox::Abort) << 0 << FileFailureAnswer::Abort;
        QTest::newRow("retry") << int(QMessageBox::Retry) << 0 << FileFailureAnswer::Retry;
        QTest::newRow("ignore") << int(QMessageBox::Ignore) << 0 << FileFailureAnswer::Ignore;
        QTest::newRow("escape") << 0 << int(Qt::Key_Escape) << FileFailureAnswer::Abort;
        // Enter and Return press the default button, which ends the work instead of retrying.
        QTest::newRow("return") << 0 << int(Qt::Key_Return) << FileFailureAnswer::Abort;
        QTest::newRow("enter") << 0 << int(Qt::Key_Enter) << FileFailureAnswer::Abort;
    }

    void fileFailure()
    {
        QFETCH(int, button);
        QFETCH(int, key);
        QFETCH(FileFailureAnswer, answer);
        MessageBoxPrompts prompts;
        const QString text = u"Cannot open file \"a\". File processing error, possibly disk is full"_s;
        FileFailureAnswer given = FileFailureAnswer::Retry;
        const SeenBox seen = AnswerBox([&] { given = prompts.AskFileFailure(text); },
                                       static_cast<QMessageBox::StandardButton>(button), key);
        QCOMPARE(seen.title, u"Zentri DevizaV"_s);
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.buttons, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.glyphs, 0);
        QCOMPARE(given, answer);
    }

    // Да/Нет before a save replaces a package; Нет unless the user picks Да.
    void replacePackage_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << int(QMessageBox::Yes) << 0 << true;
        QTest::newRow("no") << int(QMessageBox::No) << 0 << false;
        QTest::newRow("enter") << 0 << int(Qt::Key_Return) << false;
        QTest::newRow("escape") << 0 << int(Qt::Key_Escape) << false;
        QTest::newRow("close button") << 0 << kCloseBox << false;
    }

    void replacePackage()
    {
        QFETCH(int, button);
        QFETCH(int, key);
        QFETCH(bool, answer);
        MessageBoxPrompts prompts;
        const QString text = u"Пакет «Demo.zrk» уже есть. Заменить его?"_s;
        const QString details = u"/home/u/Zentri DevizaV/Demo/Demo.zrk"_s;
        bool given = !answer;
        const SeenBox seen = AnswerBox([&] { given = prompts.AskReplacePackage(text, details); },
                                       static_cast<QMessageBox::StandardButton>(button), key);
        QCOMPARE(seen.title, u"Zentri DevizaV"_s);
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.details, details);
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(seen.texts, (QStringList{u"Да"_s, u"Нет"_s}));
        QCOMPARE(seen.defaultText, u"Нет"_s);
        QCOMPARE(seen.glyphs, 0);
        QVERIFY(!seen.ignoredAnswer);
        QCOMPARE(given, answer);
    }

    // Сохранить / Не сохранять / Отмена before unsaved changes would be lost; Сохранить is the
    // default, and only Отмена's ways keep everything.
    void saveChanges_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<SaveChangesAnswer>("answer");
        QTest::newRow("save") << int(QMessageBox::Save) << 0 << SaveChangesAnswer::Save;
        QTest::newRow("don't save") << int(QMessageBox::Discard) << 0 << SaveChangesAnswer::Discard;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << 0 << SaveChangesAnswer::Cancel;
        QTest::newRow("enter") << 0 << int(Qt::Key_Return) << SaveChangesAnswer::Save;
        QTest::newRow("escape") << 0 << int(Qt::Key_Escape) << SaveChangesAnswer::Cancel;
        QTest::newRow("close button") << 0 << kCloseBox << SaveChangesAnswer::Cancel;
    }

    void saveChanges()
    {
        QFETCH(int, button);
        QFETCH(int, key);
        QFETCH(SaveChangesAnswer, answer);
        MessageBoxPrompts prompts;
        const QString text = u"Сохранить изменения плагина «Demo»?"_s;
        const QString details = u"Если не сохранить их, изменения пропадут."_s;
        SaveChangesAnswer given =
            answer == SaveChangesAnswer::Save ? SaveChangesAnswer::Cancel : SaveChangesAnswer::Save;
        const SeenBox seen = AnswerBox([&] { given = prompts.AskSaveChanges(text, details); },
                                       static_cast<QMessageBox::StandardButton>(button), key);
        QCOMPARE(seen.title, u"Zentri DevizaV"_s);
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.details, details);
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        QCOMPARE(seen.texts, (QStringList{u"Сохранить"_s, u"Отмена"_s, u"Не сохранять"_s}));
        QCOMPARE(seen.defaultText, u"Сохранить"_s);
        QCOMPARE(seen.glyphs, 0);
        QVERIFY(!seen.ignoredAnswer);
        QCOMPARE(given, answer);
    }
};

ZENTRI_TEST(MessageBoxPromptsTest)
#include "MessageBoxPromptsTest.moc"
