// One entry of each kind composed in the editor, saved as a package, opened into a fresh window
// and loaded by its line: every field reads as typed, its numbers in the form the package keeps.
#include "EditorDriver.h"
#include "WindowFixture.h"
#include "support/TestRegistry.h"

#include <QLabel>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

// Every row types these same two texts, and no canonical list overrides the name or description
// fields, so the quotes and the Cyrillic must come back exactly as typed.
const QString kName = u"Громкость \"звонка\""_s;
const QString kDescription = u"Меняет громкость, от тихой до громкой"_s;

// What the editor shows of an entry, one "field=text" per line; kind-dependent fields only while shown.
QStringList Snapshot(const MainWindow& form)
{
    // These ten fields are in every snapshot whatever the kind; each choice list is joined with ",
    // ", so two value lines "0" and "1" compare as "choiceValues=0, 1".
    QStringList fields{
        u"entryNameEdit="_s + form.entryNameEdit->text(),
        u"entryDescriptionEdit="_s + form.entryDescriptionEdit->toPlainText(),
        u"repositoryUidEdit="_s + form.repositoryUidEdit->text(),
        u"keyEdit="_s + form.keyEdit->text(),
        u"valueTypePicker="_s + form.valueTypePicker->currentText(),
        u"kindPicker="_s + form.kindPicker->currentText(),
        u"useChoicesCheck="_s + (form.useChoicesCheck->isChecked() ? u"checked"_s : u"unchecked"_s),
        u"choiceCountLabel="_s + form.choiceCountLabel->text(),
        u"choiceLabels="_s + Lines(form.choiceLabels).join(u", "_s),
        u"choiceValues="_s + Lines(form.choiceValues).join(u", "_s),
    };
    // Visibility is judged relative to the window, so a field hidden for the current kind is left
    // out of both snapshots rather than compared with whatever text it still holds.
    if (form.minimumEdit->isVisibleTo(&form))
        fields << u"minimumEdit="_s + form.minimumEdit->text() << u"maximumEdit="_s + form.maximumEdit->text();
    if (form.separatorEdit->isVisibleTo(&form))
        fields << u"separatorEdit="_s + form.separatorEdit->text();
    if (form.pathTargetPicker->isVisibleTo(&form))
        fields << u"pathTargetPicker="_s + form.pathTargetPicker->currentText();
    return fields;
}

// The snapshot with some fields given other texts.
QStringList Overridden(QStringList fields, const QStringList& changes)
{
    for (const QString& change : changes) {
        // The prefix keeps the '=' so only the exact field name matches; for "keyEdit=16" the
        // prefix is "keyEdit=", which replaces the line "keyEdit=0x10". A change whose field has
        // no line adds nothing.
        const QString field = change.section(u'=', 0, 0) + u'=';
        for (QString& line : fields) {
            if (line.startsWith(field))
                line = change;
        }
    }
    return fields;
}

} // namespace

// Composes one entry per data row in one window, saves it, reopens the package in a second window
// and compares the two editors field by field.
class EntryRoundTripTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the typed inputs, then only those fields whose reopened text differs from
    // what was typed; every other field must read back unchanged.
    void roundTrip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type"); // picked after the kind, or -1
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("typed");     // field=text typed after the kind and the choices
        QTest::addColumn<QStringList>("choices");   // label=value
        QTest::addColumn<QStringList>("canonical"); // field=text as the reopened entry shows it
        // The hex uid comes back upper-cased, the hex key 0x10 comes back as 16, and the choice
        // value 0x1 comes back as 1.
        QTest::newRow("plain") << 0 << -1 << u"0x1a2b3c4d"_s << u"0x10"_s << QStringList()
                               << QStringList{u"Выкл=0"_s, u"Вкл=0x1"_s}
                               << QStringList{u"repositoryUidEdit=0x1A2B3C4D"_s, u"keyEdit=16"_s,
                                              u"choiceValues=0, 1"_s, u"maximumEdit=1"_s};
        // The uid 0x0 comes back padded to eight digits, and "+1" loses its sign.
        QTest::newRow("plain real") << 0 << 0 << u"0x0"_s << u"7"_s
                                    << QStringList{u"minimumEdit=-1"_s, u"maximumEdit=+1"_s} << QStringList()
                                    << QStringList{u"repositoryUidEdit=0x00000000"_s, u"maximumEdit=1"_s};
        // A decimal uid is shown in hex: 305419896 is 0x12345678.
        QTest::newRow("uid list") << 1 << -1 << u"305419896"_s << u"2"_s << QStringList{u"separatorEdit=;"_s}
                                  << QStringList() << QStringList{u"repositoryUidEdit=0x12345678"_s};
        // An empty separator survives the round trip as empty, so nothing is overridden.
        QTest::newRow("uid list, no separator") << 1 << -1 << u"0x12345678"_s << u"2"_s
                                                << QStringList{u"separatorEdit="_s} << QStringList() << QStringList();
        QTest::newRow("path") << 2 << -1 << u"0x0000abcd"_s << u"$3"_s << QStringList{u"pathTargetPicker=Папка"_s}
                              << QStringList() << QStringList{u"repositoryUidEdit=0x0000ABCD"_s, u"keyEdit=3"_s};
        QTest::newRow("bitmask") << 3 << -1 << u"0x101F8005"_s << u"4"_s << QStringList()
                                 << QStringList{u"Бит 0=1"_s, u"Бит 1=2"_s, u"Бит 2=0x4"_s}
                                 << QStringList{u"choiceValues=1, 2, 4"_s};
        // Hex bounds come back in decimal: 0x10000000 is 268435456 and 0x7fffffff is 2147483647.
        QTest::newRow("program uid") << 4 << -1 << u"0x10000001"_s << u"5"_s
                                     << QStringList{u"minimumEdit=0x10000000"_s, u"maximumEdit=0x7fffffff"_s}
                                     << QStringList()
                                     << QStringList{u"minimumEdit=268435456"_s, u"maximumEdit=2147483647"_s};
        QTest::newRow("slider") << 5 << -1 << u"0x10000001"_s << u"6"_s
                                << QStringList{u"minimumEdit=-5"_s, u"maximumEdit=+50"_s} << QStringList()
                                << QStringList{u"maximumEdit=50"_s};
    }

    void roundTrip()
    {
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(QString, uid);
        QFETCH(QString, key);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, choices);
        QFETCH(QStringList, canonical);

        WindowFixture saving;
        MainWindow& source = *saving.form;
        QVERIFY(Shown(source));
        Type(source.entryNameEdit, kName);
        Type(source.entryDescriptionEdit, kDescription);
        Type(source.repositoryUidEdit, uid);
        Type(source.keyEdit, key);
        Pick(source.kindPicker, kind);
        if (type >= 0)
            Pick(source.valueTypePicker, type);
        // The box is clicked only when unchecked, since clicking a checked box would turn the
        // choices off before they are added.
        if (!choices.isEmpty() && !source.useChoicesCheck->isChecked())
            Click(source.useChoicesCheck);
        for (const QString& choice : choices)
            AddChoice(source, choice.section(u'=', 0, 0), choice.section(u'=', 1));
        for (const QString& field : typed) {
            const QString name = field.section(u'=', 0, 0);
            // A typed field that names a line edit is typed into; any other name is treated as the
            // path target picker and selected by its text, as in "pathTargetPicker=Папка".
            if (auto* edit = source.findChild<QLineEdit*>(name))
                Type(edit, field.section(u'=', 1));
            else
                Pick(source.pathTargetPicker, source.pathTargetPicker->findText(field.section(u'=', 1)));
        }
        // The expected snapshot is taken from the composing editor before the entry is added, so
        // it holds exactly what the user saw.
        const QStringList composed = Snapshot(source);
        AddEntry(source);
        ClickSavePackage(source);
        QCOMPARE(saving.prompts.messages, QStringList{u"Готово!"_s});
        QCOMPARE(saving.prompts.errors, QStringList());

        WindowFixture opening;
        MainWindow& target = *opening.form;
        QVERIFY(Shown(target));
        // The scripted dialog hands the open flow the package the first window wrote into its
        // plugins folder.
        opening.dialog.answers = {saving.pluginsFolder + u"my_tweak/my_tweak.zrk"_s};
        ClickOpenPackage(target);
        QCOMPARE(target.tweakList->count(), 1);
        // The reopened entry reaches the editor fields only once its line is clicked.
        ClickLine(target.tweakList, 0);
        QCOMPARE(Snapshot(target), Overridden(composed, canonical));
        // Reopening the entry must leave the window at the same outer width as the one that
        // composed it.
        QCOMPARE(target.OuterWidth(), source.OuterWidth());
        QCOMPARE(opening.prompts.errors, QStringList());
    }
};

ZENTRI_TEST(EntryRoundTripTest)
#include "EntryRoundTripTest.moc"
