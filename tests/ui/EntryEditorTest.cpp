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

Q_DECLARE_METATYPE(zentri::TRepo)

namespace {

const QString kIncomplete = u"Заполните все поля!"_s;

QString Describe(const TRepo& entry)
{
    QStringList parts{entry.iName,     entry.iDescription, entry.iUid,      entry.iKey,       entry.iType,
                      entry.iViewType, entry.iMinValue,    entry.iMaxValue, entry.iNumOfCombo};
    for (const TComboElement& choice : entry.iComboElements)
        parts.append(choice.iDescription + u'=' + choice.iValue);
    return parts.join(u" | "_s);
}

// Which of the three kind-dependent sets is shown in the row of the minimum.
QString ShownSet(const TForm1& form)
{
    QStringList shown;
    if (form.MinValue->isVisibleTo(&form) && form.MaxValue->isVisibleTo(&form) && form.Label7->isVisibleTo(&form) &&
        form.Label8->isVisibleTo(&form))
        shown.append(u"minmax"_s);
    if (form.LabeledEdit1->isVisibleTo(&form) && form.LabeledEdit1->EditLabel()->isVisibleTo(&form))
        shown.append(u"separator"_s);
    if (form.ComboBox1->isVisibleTo(&form) && form.Label15->isVisibleTo(&form))
        shown.append(u"path"_s);
    return shown.join(u'+');
}

TRepo Entry(const QString& type, const QString& kind, const QString& min, const QString& max,
            const QStringList& choices = {})
{
    TRepo entry{u"Имя"_s, u"Описание"_s, u"0x1000"_s, u"7"_s, type, kind, min, max, QString::number(choices.size()),
                {}};
    for (const QString& choice : choices)
        entry.iComboElements.append({choice.section(u'=', 0, 0), choice.section(u'=', 1)});
    return entry;
}

} // namespace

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
        QTest::newRow("plain, unchecked") << -1 << false << 0 << u"minmax"_s << false << true << 0;
        QTest::newRow("plain, checked") << -1 << true << 0 << u"minmax"_s << true << true << 0;
        QTest::newRow("uid list") << -1 << true << 1 << u"separator"_s << false << false << 1;
        QTest::newRow("path") << -1 << true << 2 << u"path"_s << false << false << 1;
        QTest::newRow("bitmask") << -1 << false << 3 << u"minmax"_s << true << false << 2;
        QTest::newRow("program uid") << -1 << true << 4 << u"minmax"_s << false << false << 2;
        QTest::newRow("slider") << -1 << true << 5 << u"minmax"_s << false << false << 2;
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
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        Pick(form.KeyType, 0); // "Вещественное", which only a kind that forces a type changes
        if (checkFirst)
            Click(form.isCombo);
        if (before >= 0)
            Pick(form.KeyView, before);

        Pick(form.KeyView, kind);
        QCOMPARE(form.KeyView->currentIndex(), kind);
        QCOMPARE(ShownSet(form), shown);
        QCOMPARE(form.isCombo->isChecked(), checked);
        QCOMPARE(form.isCombo->isEnabled(), enabled);
        QCOMPARE(form.KeyType->currentIndex(), type);
        QCOMPARE(form.GroupBox1->isEnabled(), checked);
        QCOMPARE(form.OuterWidth(), checked ? TForm1::kWideWidth : TForm1::kNarrowWidth);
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
        QTest::addColumn<TRepo>("expected");
        const QStringList none;
        const QStringList three{u"Выкл=0"_s, u"Вкл=1"_s, u"Авто=0x10"_s};
        QTest::newRow("plain") << 0 << -1 << QString() << false << none << false << u"-5"_s << u"0x20"_s
                               << Entry(u"255"_s, u"1"_s, u"-5"_s, u"0x20"_s);
        QTest::newRow("plain with choices") << 0 << -1 << QString() << false << three << true << QString() << QString()
                                            << Entry(u"255"_s, u"1"_s, u"0"_s, u"0x10"_s, three);
        QTest::newRow("plain, choices not used") << 0 << -1 << QString() << false << three << false << QString()
                                                 << QString() << Entry(u"255"_s, u"1"_s, u"0"_s, u"0x10"_s);
        QTest::newRow("uid list") << 1 << -1 << u","_s << false << none << false << QString() << QString()
                                  << Entry(u"254"_s, u"2"_s, u"44"_s, u"0"_s);
        QTest::newRow("uid list, no separator") << 1 << -1 << QString() << false << none << false << QString()
                                                << QString() << Entry(u"254"_s, u"2"_s, u"0"_s, u"0"_s);
        QTest::newRow("path to a folder") << 2 << -1 << QString() << true << none << false << QString() << QString()
                                          << Entry(u"254"_s, u"3"_s, u"1"_s, u"0"_s);
        QTest::newRow("path to a file") << 2 << -1 << QString() << false << none << false << QString() << QString()
                                        << Entry(u"254"_s, u"3"_s, u"0"_s, u"0"_s);
        QTest::newRow("bitmask") << 3 << -1 << QString() << false << QStringList{u"a=1"_s, u"b=2"_s, u"c=4"_s} << true
                                 << QString() << QString()
                                 << Entry(u"255"_s, u"4"_s, u"0"_s, u"8"_s, {u"a=1"_s, u"b=2"_s, u"c=4"_s});
        QTest::newRow("program uid, type changed after") << 4 << 0 << QString() << false << none << false << u"1"_s
                                                         << u"2"_s << Entry(u"253"_s, u"5"_s, u"1"_s, u"2"_s);
        QTest::newRow("slider") << 5 << -1 << QString() << false << none << false << u"0"_s << u"100"_s
                                << Entry(u"255"_s, u"6"_s, u"0"_s, u"100"_s);
    }

    void addAndSave()
    {
        QFETCH(TRepo, expected);
        WindowFixture window;
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        AddEntry(form); // the window's starting fields make a complete entry
        const TRepo first = form.Repos.At(0);

        Compose(form);
        AddEntry(form);
        QCOMPARE(Describe(form.Repos.At(1)), Describe(expected));
        QCOMPARE(Lines(form.RepoList), (QStringList{EntryLine(first), EntryLine(expected)}));
        QCOMPARE(form.RepoList->SelectedLine(), 1);
        QCOMPARE(EntrySignal(form), u"off"_s);

        ClickLine(form.RepoList, 0);
        QCOMPARE(form.TweakName->text(), first.iName);
        Compose(form);
        SaveEntry(form);
        QCOMPARE(Describe(form.Repos.At(0)), Describe(expected));
        QCOMPARE(Lines(form.RepoList), (QStringList{EntryLine(expected), EntryLine(expected)}));
        QCOMPARE(form.RepoList->SelectedLine(), 0);
        QCOMPARE(EntrySignal(form), u"off"_s);
        QVERIFY(window.prompts.messages.isEmpty());
        QVERIFY(window.prompts.errors.isEmpty());
    }

    // A description pasted with line breaks goes into the entry with CR LF, as the phone's plugins
    // carry them; a stored description with CR LF or a lone LF shows its lines in the field.
    void descriptionLineBreaks()
    {
        WindowFixture window;
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        Type(form.TweakDescr, QString());
        QGuiApplication::clipboard()->setText(u"d1\nd2\r\nd3"_s);
        QTest::keyClick(form.TweakDescr, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form.TweakDescr->toPlainText(), u"d1\nd2\nd3"_s);
        AddEntry(form);
        QCOMPARE(form.Repos.At(0).iDescription, u"d1\r\nd2\r\nd3"_s);

        TRepo stored = form.Repos.At(0);
        stored.iDescription = u"e1\ne2"_s;
        form.Repos.Append(stored);
        ClickLine(form.RepoList, 1);
        QCOMPARE(form.TweakDescr->toPlainText(), u"e1\ne2"_s);
        ClickLine(form.RepoList, 0);
        QCOMPARE(form.TweakDescr->toPlainText(), u"d1\nd2\nd3"_s);
        SaveEntry(form);
        QCOMPARE(form.Repos.At(0).iDescription, u"d1\r\nd2\r\nd3"_s);
        QVERIFY(window.prompts.errors.isEmpty());
    }

    // An empty field, the hidden minimum and maximum included, or choices switched on without
    // any, refuse both add and save and change nothing.
    void completeness_data()
    {
        QTest::addColumn<QString>("emptied"); // a field's name, or how the entry was left incomplete
        QTest::addColumn<int>("kind");        // picked after emptying the field
        QTest::newRow("name") << u"TweakName"_s << 0;
        QTest::newRow("description") << u"TweakDescr"_s << 0;
        QTest::newRow("uid") << u"RepUID"_s << 0;
        QTest::newRow("key") << u"RepKey"_s << 0;
        QTest::newRow("minimum") << u"MinValue"_s << 0;
        QTest::newRow("maximum") << u"MaxValue"_s << 5;
        QTest::newRow("hidden minimum") << u"MinValue"_s << 1;
        QTest::newRow("hidden maximum") << u"MaxValue"_s << 2;
        QTest::newRow("choices without any") << u"isCombo"_s << 0;
    }

    void completeness()
    {
        QFETCH(QString, emptied);
        QFETCH(int, kind);
        WindowFixture window;
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        AddEntry(form);
        const TRepo first = form.Repos.At(0);

        if (emptied == u"isCombo"_s) {
            Click(form.isCombo);
        } else if (emptied == u"TweakDescr"_s) {
            Type(form.TweakDescr, QString());
        } else {
            auto* field = form.findChild<QLineEdit*>(emptied);
            QVERIFY(field);
            Type(field, QString());
        }
        Pick(form.KeyView, kind);
        QCOMPARE(EntrySignal(form), u"on"_s);

        AddEntry(form);
        SaveEntry(form);
        QCOMPARE(window.prompts.messages, (QStringList{kIncomplete, kIncomplete}));
        QCOMPARE(form.Repos.Count(), 1);
        QCOMPARE(Describe(form.Repos.At(0)), Describe(first));
        QCOMPARE(Lines(form.RepoList), QStringList{EntryLine(first)});
        QCOMPARE(form.RepoList->SelectedLine(), 0);
        QCOMPARE(EntrySignal(form), u"on"_s);
    }

    // "Увеличить номер ключа" leaves the next key in decimal; a key that is no number ends the add
    // with the conversion error after the entry went in.
    void nextKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("error");
        QTest::newRow("decimal") << u"1"_s << u"2"_s << QString();
        QTest::newRow("hexadecimal") << u"0x10"_s << u"17"_s << QString();
        QTest::newRow("all bits set") << u"0xFFFFFFFF"_s << u"0"_s << QString();
        QTest::newRow("largest wraps") << u"2147483647"_s << u"-2147483648"_s << QString();
        QTest::newRow("not a number") << u"0xZZ"_s << u"0xZZ"_s << u"''$ZZ'' is not a valid integer value"_s;
    }

    void nextKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, next);
        QFETCH(QString, error);
        WindowFixture window;
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        Click(form.IncKey);
        Type(form.RepKey, key);
        AddEntry(form);
        QCOMPARE(form.Repos.Count(), 1);
        QCOMPARE(form.Repos.At(0).iKey, key);
        QCOMPARE(form.RepKey->text(), next);
        QCOMPARE(window.prompts.errors, error.isEmpty() ? QStringList() : QStringList{error});
        QCOMPARE(form.RepoList->SelectedLine(), error.isEmpty() ? 0 : -1);
        QCOMPARE(EntrySignal(form), error.isEmpty() ? u"off"_s : u"on"_s);
    }

private:
    // Composes the entry of the current addAndSave row in the editor.
    static void Compose(TForm1& form)
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(QString, separator);
        QFETCH(bool, folder);
        QFETCH(QStringList, choices);
        QFETCH(bool, useChoices);
        QFETCH(QString, min);
        QFETCH(QString, max);
        Type(form.TweakName, u"Имя"_s);
        Type(form.TweakDescr, u"Описание"_s);
        Type(form.RepUID, u"0x1000"_s);
        Type(form.RepKey, u"7"_s);
        Pick(form.KeyView, kind);
        if (type >= 0)
            Pick(form.KeyType, type);
        if (kind == 1)
            Type(form.LabeledEdit1, separator);
        if (kind == 2)
            Pick(form.ComboBox1, folder ? 1 : 0);
        if (!choices.isEmpty() && !form.isCombo->isChecked())
            Click(form.isCombo);
        for (const QString& choice : choices)
            AddChoice(form, choice.section(u'=', 0, 0), choice.section(u'=', 1));
        if (!useChoices && form.isCombo->isChecked())
            Click(form.isCombo);
        if (!min.isEmpty())
            Type(form.MinValue, min);
        if (!max.isEmpty())
            Type(form.MaxValue, max);
    }
};

ZENTRI_TEST(EntryEditorTest)
#include "EntryEditorTest.moc"
