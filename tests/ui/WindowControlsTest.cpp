// The window's own control kinds: the list box that tells the user's selection from the
// program's and mirrors the tweak list, the spin button, and the edit field with its label.
#include "support/TestRegistry.h"
#include "ui/LabeledEdit.h"
#include "ui/ListBox.h"
#include "ui/SpinButton.h"
#include "ui/WindowFonts.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace zentri;

namespace {

TweakEntry Entry(const QString& name)
{
    TweakEntry entry;
    entry.iName = name;
    entry.iKey = u"1"_s;
    return entry;
}

QStringList Lines(const QListWidget& list)
{
    QStringList lines;
    for (int i = 0; i < list.count(); ++i)
        lines.append(list.item(i)->text());
    return lines;
}

} // namespace

class WindowControlsTest : public QObject
{
    Q_OBJECT

private slots:
    // A click or a key that moves the selection is the user's; SelectLine and the mirror's
    // changes are not.
    void listBoxUserSelection()
    {
        ListBox list(15);
        list.resize(200, 160);
        list.addItems({u"a"_s, u"b"_s, u"c"_s});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy selected(&list, &ListBox::UserSelected);

        list.SelectLine(2);
        QCOMPARE(list.SelectedLine(), 2);
        QCOMPARE(selected.count(), 0);

        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(1)).center());
        QCOMPARE(list.SelectedLine(), 1);
        QCOMPARE(selected.count(), 1);
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(list.SelectedLine(), 2);
        QCOMPARE(selected.count(), 2);
        QTest::keyClick(&list, Qt::Key_Down); // already the last line: nothing is selected anew
        QCOMPARE(selected.count(), 2);

        list.SelectLine(-1);
        QCOMPARE(list.SelectedLine(), -1);
        QCOMPARE(selected.count(), 2);
        QCOMPARE(list.visualItemRect(list.item(0)).height(), 15);
    }

    // The list box follows the tweak list line for line; a replaced line stays selected, a
    // removed selected line leaves nothing selected.
    void listBoxMirrorsTweakList()
    {
        ListBox list(15);
        ListBoxMirror mirror;
        mirror.Attach(&list);
        TweakList entries(&mirror);
        for (const QString& name : {u"a"_s, u"b"_s, u"c"_s})
            entries.Append(Entry(name));
        const auto lines = [&] {
            QStringList expected;
            for (const TweakEntry& entry : entries)
                expected.append(EntryLine(entry));
            return expected;
        };
        QCOMPARE(Lines(list), lines());

        list.SelectLine(1);
        entries.Replace(1, Entry(u"B"_s));
        QCOMPARE(Lines(list), lines());
        QCOMPARE(list.SelectedLine(), 1);

        entries.Swap(1, 0);
        QCOMPARE(Lines(list), lines());

        list.SelectLine(2);
        entries.Delete(0);
        QCOMPARE(Lines(list), lines());
        QCOMPARE(list.SelectedLine(), 1);
        entries.Delete(1);
        QCOMPARE(Lines(list), lines());
        QCOMPARE(list.SelectedLine(), -1);

        entries.Clear();
        QCOMPARE(list.count(), 0);
    }

    // Each half repeats while held: first after 400 ms, then every 100 ms. Up and Down act as
    // the halves while the spin button has the focus, the space bar as the half used last.
    void spinButtonHalves()
    {
        SpinButton spin;
        spin.resize(20, 161);
        spin.show();
        QVERIFY(QTest::qWaitForWindowExposed(&spin));
        QSignalSpy up(&spin, &SpinButton::UpClick);
        QSignalSpy down(&spin, &SpinButton::DownClick);
        for (const QToolButton* half : {spin.UpHalf(), spin.DownHalf()}) {
            QVERIFY(half->autoRepeat());
            QCOMPARE(half->autoRepeatDelay(), 400);
            QCOMPARE(half->autoRepeatInterval(), 100);
        }
        QCOMPARE(spin.UpHalf()->geometry().bottom() + 1, spin.DownHalf()->y());

        QTest::mouseClick(spin.DownHalf(), Qt::LeftButton);
        QCOMPARE(down.count(), 1);
        QVERIFY(spin.hasFocus());

        QTest::mousePress(spin.UpHalf(), Qt::LeftButton);
        QTest::qWait(750); // repeats near 400, 500, 600 and 700 ms
        QTest::mouseRelease(spin.UpHalf(), Qt::LeftButton);
        QVERIFY2(up.count() >= 3 && up.count() <= 6, qPrintable(QString::number(up.count())));

        up.clear();
        down.clear();
        QTest::keyClick(&spin, Qt::Key_Down);
        QTest::keyClick(&spin, Qt::Key_Space);
        QTest::keyClick(&spin, Qt::Key_Up);
        QTest::keyClick(&spin, Qt::Key_Space);
        QCOMPARE(down.count(), 2);
        QCOMPARE(up.count(), 2);
    }

    // The label reads as the field's: just left of it and on its line, as the window places it
    // and wherever the field moves to; it appears, disappears and greys out with the field.
    void labeledEditCarriesItsLabel()
    {
        LoadWindowFonts();
        QWidget parent;
        parent.setFont(WindowFont());
        parent.resize(400, 200);
        LabeledEdit edit(u"Разделитель"_s, {66, 13}, &parent);
        const QLabel* label = edit.EditLabel();
        const auto besideTheField = [&] {
            const int gap = edit.x() - (label->geometry().right() + 1);
            return gap >= 1 && gap <= 5 && label->width() >= label->fontMetrics().horizontalAdvance(label->text()) &&
                   qAbs(label->geometry().center().y() - edit.geometry().center().y()) <= 1;
        };
        edit.setGeometry(310, 118, 25, 21);
        edit.PlaceLabel();
        QVERIFY(besideTheField());
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        edit.setGeometry(200, 40, 60, 30);
        QVERIFY(besideTheField());

        edit.setVisible(false);
        QVERIFY(label->isHidden());
        edit.setVisible(true);
        QVERIFY(!label->isHidden());
        edit.setEnabled(false);
        QVERIFY(!label->isEnabled());
    }
};

ZENTRI_TEST(WindowControlsTest)
#include "WindowControlsTest.moc"
