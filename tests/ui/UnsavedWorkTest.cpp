// The window guards the work it holds: which edits count as unsaved, the save-changes question
// before closing or opening in place of the plugin, and the question before a save replaces a
// package the window neither opened nor saved. Each answer is checked on the package's bytes and
// on the entries the window holds.
#include "EditorDriver.h"
#include "WindowFixture.h"
#include "base/SilentPrompts.h"
#include "package/PackageOpen.h"
#include "package/PackageSave.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

Q_DECLARE_METATYPE(zentri::SaveChangesAnswer)

namespace {

TweakEntry Entry(const QString& name, const QString& key)
{
    return {name, u"about "_s + name, u"0x10203040"_s, key, u"255"_s, u"1"_s, u"0"_s, u"100"_s, u"0"_s, {}};
}

QList<TweakEntry> Entries(const QStringList& names)
{
    QList<TweakEntry> entries;
    for (const QString& name : names)
        entries.append(Entry(name, QString::number(entries.size() + 1)));
    return entries;
}

// Saves a package as another window would, and gives its path.
QString PutPackage(const QString& pluginsFolder, const PluginHeader& header, const QStringList& names)
{
    TweakList list;
    for (const TweakEntry& entry : Entries(names))
        list.Append(entry);
    SilentPrompts prompts;
    const SaveOutcome outcome = SavePackage(pluginsFolder, header, list, prompts);
    return outcome.kind == SaveOutcome::Kind::Written ? SavedPackagePath(pluginsFolder, header.packageName) : QString();
}

const PluginHeader kBase{u"Base"_s, u"Base plugin"_s, u"0abcd"_s, u"base"_s};
const PluginHeader kOther{u"Other"_s, u"Other plugin"_s, u"12345"_s, u"other"_s};

struct Stored
{
    PluginHeader header;
    QStringList names;
};

// What a package holds, read as an open in a fresh window reads it.
Stored ReadPackage(const QString& path)
{
    Stored stored;
    TweakList list;
    SilentPrompts prompts;
    QTemporaryDir work;
    if (OpenPackage(
            path, work.path() + u'/', stored.header, list, false, [] {}, prompts)
            .kind != OpenOutcome::Kind::Opened)
        return {};
    for (const TweakEntry& entry : list)
        stored.names.append(entry.iName);
    return stored;
}

PluginHeader Header(const MainWindow& form)
{
    return {form.pluginTitleEdit->text(), form.pluginDescriptionEdit->toPlainText(), form.pluginUidEdit->text(),
            form.packageNameEdit->text()};
}

QStringList Names(const MainWindow& form)
{
    QStringList names;
    for (const TweakEntry& entry : form.tweaks)
        names.append(entry.iName);
    return names;
}

// A shown window that has opened the base package (one, two, three) in place of its plugin.
struct OpenedWindow : WindowFixture
{
    OpenedWindow()
    {
        base = PutPackage(pluginsFolder, kBase, {u"one"_s, u"two"_s, u"three"_s});
        other = PutPackage(pluginsFolder, kOther, {u"x"_s, u"y"_s});
        Shown(*form);
        OpenHere(base);
    }
    void OpenHere(const QString& package)
    {
        dialog.answers = {package};
        ClickOpenPackage(*form);
    }
    QString base;
    QString other;
};

// The edits the user makes after the open, each through the window's own controls.
void Change(OpenedWindow& w, const QString& change)
{
    MainWindow& form = *w.form;
    if (change == u"add"_s) {
        ClickLine(form.tweakList, 0);
        Type(form.entryNameEdit, u"four"_s);
        AddEntry(form);
    } else if (change == u"save over a line"_s || change == u"save over a line, unedited"_s) {
        ClickLine(form.tweakList, 1);
        if (change == u"save over a line"_s)
            Type(form.entryNameEdit, u"two*"_s);
        SaveEntry(form);
    } else if (change == u"delete"_s) {
        ClickLine(form.tweakList, 1);
        DeleteEntry(form);
    } else if (change == u"move up"_s) {
        ClickLine(form.tweakList, 1);
        MoveEntryUp(form);
    } else if (change == u"move down"_s || change == u"move down and back"_s) {
        ClickLine(form.tweakList, 1);
        MoveEntryDown(form);
        if (change == u"move down and back"_s)
            MoveEntryUp(form);
    } else if (change == u"open appending"_s) {
        Click(form.appendCheck);
        w.OpenHere(w.other);
    } else if (change == u"plugin title"_s || change == u"plugin title typed back"_s) {
        Type(form.pluginTitleEdit, u"Renamed"_s);
        if (change == u"plugin title typed back"_s)
            Type(form.pluginTitleEdit, kBase.title);
    } else if (change == u"plugin description"_s) {
        Type(form.pluginDescriptionEdit, u"New words"_s);
    } else if (change == u"plugin UID"_s) {
        QTest::keyClick(form.pluginUidEdit, Qt::Key_End);
        QTest::keyClick(form.pluginUidEdit, Qt::Key_Backspace);
        QTest::keyClicks(form.pluginUidEdit, u"f"_s);
    } else if (change == u"package name"_s) {
        Type(form.packageNameEdit, u"renamed"_s);
    } else if (change != u"nothing"_s) {
        qFatal("unknown change %s", qPrintable(change));
    }
}

} // namespace

class UnsavedWorkTest : public QObject
{
    Q_OBJECT

private slots:
    // Each edit of the tweak list or the header counts as unsaved until the next save, which
    // writes what the window holds; an edit undone by hand counts as none.
    void changeKinds_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QStringList>("names"); // the tweak list after it
        // Whether the save asks before replacing: an open that appends takes the header of the
        // package it appends, which this window did not open in place of its plugin.
        QTest::addColumn<bool>("asksReplace");
        const QStringList base{u"one"_s, u"two"_s, u"three"_s};
        QTest::newRow("nothing") << u"nothing"_s << false << base << false;
        QTest::newRow("add") << u"add"_s << true << QStringList{u"one"_s, u"two"_s, u"three"_s, u"four"_s} << false;
        QTest::newRow("save over a line")
            << u"save over a line"_s << true << QStringList{u"one"_s, u"two*"_s, u"three"_s} << false;
        QTest::newRow("save over a line, unedited") << u"save over a line, unedited"_s << false << base << false;
        QTest::newRow("delete") << u"delete"_s << true << QStringList{u"one"_s, u"three"_s} << false;
        QTest::newRow("move up") << u"move up"_s << true << QStringList{u"two"_s, u"one"_s, u"three"_s} << false;
        QTest::newRow("move down") << u"move down"_s << true << QStringList{u"one"_s, u"three"_s, u"two"_s} << false;
        QTest::newRow("move down and back") << u"move down and back"_s << false << base << false;
        QTest::newRow("open appending") << u"open appending"_s << true
                                        << QStringList{u"one"_s, u"two"_s, u"three"_s, u"x"_s, u"y"_s} << true;
        QTest::newRow("plugin title") << u"plugin title"_s << true << base << false;
        QTest::newRow("plugin title typed back") << u"plugin title typed back"_s << false << base << false;
        QTest::newRow("plugin description") << u"plugin description"_s << true << base << false;
        QTest::newRow("plugin UID") << u"plugin UID"_s << true << base << false;
        QTest::newRow("package name") << u"package name"_s << true << base << false;
    }

    void changeKinds()
    {
        QFETCH(QString, change);
        QFETCH(bool, modified);
        QFETCH(QStringList, names);
        QFETCH(bool, asksReplace);
        OpenedWindow w;
        MainWindow& form = *w.form;
        QVERIFY(!form.IsModified());
        Change(w, change);
        QCOMPARE(Names(form), names);
        QCOMPARE(form.IsModified(), modified);

        w.prompts.replaceAnswers = {asksReplace};
        ClickSavePackage(form);
        QCOMPARE(w.prompts.messages, QStringList{u"Готово!"_s});
        QCOMPARE(w.prompts.replaceQuestions.size(), asksReplace ? 1 : 0);
        QVERIFY(!form.IsModified());
        const Stored stored = ReadPackage(SavedPackagePath(w.pluginsFolder, form.packageNameEdit->text()));
        QCOMPARE(stored.names, names);
        QCOMPARE(stored.header, Header(form));
        QCOMPARE(w.prompts.saveChangesQuestions, QStringList());
        QVERIFY(w.prompts.errors.isEmpty());

        // An open in place of the plugin leaves nothing changed, whatever was before it.
        Change(w, u"delete"_s);
        QVERIFY(form.IsModified());
        w.prompts.saveChangesAnswers = {SaveChangesAnswer::Discard};
        form.appendCheck->setChecked(false);
        w.OpenHere(w.other);
        QCOMPARE(Names(form), ReadPackage(w.other).names);
        QVERIFY(!form.IsModified());
    }

    // Start-up holds the new plugin's default texts and no entries: nothing to save. With no
    // entries there is no package to save either, so a changed header alone asks nothing.
    void nothingToAsk_data()
    {
        QTest::addColumn<QString>("gesture"); // close, or open in place of the plugin
        QTest::addColumn<bool>("headerEdited");
        QTest::addColumn<bool>("modified");
        QTest::newRow("close after start-up") << u"close"_s << false << false;
        QTest::newRow("open after start-up") << u"open"_s << false << false;
        QTest::newRow("close, header edited, no entries") << u"close"_s << true << true;
        QTest::newRow("open, header edited, no entries") << u"open"_s << true << true;
    }

    void nothingToAsk()
    {
        QFETCH(QString, gesture);
        QFETCH(bool, headerEdited);
        QFETCH(bool, modified);
        WindowFixture w;
        MainWindow& form = *w.form;
        QVERIFY(Shown(form));
        QVERIFY(!form.IsModified());
        if (headerEdited)
            Type(form.pluginTitleEdit, u"Mine"_s);
        QCOMPARE(form.IsModified(), modified);
        if (gesture == u"close"_s) {
            QVERIFY(form.close());
            QVERIFY(!form.isVisible());
        } else {
            const QString package = PutPackage(w.pluginsFolder, kOther, {u"x"_s});
            w.dialog.answers = {package};
            ClickOpenPackage(form);
            QCOMPARE(Names(form), QStringList{u"x"_s});
            QVERIFY(!form.IsModified());
        }
        QCOMPARE(w.prompts.saveChangesQuestions, QStringList());
    }

    // An open that appends loses nothing, so it asks nothing.
    void appendingOpenAsksNothing()
    {
        OpenedWindow w;
        MainWindow& form = *w.form;
        Change(w, u"delete"_s);
        Change(w, u"open appending"_s);
        QCOMPARE(Names(form), (QStringList{u"one"_s, u"three"_s, u"x"_s, u"y"_s}));
        QCOMPARE(w.prompts.saveChangesQuestions, QStringList());
        QVERIFY(form.IsModified());
    }

    // An open that appends takes the package's header: an edited header is asked about first,
    // and Отмена keeps it and the entries as they are.
    void appendingOpenAsksForAnEditedHeader()
    {
        OpenedWindow w;
        MainWindow& form = *w.form;
        Change(w, u"plugin title"_s);
        w.prompts.saveChangesAnswers = {SaveChangesAnswer::Cancel};
        Change(w, u"open appending"_s);
        QCOMPARE(w.prompts.saveChangesQuestions.size(), 1);
        QCOMPARE(form.pluginTitleEdit->text(), u"Renamed"_s);
        QCOMPARE(Names(form), (QStringList{u"one"_s, u"two"_s, u"three"_s}));
    }

    // An open that reads no entries (no such package, a damaged one) replaces nothing, so the
    // changes it was asked about stay unsaved, and the next close asks again.
    void openReadingNothingKeepsChanges_data()
    {
        QTest::addColumn<QString>("package"); // a name in the plugins folder
        QTest::addColumn<int>("errors");
        QTest::newRow("no such package") << u"gone.zrk"_s << 0;
        QTest::newRow("damaged package") << u"damaged.zrk"_s << 1;
    }

    void openReadingNothingKeepsChanges()
    {
        QFETCH(QString, package);
        QFETCH(int, errors);
        OpenedWindow w;
        MainWindow& form = *w.form;
        QFile damaged(w.pluginsFolder + u"damaged.zrk"_s);
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("PK\x03\x04 this is no archive");
        damaged.close();
        Change(w, u"delete"_s);
        w.prompts.saveChangesAnswers = {SaveChangesAnswer::Discard, SaveChangesAnswer::Cancel};
        w.OpenHere(w.pluginsFolder + package);
        QCOMPARE(w.prompts.errors.size(), errors);
        QCOMPARE(Names(form), (QStringList{u"one"_s, u"three"_s}));
        QVERIFY(form.IsModified());
        QVERIFY(!form.close());
        QCOMPARE(w.prompts.saveChangesQuestions.size(), 2);
    }

    // Closing, or opening another package in place of the plugin, with unsaved changes: each
    // answer does what it says. setup: "opened" (the base package opened here, a line deleted),
    // "new" (a new plugin named "base", over the package another window saved), "blocked" (a
    // file stands where the plugin folder goes, so the save fails).
    void setAside_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<SaveChangesAnswer>("answer");
        QTest::addColumn<QList<bool>>("replaceAnswers");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<bool>("written");
        for (const QString& gesture : {u"close"_s, u"open"_s}) {
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", qPrintable(gesture), name) << gesture;
            };
            row("save") << u"opened"_s << SaveChangesAnswer::Save << QList<bool>() << true << true;
            row("don't save") << u"opened"_s << SaveChangesAnswer::Discard << QList<bool>() << true << false;
            row("cancel") << u"opened"_s << SaveChangesAnswer::Cancel << QList<bool>() << false << false;
            row("save over another's, replaced")
                << u"new"_s << SaveChangesAnswer::Save << QList<bool>{true} << true << true;
            row("save over another's, declined")
                << u"new"_s << SaveChangesAnswer::Save << QList<bool>{false} << false << false;
            row("save fails") << u"blocked"_s << SaveChangesAnswer::Save << QList<bool>() << false << false;
        }
    }

    void setAside()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, setup);
        QFETCH(SaveChangesAnswer, answer);
        QFETCH(QList<bool>, replaceAnswers);
        QFETCH(bool, goesOn);
        QFETCH(bool, written);
        OpenedWindow w;
        if (setup == u"opened"_s) {
            Change(w, u"delete"_s);
        } else {
            // A fresh window: the base package (or the blocking file) is another window's.
            w.Create({});
            QVERIFY(Shown(*w.form));
            w.form->tweaks.Append(Entry(u"mine"_s, u"1"_s));
            Type(w.form->packageNameEdit, setup == u"new"_s ? u"base"_s : u"blocked"_s);
            if (setup == u"blocked"_s) {
                QFile blocker(w.pluginsFolder + u"blocked"_s);
                QVERIFY(blocker.open(QIODevice::WriteOnly));
            }
        }
        MainWindow& window = *w.form;
        QVERIFY(window.IsModified());
        const QStringList held = Names(window);
        const PluginHeader heldHeader = Header(window);
        const QString target = SavedPackagePath(w.pluginsFolder, heldHeader.packageName);
        const QByteArray before = [&] {
            QFile file(target);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        w.prompts.saveChangesAnswers = {answer};
        w.prompts.replaceAnswers = replaceAnswers;

        if (gesture == u"close"_s) {
            QCOMPARE(window.close(), goesOn);
            QCOMPARE(window.isVisible(), !goesOn);
        } else {
            window.appendCheck->setChecked(false);
            w.OpenHere(w.other);
        }

        QCOMPARE(w.prompts.saveChangesQuestions.size(), 1);
        QCOMPARE(w.prompts.saveChangesQuestions[0],
                 u"Сохранить изменения плагина «%1»?\nСписок твиков или заголовок плагина изменены после открытия "
                 u"или сохранения. Если не сохранить их, изменения пропадут."_s.arg(heldHeader.packageName));
        QCOMPARE(w.prompts.replaceQuestions.size(), replaceAnswers.size());
        QCOMPARE(w.prompts.errors.size(), setup == u"blocked"_s ? 1 : 0);
        QCOMPARE(w.prompts.messages, written ? QStringList{u"Готово!"_s} : QStringList());
        if (written) {
            const Stored stored = ReadPackage(target);
            QCOMPARE(stored.names, held);
            QCOMPARE(stored.header, heldHeader);
        } else {
            QFile file(target);
            QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), before);
        }
        if (gesture == u"open"_s && goesOn) {
            QCOMPARE(Names(window), (QStringList{u"x"_s, u"y"_s}));
            QCOMPARE(Header(window), kOther);
            QVERIFY(!window.IsModified());
        } else if (!goesOn) {
            QCOMPARE(Names(window), held);
            QCOMPARE(Header(window), heldHeader);
            QVERIFY(window.IsModified());
        }
    }

    // «Сохранить» of the plugin over a package already there asks first, unless this window
    // opened that package in place of its plugin or saved it; Нет writes and says nothing.
    void replaceQuestion_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("written");
        QTest::newRow("no package there") << u"new name"_s << QList<bool>() << true;
        QTest::newRow("another's, replaced") << u"another's"_s << QList<bool>{true} << true;
        QTest::newRow("another's, declined") << u"another's"_s << QList<bool>{false} << false;
        QTest::newRow("opened here") << u"opened"_s << QList<bool>() << true;
        QTest::newRow("opened here through a link") << u"opened through a link"_s << QList<bool>() << true;
        QTest::newRow("opened here, then another") << u"opened, then another"_s << QList<bool>() << true;
        QTest::newRow("saved here") << u"saved"_s << QList<bool>() << true;
        QTest::newRow("only appended here, declined") << u"appended"_s << QList<bool>{false} << false;
    }

    void replaceQuestion()
    {
        QFETCH(QString, setup);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, written);
        WindowFixture w;
        MainWindow& form = *w.form;
        QVERIFY(Shown(form));
        const QString base = PutPackage(w.pluginsFolder, kBase, {u"one"_s, u"two"_s});
        const QString other = PutPackage(w.pluginsFolder, kOther, {u"x"_s});
        const auto open = [&](const QString& package, bool append) {
            form.appendCheck->setChecked(append);
            w.dialog.answers = {package};
            ClickOpenPackage(form);
        };
        if (setup == u"new name"_s || setup == u"another's"_s) {
            Type(form.packageNameEdit, setup == u"new name"_s ? u"fresh"_s : u"base"_s);
        } else if (setup == u"opened"_s) {
            open(base, false);
        } else if (setup == u"opened through a link"_s) {
            QVERIFY(QFile::link(w.pluginsFolder + u"base"_s, w.pluginsFolder + u"via"_s));
            open(w.pluginsFolder + u"via/../via/base.zrk"_s, false);
        } else if (setup == u"opened, then another"_s) {
            open(base, false);
            open(other, false);
            Type(form.packageNameEdit, u"base"_s);
        } else if (setup == u"saved"_s) {
            Type(form.packageNameEdit, u"mine"_s);
            form.tweaks.Append(Entry(u"first"_s, u"1"_s));
            ClickSavePackage(form);
            QCOMPARE(w.prompts.messages, QStringList{u"Готово!"_s});
            w.prompts.messages.clear();
        } else if (setup == u"appended"_s) {
            open(base, true);
        }
        form.tweaks.Append(Entry(u"added"_s, u"9"_s));
        const QStringList held = Names(form);
        const QString target = SavedPackagePath(w.pluginsFolder, form.packageNameEdit->text());
        const QByteArray before = [&] {
            QFile file(target);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        w.prompts.replaceAnswers = answers;

        ClickSavePackage(form);
        if (answers.isEmpty()) {
            QCOMPARE(w.prompts.replaceQuestions, QStringList());
        } else {
            QCOMPARE(w.prompts.replaceQuestions,
                     QStringList{u"Пакет «base.zrk» уже есть. Заменить его?\n%1\nЭтот пакет не открыт и не сохранён в "
                                 u"этом окне; если его заменить, плагин в нём пропадёт."_s.arg(base)});
        }
        QVERIFY(w.prompts.errors.isEmpty());
        QCOMPARE(w.prompts.messages, written ? QStringList{u"Готово!"_s} : QStringList());
        QCOMPARE(form.IsModified(), !written);
        if (written) {
            QCOMPARE(ReadPackage(target).names, held);
        } else {
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
        }
        QCOMPARE(Names(form), held);
        QCOMPARE(w.prompts.saveChangesQuestions, QStringList());
    }
};

ZENTRI_TEST(UnsavedWorkTest)
#include "UnsavedWorkTest.moc"
