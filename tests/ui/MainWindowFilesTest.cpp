// The window around its file actions: the guard that shows errors, the open dialog (cancelled
// opens nothing), the header fields handed to and taken back from the flows, also when a flow
// fails, the editor clearing, and the command line at start-up.
#include "EditorDriver.h"
#include "WindowFixture.h"
#include "base/Error.h"
#include "package/PluginDescriptor.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

const QString kNotFound = u"Файл настроек не найден!"_s;

QStringList HeaderFields(const MainWindow& form)
{
    return {form.pluginTitleEdit->text(), form.pluginDescriptionEdit->toPlainText(), form.pluginUidEdit->text(),
            form.packageNameEdit->text()};
}

// What the user left in the header fields (any script, so set rather than typed).
void FillHeader(MainWindow& form, const QStringList& fields)
{
    form.pluginTitleEdit->setText(fields[0]);
    form.pluginDescriptionEdit->setPlainText(fields[1]);
    form.pluginUidEdit->setText(fields[2]);
    form.packageNameEdit->setText(fields[3]);
}

TweakEntry Entry(const QString& name, const QString& key)
{
    return {name, u"about "_s + name, u"0x10203040"_s, key, u"255"_s, u"1"_s, u"0"_s, u"100"_s, u"0"_s, {}};
}

void PutFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Prompts that also note whether any window was on screen when a message or error came.
class ScreenWatchingPrompts : public RecordingPrompts
{
public:
    void ShowMessage(const QString& text, const QString& detail = QString()) override
    {
        RecordingPrompts::ShowMessage(text, detail);
        windowShown.append(AnyWindowShown());
        boxes.append(u"message"_s);
    }
    void ShowError(const QString& message, const QString& detail = QString()) override
    {
        RecordingPrompts::ShowError(message, detail);
        windowShown.append(AnyWindowShown());
        boxes.append(u"error"_s);
    }
    static bool AnyWindowShown()
    {
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                return true;
        return false;
    }
    QList<bool> windowShown;
    QStringList boxes; // "message" or "error", in the order they came
};

} // namespace

class MainWindowFilesTest : public QObject
{
    Q_OBJECT

private slots:
    // Whatever a handler throws ends up as one error box; the window goes on taking input.
    void guardShowsErrors_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::newRow("error") << 0 << u"''x'' is not a valid integer value"_s;
        QTest::newRow("standard exception") << 1 << u"bad things"_s;
    }

    void guardShowsErrors()
    {
        QFETCH(int, kind);
        QFETCH(QString, shown);
        WindowFixture window;
        bool after = false;
        window.form->RunGuarded([&] {
            if (kind == 0)
                throw Error(shown);
            throw std::runtime_error("bad things");
            after = true;
        });
        QVERIFY(!after);
        QCOMPARE(window.prompts.errors, QStringList{shown});

        QTest::keyClicks(window.form->entryNameEdit, u"!"_s);
        QCOMPARE(window.form->entryNameEdit->text(), u"Твик =)!"_s);
        QCOMPARE(window.prompts.errors.size(), 1);
    }

    // The dialog starts in the plugins folder with the package filter; cancelling it leaves the
    // open plugin untouched. After a package was chosen, the dialog starts at that package.
    void openDialogCancelled()
    {
        WindowFixture window;
        MainWindow& form = *window.form;
        form.tweaks.Append(Entry(u"kept"_s, u"1"_s));
        FillHeader(form, {u"Mine"_s, u"my words"_s, u"00abc"_s, u"mine"_s});

        window.dialog.answers = {std::nullopt};
        ClickOpenPackage(form);
        QCOMPARE(window.dialog.starts, QStringList{window.pluginsFolder});
        QCOMPARE(window.dialog.filters, QStringList{u"Zentri plugins (*.zrk)"_s});
        QCOMPARE(HeaderFields(form), (QStringList{u"Mine"_s, u"my words"_s, u"00abc"_s, u"mine"_s}));
        QCOMPARE(form.tweaks.Count(), 1);
        QCOMPARE(form.tweakList->count(), 1);
        QCOMPARE(form.entryNameEdit->text(), u"Твик =)"_s);
        QVERIFY(window.prompts.messages.isEmpty());
        QVERIFY(window.prompts.errors.isEmpty());

        // A file that is no package: the open flow runs and finds nothing to read.
        const QString notAPackage = window.dir.filePath(u"notes.txt"_s);
        window.dialog.answers = {notAPackage, std::nullopt};
        window.prompts.saveChangesAnswers = {SaveChangesAnswer::Discard};
        ClickOpenPackage(form);
        QCOMPARE(window.prompts.messages, QStringList{kNotFound});
        ClickOpenPackage(form);
        QCOMPARE(window.dialog.starts.last(), notAPackage);
        QCOMPARE(window.prompts.messages.size(), 1);
        QCOMPARE(form.tweaks.Count(), 1);
    }

    // A plugin folder that cannot be made (a file stands in its place): one error box naming the
    // file, no "Готово!", and the window goes on working with its entries intact.
    void saveIntoBlockedFolder()
    {
        WindowFixture w;
        FillHeader(*w.form, {u"Тема"_s, u"Про всё"_s, u"0abcd"_s, u"blocked"_s});
        PutFile(w.pluginsFolder + u"blocked"_s, "not a folder");
        w.form->tweaks.Append(Entry(u"first"_s, u"1"_s));
        ClickSavePackage(*w.form);
        QCOMPARE(w.prompts.messages, QStringList());
        QCOMPARE(w.prompts.errors.size(), 1);
        QVERIFY2(
            w.prompts.errors[0].startsWith(u"Cannot create file \""_s + w.pluginsFolder + u"blocked/blocked.plg\". "_s),
            qPrintable(w.prompts.errors[0]));
        QCOMPARE(w.form->tweaks.Count(), 1);
        QTest::keyClicks(w.form->entryNameEdit, u"!"_s);
        QCOMPARE(w.form->entryNameEdit->text(), u"Твик =)!"_s);
    }

    // A save the flow refuses shows its reason in one error box and no "Готово!", writes nothing,
    // and leaves the plugin unsaved: closing the window still asks. A written one asks nothing.
    void refusedSaveKeepsThePluginUnsaved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error"); // empty: the package is written
        QTest::newRow("written") << u"fine"_s << QString();
        QTest::newRow("a path for a name") << u"a/b"_s << u"Недопустимое имя файла: «a/b»."_s;
        QTest::newRow("no name") << QString() << u"Недопустимое имя файла: «»."_s;
    }
    void refusedSaveKeepsThePluginUnsaved()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        WindowFixture w;
        FillHeader(*w.form, {u"Тема"_s, u"Про всё"_s, u"0abcd"_s, name});
        w.form->tweaks.Append(Entry(u"first"_s, u"1"_s));
        ClickSavePackage(*w.form);
        QCOMPARE(w.prompts.errors, error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(w.prompts.messages, error.isEmpty() ? QStringList{u"Готово!"_s} : QStringList());
        QCOMPARE(QDir(w.pluginsFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 error.isEmpty() ? QStringList{name} : QStringList());
        w.form->close(); // the question is not scripted: it answers Отмена, and the window stays
        QCOMPARE(w.prompts.saveChangesQuestions.size(), error.isEmpty() ? 0 : 1);
    }

    // An empty tweak list saves nothing and asks nothing, not even whether to replace a package of
    // that name which this window did not write.
    void emptyListSavesNothing()
    {
        WindowFixture w;
        FillHeader(*w.form, {u"Тема"_s, u"Про всё"_s, u"0abcd"_s, u"round"_s});
        QVERIFY(QDir().mkpath(w.pluginsFolder + u"round"_s));
        const QString package = w.pluginsFolder + u"round/round.zrk"_s;
        PutFile(package, "theirs");
        ClickSavePackage(*w.form);
        QCOMPARE(w.prompts.replaceQuestions, QStringList());
        QCOMPARE(w.prompts.messages, QStringList());
        QCOMPARE(w.prompts.errors, QStringList());
        QCOMPARE(QDir(w.pluginsFolder + u"round"_s).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"round.zrk"_s});
        QFile file(package);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("theirs"));
    }

    // Saved from the header fields and the tweak list, opened back into fresh ones: in place of
    // the open plugin (the editor cleared), or after its entries.
    void saveThenOpen()
    {
        WindowFixture saving;
        MainWindow& source = *saving.form;
        const QStringList header{u"Тема"_s, u"Про всё"_s, u"0abcd"_s, u"round"_s};
        FillHeader(source, header);
        ClickSavePackage(source); // an empty list saves nothing
        QVERIFY(saving.prompts.messages.isEmpty());
        source.tweaks.Append(Entry(u"first"_s, u"1"_s));
        source.tweaks.Append(Entry(u"second"_s, u"2"_s));
        ClickSavePackage(source);
        QCOMPARE(saving.prompts.errors, QStringList());
        QCOMPARE(saving.prompts.messages, QStringList{u"Готово!"_s});
        const QString package = saving.pluginsFolder + u"round/round.zrk"_s;
        QVERIFY(QFile::exists(package));

        WindowFixture opening;
        MainWindow& target = *opening.form;
        target.tweaks.Append(Entry(u"old"_s, u"9"_s));
        target.useChoicesCheck->setChecked(true);
        target.choiceLabels->addItem(u"a"_s);
        target.choiceValues->addItem(u"1"_s);
        opening.dialog.answers = {package};
        opening.prompts.saveChangesAnswers = {SaveChangesAnswer::Discard};
        ClickOpenPackage(target);
        QCOMPARE(opening.prompts.errors, QStringList());
        QCOMPARE(HeaderFields(target), header);
        QCOMPARE(target.tweaks.Count(), 2);
        QCOMPARE(target.tweakList->count(), 2);
        QCOMPARE(target.tweakList->item(0)->text(), EntryLine(target.tweaks.At(0)));
        QCOMPARE(target.tweaks.At(1).iName, u"second"_s);
        QCOMPARE(target.entryNameEdit->text(), QString());
        QCOMPARE(target.valueTypePicker->currentIndex(), 1);
        QVERIFY(!target.useChoicesCheck->isChecked());
        QCOMPARE(target.choiceLabels->count(), 0);

        target.appendCheck->setChecked(true);
        FillHeader(target, {u"x"_s, u"y"_s, u"1"_s, u"z"_s});
        target.entryNameEdit->setText(u"kept"_s);
        opening.dialog.answers = {package};
        // The appended package's header replaces the edited one: the window asks first.
        opening.prompts.saveChangesAnswers = {SaveChangesAnswer::Discard};
        ClickOpenPackage(target);
        QCOMPARE(opening.prompts.saveChangesQuestions.size(), 2);
        QCOMPARE(HeaderFields(target), header);
        QCOMPARE(target.tweaks.Count(), 4);
        QCOMPARE(target.tweakList->count(), 4);
        QCOMPARE(target.entryNameEdit->text(), u"kept"_s);
    }

    // A package whose descriptor names a repository file that fails its check: the header
    // fields show what the descriptor set before the failure, and the error is shown once.
    void failedOpenKeepsHeaderSetSoFar()
    {
        const QString zip = QStandardPaths::findExecutable(u"zip"_s);
        if (zip.isEmpty())
            QSKIP("needs the zip tool to build the package");
        WindowFixture window;
        MainWindow& form = *window.form;
        form.tweaks.Append(Entry(u"kept"_s, u"1"_s));
        const QString folder = window.dir.filePath(u"parts"_s);
        QVERIFY(QDir().mkpath(folder));
        WriteDescriptor(folder + u"/broken.plg"_s, u"Broken title"_s, u"Broken text"_s, u"facqqqqq"_s);
        PutFile(folder + u"/facqqqqq.cre"_s, QByteArray(64, '\0'));
        const QString package = window.dir.filePath(u"broken.zrk"_s);
        QCOMPARE(QProcess::execute(zip, {u"-0jq"_s, package, folder + u"/broken.plg"_s, folder + u"/facqqqqq.cre"_s}),
                 0);

        window.dialog.answers = {package};
        window.prompts.saveChangesAnswers = {SaveChangesAnswer::Discard};
        ClickOpenPackage(form);
        QCOMPARE(window.prompts.errors.size(), 1);
        QCOMPARE(HeaderFields(form), (QStringList{u"Broken title"_s, u"Broken text"_s, u"qqqqq"_s, u"broken"_s}));
        QCOMPARE(form.tweaks.Count(), 1);
    }

    // The editor clearing empties the entry, not the plugin: header, list and the kind's own
    // fields stay.
    void clearEditor()
    {
        WindowFixture window;
        MainWindow& form = *window.form;
        form.tweaks.Append(Entry(u"kept"_s, u"1"_s));
        form.valueTypePicker->setCurrentIndex(0);
        form.kindPicker->setCurrentIndex(3);
        form.useChoicesCheck->setChecked(true);
        form.choiceLabels->addItems({u"a"_s, u"b"_s});
        form.choiceValues->addItems({u"1"_s, u"2"_s});
        form.choiceLabelEdit->setText(u"c"_s);
        form.separatorEdit->setText(u","_s);
        form.pathTargetPicker->setCurrentIndex(1);
        form.choiceCountLabel->setText(u"2"_s);
        form.incrementKeyCheck->setChecked(true);
        const QStringList header = HeaderFields(form);

        form.ClearEditor();
        for (const QLineEdit* field : {form.entryNameEdit, form.repositoryUidEdit, form.keyEdit, form.minimumEdit,
                                       form.maximumEdit, form.choiceLabelEdit, form.choiceValueEdit})
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
        QVERIFY(form.entryDescriptionEdit->toPlainText().isEmpty());
        QCOMPARE(form.valueTypePicker->currentIndex(), 1);
        QCOMPARE(form.kindPicker->currentIndex(), 0);
        QCOMPARE(form.choiceLabels->count(), 0);
        QCOMPARE(form.choiceValues->count(), 0);
        QVERIFY(!form.useChoicesCheck->isChecked());

        QCOMPARE(form.separatorEdit->text(), u","_s);
        QCOMPARE(form.pathTargetPicker->currentIndex(), 1);
        QCOMPARE(form.choiceCountLabel->text(), u"2"_s);
        QVERIFY(form.incrementKeyCheck->isChecked());
        QCOMPARE(HeaderFields(form), header);
        QCOMPARE(form.tweakList->count(), 1);
        QVERIFY(window.prompts.errors.isEmpty());
    }

    // The first argument is a package to open, before the window is shown and without the
    // dialog; of several, the rest are named in a note. A failure says which file and why, and
    // the window still opens. "<dir>" is the test's folder, which holds the package good.zrk.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("details");
        QTest::addColumn<QString>("errorDetails"); // empty: no error
        QTest::addColumn<int>("entries");

        const QString severalNote = u"Открыт только первый пакет."_s;
        const QString noneNote = u"Ни один пакет не открыт."_s;
        QTest::newRow("none") << QStringList() << QStringList() << QStringList() << QString() << 0;
        QTest::newRow("one") << QStringList{u"<dir>/good.zrk"_s} << QStringList() << QStringList() << QString() << 1;
        QTest::newRow("one, missing") << QStringList{u"<dir>/gone.zrk"_s} << QStringList{kNotFound}
                                      << QStringList{u"«<dir>/gone.zrk»: такого файла нет."_s} << QString() << 0;
        QTest::newRow("one, not a package name")
            << QStringList{u"<dir>/plugin.txt"_s} << QStringList{kNotFound}
            << QStringList{u"«<dir>/plugin.txt»: имя пакета не оканчивается на «.zrk»."_s} << QString() << 0;
        QTest::newRow("one, a folder") << QStringList{u"<dir>/folder.zrk"_s} << QStringList{kNotFound}
                                       << QStringList{u"«<dir>/folder.zrk»: это не файл."_s} << QString() << 0;
        QTest::newRow("one, damaged package") << QStringList{u"<dir>/damaged.zrk"_s} << QStringList() << QStringList()
                                              << u"«<dir>/damaged.zrk»: это не архив ZIP, или архив повреждён."_s << 0;
        QTest::newRow("two") << QStringList{u"<dir>/good.zrk"_s, u"<dir>/other.zrk"_s} << QStringList{severalNote}
                             << QStringList{u"Редактор открывает один пакет за раз, а ему назвали 2. Открыт "
                                            u"«<dir>/good.zrk»; не открыты: «<dir>/other.zrk»."_s}
                             << QString() << 1;
        QTest::newRow("two, the first missing")
            << QStringList{u"<dir>/nope.zrk"_s, u"<dir>/good.zrk"_s} << QStringList{kNotFound, noneNote}
            << QStringList{u"«<dir>/nope.zrk»: такого файла нет."_s,
                           u"Редактор открывает один пакет за раз, а ему назвали 2. Первый, «<dir>/nope.zrk», не "
                           u"открыт; остальные не открывались: «<dir>/good.zrk»."_s}
            << QString() << 0;
        QTest::newRow("two, the first holds no repository file")
            << QStringList{u"<dir>/empty.zrk"_s, u"<dir>/good.zrk"_s} << QStringList{kNotFound, noneNote}
            << QStringList{u"«<dir>/empty.zrk»: в пакете нет описания плагина (файла «.plg»)."_s,
                           u"Редактор открывает один пакет за раз, а ему назвали 2. Первый, «<dir>/empty.zrk», не "
                           u"открыт; остальные не открывались: «<dir>/good.zrk»."_s}
            << QString() << 0;
        QTest::newRow("three, the first damaged")
            << QStringList{u"<dir>/damaged.zrk"_s, u"My"_s, u"<dir>/good.zrk"_s} << QStringList{noneNote}
            << QStringList{u"Редактор открывает один пакет за раз, а ему назвали 3. Первый, «<dir>/damaged.zrk», не "
                           u"открыт; остальные не открывались: «My», «<dir>/good.zrk»."_s}
            << u"«<dir>/damaged.zrk»: это не архив ZIP, или архив повреждён."_s << 0;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, details);
        QFETCH(QString, errorDetails);
        QFETCH(int, entries);
        QTemporaryDir dir;
        const QString folder = dir.path() + u"/"_s;
        const auto expand = [&](QStringList texts) { return texts.replaceInStrings(u"<dir>/"_s, folder); };
        PutFile(folder + u"damaged.zrk"_s, "PK\x03\x04 this is no archive");
        PutFile(folder + u"plugin.txt"_s, "text");
        PutFile(folder + u"empty.zrk"_s,
                QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0')); // an archive with no files
        QVERIFY(QDir().mkpath(folder + u"folder.zrk"_s));
        {
            WindowFixture saving;
            FillHeader(*saving.form, {u"Good"_s, u"Good one"_s, u"12345"_s, u"good"_s});
            saving.form->tweaks.Append(Entry(u"One"_s, u"1"_s));
            ClickSavePackage(*saving.form);
            QVERIFY(QFile::copy(saving.pluginsFolder + u"good/good.zrk"_s, folder + u"good.zrk"_s));
        }
        arguments = expand(arguments);
        ScreenWatchingPrompts prompts;
        ScriptedOpenDialog dialog;

        MainWindow form(ProgramFolders{folder, folder + u"temp/"_s}, arguments, prompts, dialog);
        QCOMPARE(prompts.messages, messages);
        QCOMPARE(prompts.details, expand(details));
        QCOMPARE(prompts.errorDetails, expand(errorDetails.isEmpty() ? QStringList() : QStringList{errorDetails}));
        // The first package's error comes before the note about the others.
        QCOMPARE(prompts.boxes, (errorDetails.isEmpty() ? QStringList() : QStringList{u"error"_s}) +
                                    QStringList(messages.size(), u"message"_s));
        QCOMPARE(form.tweakList->count(), entries);
        QVERIFY(!prompts.windowShown.contains(true));
        QVERIFY(dialog.starts.isEmpty());
        QCOMPARE(form.OuterWidth(), MainWindow::kNarrowWidth);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // The dialog later starts at the first package named on the command line, or in the plugins folder.
        dialog.answers = {std::nullopt};
        ClickOpenPackage(form);
        QCOMPARE(dialog.starts, QStringList{arguments.isEmpty() ? folder : arguments.first()});
    }
};

ZENTRI_TEST(MainWindowFilesTest)
#include "MainWindowFilesTest.moc"
