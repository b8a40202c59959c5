// The entry editor composing entries: the presentation kind rule, the entry each kind stores when
// added or saved, the completeness check and the key that counts up.
#include "EditorDriver.h"
#include "WindowFixture.h"
#include "support/TestRegistry.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

// Registers TweakEntry with Qt's meta-type system so the data columns of addAndSave can hold a
// whole entry and QFETCH can read it back.
Q_DECLARE_METATYPE(zentri::TweakEntry)

namespace {

// The message the window shows when add or save refuses an incomplete entry; completeness expects
// it once for each refused action.
const QString kIncomplete = u"Заполните все поля!"_s;

// Flattens every field of an entry into one string joined by " | ", with each choice appended as
// description=value. A failed QCOMPARE then prints both entries field by field, in the fixed order
// name, description, UID, key, type, view type, minimum, maximum, choice count, choices.
QString Describe(const TweakEntry& entry)
{
    QStringList parts{entry.iName,     entry.iDescription, entry.iUid,      entry.iKey,        entry.iType,
                      entry.iViewType, entry.iMinValue,    entry.iMaxValue, entry.iChoiceCount};
    for (const TweakChoice& choice : entry.iChoices)
        parts.append(choice.iDescription + u'=' + choice.iValue);
    return parts.join(u" | "_s);
}

// Which of the three kind-dependent sets is shown in the row of the minimum.
QString ShownSet(const MainWindow& form)
{
    // A set counts only when both its edit and its label are visible. Two sets shown at once would
    // give a joined name such as "minmax+separator", and none would give an empty string, so
    // either case fails the comparison.
    QStringList shown;
    if (form.minimumEdit->isVisibleTo(&form) && form.maximumEdit->isVisibleTo(&form) &&
        form.minimumLabel->isVisibleTo(&form) && form.maximumLabel->isVisibleTo(&form))
        shown.append(u"minmax"_s);
    if (form.separatorEdit->isVisibleTo(&form) && form.separatorEdit->EditLabel()->isVisibleTo(&form))
        shown.append(u"separator"_s);
    if (form.pathTargetPicker->isVisibleTo(&form) && form.pathTargetLabel->isVisibleTo(&form))
        shown.append(u"path"_s);
    return shown.join(u'+');
}

// Builds the expected entry with the same name, description, UID 0x1000 and key 7 that Compose
// types, so a row only varies type, view type, minimum, maximum and choices. The choice count is
// the number of choices as text: three choices give "3". Each choice is split at its first '=';
// section(u'=', 1) keeps everything after that first '=', so a value that itself contains '='
// stays whole.
TweakEntry Entry(const QString& type, const QString& kind, const QString& min, const QString& max,
                 const QStringList& choices = {})
{
    TweakEntry entry{
        u"Имя"_s, u"Описание"_s, u"0x1000"_s, u"7"_s, type, kind, min, max, QString::number(choices.size()), {}};
    for (const QString& choice : choices)
        entry.iChoices.append({choice.section(u'=', 0, 0), choice.section(u'=', 1)});
    return entry;
}

} // namespace

// Each test builds its own WindowFixture, so no row sees the window state another row left.
class EntryEditorTest : public QObject
{
    Q_OBJECT

private slots:
    // Each kind shows its own fields, forces its value type and decides whether choices are used,
    // which sets the window's width.
    void kindRule_data()
    {
        QTest::addColumn<int>("before");      // a kind picked first, or -1
        QTest::addColumn<bool>("checkFirst"); // the user checks "Использовать комбо" first
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("type");
        // Kind 0 shows minimum and maximum, leaves the check in the state the user gave it, keeps
        // it enabled, and does not touch the type, so the type stays at the 0 that kindRule
        // picked.
        QTest::newRow("plain, unchecked") << -1 << false << 0 << u"minmax"_s << false << true << 0;
        QTest::newRow("plain, checked") << -1 << true << 0 << u"minmax"_s << true << true << 0;
        // Kinds 1 and 2 clear and disable the check even after the user checked it, and force type
        // 1; kinds 4 and 5 below do the same with type 2.
        QTest::newRow("uid list") << -1 << true << 1 << u"separator"_s << false << false << 1;
        QTest::newRow("path") << -1 << true << 2 << u"path"_s << false << false << 1;
        // Kind 3 checks the box by itself, without a click, disables it, and forces type 2.
        QTest::newRow("bitmask") << -1 << false << 3 << u"minmax"_s << true << false << 2;
        QTest::newRow("program uid") << -1 << true << 4 << u"minmax"_s << false << false << 2;
        QTest::newRow("slider") << -1 << true << 5 << u"minmax"_s << false << false << 2;
        // Going back to kind 0 enables the check again but keeps the checked state and the type
        // that the earlier kind left. For example, 3 then 0 stays checked with type 2, and 1 then
        // 0 stays unchecked with type 1.
        QTest::newRow("plain after bitmask") << 3 << false << 0 << u"minmax"_s << true << true << 2;
        QTest::newRow("plain after uid list") << 1 << false << 0 << u"minmax"_s << false << true << 1;
    }

    void kindRule()
    {
        QFETCH(int, before);
        QFETCH(bool, checkFirst);
        QFETCH(int, kind);
        QFETCH(QString, shown);
        QFETCH(bool, checked);
        QFETCH(bool, enabled);
        QFETCH(int, type);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        Pick(form.valueTypePicker, 0); // "Вещественное", which only a kind that forces a type changes
        // The click comes before the kind, so each row shows whether its kind overrides a box the
        // user already checked.
        if (checkFirst)
            Click(form.useChoicesCheck);
        if (before >= 0)
            Pick(form.kindPicker, before);

        Pick(form.kindPicker, kind);
        QCOMPARE(form.kindPicker->currentIndex(), kind);
        QCOMPARE(ShownSet(form), shown);
        QCOMPARE(form.useChoicesCheck->isChecked(), checked);
        QCOMPARE(form.useChoicesCheck->isEnabled(), enabled);
        QCOMPARE(form.valueTypePicker->currentIndex(), type);
        // The group follows the checked state, not the enabled state: in the bitmask row the check
        // is disabled, yet the group is enabled because the box is checked.
        QCOMPARE(form.choiceGroup->isEnabled(), checked);
        // The width follows the same checked state, wide only while choices are in use.
        QCOMPARE(form.OuterWidth(), checked ? MainWindow::kWideWidth : MainWindow::kNarrowWidth);
        QVERIFY(window.prompts.errors.isEmpty());
    }

    // The entry each kind stores, added as a new entry and saved over an existing one alike.
    void addAndSave_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type"); // picked after the kind, or -1
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QStringList>("choices"); // label=value, added in the choice group
        QTest::addColumn<bool>("useChoices");
        QTest::addColumn<QString>("min"); // typed last; empty: left as it is
        QTest::addColumn<QString>("max");
        QTest::addColumn<TweakEntry>("expected");
        const QStringList none;
        const QStringList three{u"Выкл=0"_s, u"Вкл=1"_s, u"Авто=0x10"_s};
        // Stored view type is the kind index plus one (kind 0 stores "1", kind 5 stores "6").
        // Stored type is 253 plus the type index, so "plain", which picks no type, stores 255 from
        // the window's starting type.
        QTest::newRow("plain") << 0 << -1 << QString() << false << none << false << u"-5"_s << u"0x20"_s
                               << Entry(u"255"_s, u"1"_s, u"-5"_s, u"0x20"_s);
        // No minimum or maximum is typed here, so the stored 0 and 0x10 are what adding the three
        // choices left in those fields.
        QTest::newRow("plain with choices") << 0 << -1 << QString() << false << three << true << QString() << QString()
                                            << Entry(u"255"_s, u"1"_s, u"0"_s, u"0x10"_s, three);
        // Clearing the check after adding the choices stores no choices and a count of "0", but
        // the minimum and maximum the choices set stay.
        QTest::newRow("plain, choices not used") << 0 << -1 << QString() << false << three << false << QString()
                                                 << QString() << Entry(u"255"_s, u"1"_s, u"0"_s, u"0x10"_s);
        // The separator is stored in the minimum as its character code, so ',' gives 44; with no
        // separator the minimum is 0.
        QTest::newRow("uid list") << 1 << -1 << u","_s << false << none << false << QString() << QString()
                                  << Entry(u"254"_s, u"2"_s, u"44"_s, u"0"_s);
        QTest::newRow("uid list, no separator") << 1 << -1 << QString() << false << none << false << QString()
                                                << QString() << Entry(u"254"_s, u"2"_s, u"0"_s, u"0"_s);
        // The path target's picker index goes into the minimum: a folder stores 1 and a file
        // stores 0.
        QTest::newRow("path to a folder") << 2 << -1 << QString() << true << none << false << QString() << QString()
                                          << Entry(u"254"_s, u"3"_s, u"1"_s, u"0"_s);
        QTest::newRow("path to a file") << 2 << -1 << QString() << false << none << false << QString() << QString()
                                        << Entry(u"254"_s, u"3"_s, u"0"_s, u"0"_s);
        QTest::newRow("bitmask") << 3 << -1 << QString() << false << QStringList{u"a=1"_s, u"b=2"_s, u"c=4"_s} << true
                                 << QString() << QString()
                                 << Entry(u"255"_s, u"4"_s, u"0"_s, u"8"_s, {u"a=1"_s, u"b=2"_s, u"c=4"_s});
        // Kind 4 forces type 2, but picking type 0 afterwards is kept and stored as 253.
        QTest::newRow("program uid, type changed after") << 4 << 0 << QString() << false << none << false << u"1"_s
                                                         << u"2"_s << Entry(u"253"_s, u"5"_s, u"1"_s, u"2"_s);
        QTest::newRow("slider") << 5 << -1 << QString() << false << none << false << u"0"_s << u"100"_s
                                << Entry(u"255"_s, u"6"_s, u"0"_s, u"100"_s);
    }

    void addAndSave()
    {
        QFETCH(TweakEntry, expected);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        // The window's starting fields are stored as entry 0. This gives the later add a list to
        // extend and the save an existing entry to overwrite.
        AddEntry(form); // the window's starting fields make a complete entry
        const TweakEntry first = form.tweaks.At(0);

        // The composed entry is added as index 1 and becomes the selected line.
        Compose(form);
        AddEntry(form);
        QCOMPARE(Describe(form.tweaks.At(1)), Describe(expected));
        QCOMPARE(Lines(form.tweakList), (QStringList{EntryLine(first), EntryLine(expected)}));
        QCOMPARE(form.tweakList->SelectedLine(), 1);
        QCOMPARE(EntryUnsaved(form), u"off"_s);

        ClickLine(form.tweakList, 0);
        QCOMPARE(form.entryNameEdit->text(), first.iName);
        Compose(form);
        SaveEntry(form);
        QCOMPARE(Describe(form.tweaks.At(0)), Describe(expected));
        QCOMPARE(Lines(form.tweakList), (QStringList{EntryLine(expected), EntryLine(expected)}));
        QCOMPARE(form.tweakList->SelectedLine(), 0);
        QCOMPARE(EntryUnsaved(form), u"off"_s);
        // No message means neither action was refused as incomplete.
        QVERIFY(window.prompts.messages.isEmpty());
        QVERIFY(window.prompts.errors.isEmpty());
    }

    // A description pasted with line breaks goes into the entry with CR LF, as the phone's plugins
    // carry them; a stored description with CR LF or a lone LF shows its lines in the field.
    void descriptionLineBreaks()
    {
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        // The field is emptied first so the paste becomes its whole text.
        Type(form.entryDescriptionEdit, QString());
        // The clipboard mixes a lone LF and a CR LF; the field shows both as plain line breaks.
        QGuiApplication::clipboard()->setText(u"d1\nd2\r\nd3"_s);
        QTest::keyClick(form.entryDescriptionEdit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form.entryDescriptionEdit->toPlainText(), u"d1\nd2\nd3"_s);
        AddEntry(form);
        // Every break is stored as CR LF, including the one pasted as a lone LF.
        QCOMPARE(form.tweaks.At(0).iDescription, u"d1\r\nd2\r\nd3"_s);

        // The copy with a lone LF goes straight into the tweak list, not through the editor, so
        // only loading is tested on it.
        TweakEntry stored = form.tweaks.At(0);
        stored.iDescription = u"e1\ne2"_s;
        form.tweaks.Append(stored);
        ClickLine(form.tweakList, 1);
        QCOMPARE(form.entryDescriptionEdit->toPlainText(), u"e1\ne2"_s);
        ClickLine(form.tweakList, 0);
        QCOMPARE(form.entryDescriptionEdit->toPlainText(), u"d1\nd2\nd3"_s);
        // Saving the reloaded description stores CR LF once per break again, not with doubled CRs.
        SaveEntry(form);
        QCOMPARE(form.tweaks.At(0).iDescription, u"d1\r\nd2\r\nd3"_s);
        QVERIFY(window.prompts.errors.isEmpty());
    }

    // An empty field, the hidden minimum and maximum included, or choices switched on without
    // any, refuse both add and save and change nothing.
    void completeness_data()
    {
        QTest::addColumn<QString>("emptied"); // a field's name, or how the entry was left incomplete
        QTest::addColumn<int>("kind");        // picked after emptying the field
        QTest::newRow("name") << u"entryNameEdit"_s << 0;
        QTest::newRow("description") << u"entryDescriptionEdit"_s << 0;
        QTest::newRow("uid") << u"repositoryUidEdit"_s << 0;
        QTest::newRow("key") << u"keyEdit"_s << 0;
        QTest::newRow("minimum") << u"minimumEdit"_s << 0;
        // The maximum is emptied under kind 5, which still shows the minimum and maximum.
        QTest::newRow("maximum") << u"maximumEdit"_s << 5;
        // Kinds 1 and 2 hide the minimum and maximum row, yet the emptied hidden field still
        // blocks add and save.
        QTest::newRow("hidden minimum") << u"minimumEdit"_s << 1;
        QTest::newRow("hidden maximum") << u"maximumEdit"_s << 2;
        // Checking "Использовать комбо" with no choice added also counts as incomplete.
        QTest::newRow("choices without any") << u"useChoicesCheck"_s << 0;
    }

    void completeness()
    {
        QFETCH(QString, emptied);
        QFETCH(int, kind);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        // The complete first entry is the baseline that both refusals must leave untouched.
        AddEntry(form);
        const TweakEntry first = form.tweaks.At(0);

        // The description is a plain text edit, read with toPlainText, so the QLineEdit lookup
        // below would not find it; it gets its own branch.
        if (emptied == u"useChoicesCheck"_s) {
            Click(form.useChoicesCheck);
        } else if (emptied == u"entryDescriptionEdit"_s) {
            Type(form.entryDescriptionEdit, QString());
        } else {
            // The other fields are found by object name; QVERIFY fails the row if the name matches
            // no QLineEdit.
            auto* field = form.findChild<QLineEdit*>(emptied);
            QVERIFY(field);
            Type(field, QString());
        }
        // The kind is picked after emptying, so under kinds 1 and 2 the empty field is already
        // hidden when add and save run.
        Pick(form.kindPicker, kind);
        QCOMPARE(EntryUnsaved(form), u"on"_s);

        AddEntry(form);
        SaveEntry(form);
        QCOMPARE(window.prompts.messages, (QStringList{kIncomplete, kIncomplete}));
        QCOMPARE(form.tweaks.Count(), 1);
        QCOMPARE(Describe(form.tweaks.At(0)), Describe(first));
        QCOMPARE(Lines(form.tweakList), QStringList{EntryLine(first)});
        QCOMPARE(form.tweakList->SelectedLine(), 0);
        QCOMPARE(EntryUnsaved(form), u"on"_s);
    }

    // "Увеличить номер ключа" leaves the next key in decimal; a key that is no number ends the add
    // with the conversion error after the entry went in.
    void nextKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("error");
        QTest::newRow("decimal") << u"1"_s << u"2"_s << QString();
        // "0x10" is read as 16, and the next key is written in decimal as 17.
        QTest::newRow("hexadecimal") << u"0x10"_s << u"17"_s << QString();
        // All bits set reads as -1, so the next key is 0; the row below shows the same 32-bit
        // signed wrap at the top of the range.
        QTest::newRow("all bits set") << u"0xFFFFFFFF"_s << u"0"_s << QString();
        QTest::newRow("largest wraps") << u"2147483647"_s << u"-2147483648"_s << QString();
        // The message shows the key with "0x" as '$', and the key field keeps the unconvertible
        // text.
        QTest::newRow("not a number") << u"0xZZ"_s << u"0xZZ"_s << u"''$ZZ'' is not a valid integer value"_s;
    }

    void nextKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, next);
        QFETCH(QString, error);
        WindowFixture window;
        MainWindow& form = *window.form;
        QVERIFY(Shown(form));
        // Turns on "Увеличить номер ключа" before the add.
        Click(form.incrementKeyCheck);
        Type(form.keyEdit, key);
        AddEntry(form);
        QCOMPARE(form.tweaks.Count(), 1);
        // The stored key is the typed text as it was, for example "0x10"; only the field gets the
        // next key.
        QCOMPARE(form.tweaks.At(0).iKey, key);
        QCOMPARE(form.keyEdit->text(), next);
        QCOMPARE(window.prompts.errors, error.isEmpty() ? QStringList() : QStringList{error});
        // After the error no line is selected and the editor stays unsaved, even though the count
        // above shows the entry was added.
        QCOMPARE(form.tweakList->SelectedLine(), error.isEmpty() ? 0 : -1);
        QCOMPARE(EntryUnsaved(form), error.isEmpty() ? u"off"_s : u"on"_s);
    }

private:
    // Composes the entry of the current addAndSave row in the editor.
    static void Compose(MainWindow& form)
    {
        // QFETCH reads the current row of the running test. Compose is only called from
        // addAndSave, whose data has all these columns.
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(QString, separator);
        QFETCH(bool, folder);
        QFETCH(QStringList, choices);
        QFETCH(bool, useChoices);
        QFETCH(QString, min);
        QFETCH(QString, max);
        Type(form.entryNameEdit, u"Имя"_s);
        Type(form.entryDescriptionEdit, u"Описание"_s);
        Type(form.repositoryUidEdit, u"0x1000"_s);
        Type(form.keyEdit, u"7"_s);
        // The kind comes before the type, so a row's type can override the type the kind forces.
        Pick(form.kindPicker, kind);
        if (type >= 0)
            Pick(form.valueTypePicker, type);
        // Only kind 1 uses the separator and only kind 2 the path target; path picker index 1
        // means a folder.
        if (kind == 1)
            Type(form.separatorEdit, separator);
        if (kind == 2)
            Pick(form.pathTargetPicker, folder ? 1 : 0);
        // The box must be checked for AddChoice to add a choice. Kind 3 has already checked it,
        // and another click would clear it, so the click is skipped then.
        if (!choices.isEmpty() && !form.useChoicesCheck->isChecked())
            Click(form.useChoicesCheck);
        for (const QString& choice : choices)
            AddChoice(form, choice.section(u'=', 0, 0), choice.section(u'=', 1));
        // The check is cleared only after the choices went in. This leaves the minimum and maximum
        // those choices set, as the "choices not used" row expects.
        if (!useChoices && form.useChoicesCheck->isChecked())
            Click(form.useChoicesCheck);
        // The minimum and maximum are typed last, so they replace whatever the kind or the choices
        // put in those fields.
        if (!min.isEmpty())
            Type(form.minimumEdit, min);
        if (!max.isEmpty())
            Type(form.maximumEdit, max);
    }
};

ZENTRI_TEST(EntryEditorTest)
#include "EntryEditorTest.moc"
