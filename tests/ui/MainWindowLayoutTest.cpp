// The main window as a user meets it: what each control reads and whether it takes input, captions
// that fit, controls that keep clear of each other and of the window's edge, hints, notice colours,
// the two widths, the order the Tab key follows, and the source window.
#include "EditorDriver.h"
#include "WindowFixture.h"
#include "support/TestRegistry.h"
#include "ui/LabeledEdit.h"
#include "ui/Unit2.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zentri;
using namespace zentri::test;

namespace {

// The text a control shows: caption, field text, group title or selected item.
QString ShownText(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(control))
        return memo->toPlainText();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    if (const auto* list = qobject_cast<const QComboBox*>(control))
        return list->currentText();
    return {};
}

QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

// The states a user puts the window in that change what is shown: as it opens; the choice group
// in use with both change signals on, so four buttons read in bold; a UID list, which shows the
// separator in the minimum's row; a path, which shows the file-or-folder choice there.
void StatesData()
{
    QTest::addColumn<QString>("state");
    for (const char* state : {"as opened", "choices", "uid list", "path"})
        QTest::newRow(state) << QString::fromLatin1(state);
}

void Arrange(TForm1& form, const QString& state)
{
    if (state == u"choices"_s) {
        Click(form.isCombo);
        QTest::keyClicks(form.NewComboName, u"x"_s);
    } else if (state == u"uid list"_s) {
        Pick(form.KeyView, 1);
    } else if (state == u"path"_s) {
        Pick(form.KeyView, 2);
    }
}

// The controls the window shows, its own and the choice group's; the parts Qt builds a control
// from have no names.
QList<const QWidget*> ShownControls(const TForm1& form)
{
    QList<const QWidget*> controls;
    for (const QWidget* parent : {static_cast<const QWidget*>(&form), static_cast<const QWidget*>(form.GroupBox1)}) {
        for (const QWidget* control : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->objectName().isEmpty() && control->isVisibleTo(&form))
                controls.append(control);
        }
    }
    return controls;
}

QRect InWindow(const QWidget* control, const TForm1& form)
{
    return {control->mapTo(&form, QPoint(0, 0)), control->size()};
}

// Each text a control shows with the width it needs in the control's font and the width the
// control leaves for it, as the style draws the control.
struct Caption
{
    QString text;
    int needed;
    int room;
};

QList<Caption> Captions(const QWidget* control)
{
    const QStyle* style = control->style();
    const QFontMetrics metrics = control->fontMetrics();
    const auto caption = [&](const QString& text, int room) {
        return Caption{text, metrics.horizontalAdvance(text), room};
    };
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return {caption(label->text(), label->contentsRect().width())};
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const bool box = qobject_cast<const QCheckBox*>(control) != nullptr;
        const QRect room =
            style->subElementRect(box ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, button);
        return {caption(button->text(), room.width())};
    }
    if (const auto* list = qobject_cast<const QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        const int room =
            style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width();
        QList<Caption> captions;
        for (const QString& item : Items(list))
            captions.append(caption(item, room));
        return captions;
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return {caption(group->title(), group->width() - 2 * 7 - 4)}; // the title starts 7 pixels in
    return {};
}

// Controls the layout places one or two pixels into each other, each pair with the pixels it
// shares; a user sees the shared edge as one border.
struct AllowedOverlap
{
    const char* first;
    const char* second;
    QSize shared;
};

const AllowedOverlap kAllowedOverlaps[] = {
    // «Открыть» and the plugin's «Сохранить» share their border.
    {"Button12", "Button11", {1, 25}},
    // The choice group's «Сохранить» and «Добавить» share their border.
    {"Button7", "Button1", {1, 27}},
    // The choice's label field and value field stand one on the other, their frames overlapping.
    {"NewComboName", "NewComboValue", {224, 2}},
};

// Controls the layout runs past the window's edge by a pixel, with the columns and rows left
// outside; the frame covers them.
struct AllowedEdgeCut
{
    const char* control;
    QSize outside;
};

const AllowedEdgeCut kAllowedEdgeCuts[] = {
    // The plugin's «Сохранить» ends one pixel past the narrow window's right edge, under the frame.
    {"Button11", {1, 0}},
};

bool OverlapAllowed(const QWidget* first, const QWidget* second, QSize shared)
{
    for (const AllowedOverlap& overlap : kAllowedOverlaps) {
        const QLatin1StringView one(overlap.first);
        const QLatin1StringView other(overlap.second);
        const bool pair = (first->objectName() == one && second->objectName() == other) ||
                          (first->objectName() == other && second->objectName() == one);
        if (pair && shared == overlap.shared)
            return true;
    }
    return false;
}

bool EdgeCutAllowed(const QWidget* control, QSize outside)
{
    for (const AllowedEdgeCut& edgeCut : kAllowedEdgeCuts) {
        if (control->objectName() == QLatin1StringView(edgeCut.control) && outside == edgeCut.outside)
            return true;
    }
    return false;
}

// The names of the controls the Tab key (or Shift+Tab) visits, from Button12 until it comes back.
QStringList TabCycle(TForm1& form, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    form.Button12->setFocus();
    QStringList visited;
    for (int i = 0; i < 60; ++i) {
        visited.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        if (QApplication::focusWidget() == form.Button12)
            break;
    }
    return visited;
}

} // namespace

class MainWindowLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    // What each control reads when the window opens, whether it is shown, and whether it takes
    // input (the choice group's state included).
    void controls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");   // not hidden by itself
        QTest::addColumn<bool>("enabled"); // takes input, the group's state included

        const auto row = [](const char* name, const QString& text, bool shown = true, bool enabled = true) {
            QTest::newRow(name) << text << shown << enabled;
        };
        // The entry editor.
        row("TweakName", u"Твик =)"_s);
        row("TweakDescr", u"Твикнутое описание =)"_s);
        row("Label3", u"Уид: "_s);
        row("RepUID", u"0x12345678"_s);
        row("Label4", u"Ключ:"_s);
        row("RepKey", u"1"_s);
        row("Label5", u"Тип значения:"_s);
        row("KeyType", u"Число"_s);
        row("Label6", u"Вид значения:"_s);
        row("KeyView", u"Обычное"_s);
        row("isCombo", u"Использовать комбо"_s);
        row("Label7", u"Минимальное значение:"_s);
        row("MinValue", u"0"_s);
        row("Label8", u"Максимальное значение:"_s);
        row("MaxValue", u"0x7fffffff"_s);
        row("LabeledEdit1", QString(), false);
        row("LabeledEdit1Label", u"Разделитель"_s, false);
        row("Label15", u"Выбор:"_s, false);
        row("ComboBox1", u"Файл"_s, false);
        row("IncKey", u"Увеличить номер ключа"_s);
        row("Button4", u"Добавить"_s);
        row("Button6", u"Сохранить"_s);
        row("Button3", u"Удалить"_s);
        // The tweak list.
        row("RepoList", QString());
        row("SpinButton1", QString());
        // The choice group, disabled with everything in it.
        row("GroupBox1", u"Комбо"_s, true, false);
        row("Label9", u"Элементов:"_s, true, false);
        row("ComboNum", u"0"_s, true, false);
        row("Label1", u"Текст"_s, true, false);
        row("NewComboName", QString(), true, false);
        row("Label2", u"Знач."_s, true, false);
        row("NewComboValue", u"0"_s, true, false);
        row("Button7", u"Сохранить"_s, true, false);
        row("Button1", u"Добавить"_s, true, false);
        row("ComboListNames", QString(), true, false);
        row("ComboListValues", QString(), true, false);
        row("CheckBox2", u"Увеличивать значение"_s, true, false);
        row("Button2", u"Удалить"_s, true, false);
        // The plugin header and the file actions.
        row("Label10", u"Плагин:"_s);
        row("SetName", u"Название плагина"_s);
        row("Label11", u"Описание"_s);
        row("SetDescr", u"Описание плагина"_s);
        row("Label19", u"Файл плагина"_s);
        row("PluginName", u"my_tweak"_s);
        row("Label12", u"Уид плагина: 0хfac"_s);
        row("SetUID", u"00000"_s);
        row("Button12", u"Открыть"_s);
        row("Button11", u"Сохранить"_s);
        row("CheckBox1", u"добавление"_s);
        row("Button13", u"Ассоциация плагинов"_s);
        // The notices.
        row("Label17", u"Zentri DevizaV"_s);
        row("Label16", u"Присылайте готовые плагины авторам Zentri на проверку!"_s);
        row("Label18", u"  Хорошие плагины будут добавлены на сервер для скачки из приложения!"_s);
        // The dormant SDK conversion and source view.
        row("Label13", u"SDK:"_s, false);
        row("SDKList", QString(), false);
        row("Button5", u"Создать через SDK"_s, false, false);
        row("Button10", u"Просмотр исходника"_s, false);
    }

    void controls()
    {
        QFETCH(QString, text);
        QFETCH(bool, shown);
        QFETCH(bool, enabled);

        WindowFixture window;
        const auto* control = window.form->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(control);
        QCOMPARE(ShownText(control), text);
        QCOMPARE(!control->isHidden(), shown);
        QCOMPARE(control->isEnabled(), enabled);
    }

    void startingState()
    {
        WindowFixture window;
        TForm1& form = *window.form;
        for (const QCheckBox* box : {form.isCombo, form.IncKey, form.CheckBox1, form.CheckBox2})
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        for (const TListBox* list : {form.RepoList, form.ComboListNames, form.ComboListValues}) {
            QCOMPARE(list->count(), 0);
            QCOMPARE(list->SelectedLine(), -1);
        }
        QCOMPARE(Items(form.KeyType), (QStringList{u"Вещественное"_s, u"Строка"_s, u"Число"_s}));
        QCOMPARE(Items(form.KeyView), (QStringList{u"Обычное"_s, u"Список уидов"_s, u"Путь к файлу"_s, u"Битмаска"_s,
                                                   u"Уид программы"_s, u"Слайдер"_s}));
        QCOMPARE(Items(form.ComboBox1), (QStringList{u"Файл"_s, u"Папка"_s}));
        QCOMPARE(form.SDKList->currentIndex(), -1);
        QVERIFY(window.prompts.messages.isEmpty());
        QVERIFY(window.prompts.errors.isEmpty());
    }

    // A caption cut off by its control's edge reads wrong: every caption, check box text, list
    // item and group title the window shows fits the room its control leaves for it, in the
    // control's own font (bold while a change signal is on).
    void captionsFit_data() { StatesData(); }
    void captionsFit()
    {
        QFETCH(QString, state);
        WindowFixture window;
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        Arrange(form, state);
        QStringList cut;
        for (const QWidget* control : ShownControls(form)) {
            for (const Caption& caption : Captions(control)) {
                if (caption.needed > caption.room)
                    cut.append(u"%1 \"%2\" needs %3 of %4"_s.arg(control->objectName(), caption.text)
                                   .arg(caption.needed)
                                   .arg(caption.room));
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"; "_s)));
    }

    // No control covers another, but for the shared borders the layout draws on purpose.
    void noControlCoversAnother_data() { StatesData(); }
    void noControlCoversAnother()
    {
        QFETCH(QString, state);
        WindowFixture window;
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        Arrange(form, state);
        const QList<const QWidget*> controls = ShownControls(form);
        QStringList covered;
        for (qsizetype i = 0; i < controls.size(); ++i) {
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                const QWidget* first = controls[i];
                const QWidget* second = controls[j];
                if (first->isAncestorOf(second) || second->isAncestorOf(first))
                    continue; // the choice group holds its controls
                const QRect shared = InWindow(first, form).intersected(InWindow(second, form));
                if (shared.isEmpty())
                    continue;
                if (!OverlapAllowed(first, second, shared.size()))
                    covered.append(u"%1 and %2 share %3x%4"_s.arg(first->objectName(), second->objectName())
                                       .arg(shared.width())
                                       .arg(shared.height()));
            }
        }
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join(u"; "_s)));
    }

    // The window's edge cuts no control: each lies wholly inside the window, or wholly outside it
    // as the choice group does while the window is narrow.
    void windowEdgeCutsNoControl_data() { StatesData(); }
    void windowEdgeCutsNoControl()
    {
        QFETCH(QString, state);
        WindowFixture window;
        TForm1& form = *window.form;
        QVERIFY(Shown(form));
        Arrange(form, state);
        QStringList cut;
        for (const QWidget* control : ShownControls(form)) {
            const QRect place = InWindow(control, form);
            const QRect inside = place.intersected(form.rect());
            if (inside.isEmpty() || inside == place)
                continue;
            if (!EdgeCutAllowed(control, place.size() - inside.size()))
                cut.append(u"%1 at %2..%3"_s.arg(control->objectName()).arg(place.left()).arg(place.right()));
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"; "_s)));
    }

    void hints_data()
    {
        QTest::addColumn<QString>("hint");
        QTest::newRow("TweakName") << u"Название пункта в плагине"_s;
        QTest::newRow("TweakDescr") << u"Описание пункта в плагине"_s;
        QTest::newRow("RepUID") << u"Уид настройки в ценрепе (название файла с настройками)"_s;
        QTest::newRow("RepKey") << u"Ключ (номер) настройки"_s;
        QTest::newRow("MaxValue") << u"Для строкового воода это значение - максимальная длина строки."_s;
        QTest::newRow("LabeledEdit1") << u"Символ для разделения уидов в строке"_s;
        QTest::newRow("IncKey") << u"После добавления твика увеличится номер ключа для добавления следующего"_s;
        QTest::newRow("CheckBox2")
            << u"После добавления цифрового значения, цифра в поле для добавления следующего увеличится"_s;
        QTest::newRow("SetUID") << u"Внутренний уид плагина"_s;
        QTest::newRow("PluginName") << u"Название файла плагина"_s;
        QTest::newRow("CheckBox1") << u"При открытии плагина вся информация добавится в конец уже открытого плагина"_s;
        QTest::newRow("Button13") << u"Добавление ассоциации с *.zrk плагинами. По щелчку на них будет "
                                     u"запускаться приложение с загруженным плагином."_s;
    }

    void hints()
    {
        QFETCH(QString, hint);
        WindowFixture window;
        const auto* control = window.form->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(control);
        QCOMPARE(control->toolTip(), hint);
    }

    // The three notices stand out in bold, the credit in blue, the two requests in maroon.
    void notices_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Label17") << QColor(0, 0, 255);
        QTest::newRow("Label16") << QColor(128, 0, 0);
        QTest::newRow("Label18") << QColor(128, 0, 0);
    }

    void notices()
    {
        QFETCH(QColor, colour);
        WindowFixture window;
        const auto* notice = window.form->findChild<QLabel*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(notice);
        QVERIFY(notice->isVisibleTo(window.form.get()));
        QVERIFY(notice->font().bold());
        QCOMPARE(notice->palette().color(QPalette::WindowText), colour);
        QVERIFY(!window.form->TweakName->font().bold());
    }

    // Narrow, the window ends just before the choice group; wide, the whole group is inside it.
    // The user can change neither size, and there is no maximise button.
    void widths()
    {
        WindowFixture window;
        TForm1& form = *window.form;
        QCOMPARE(form.windowTitle(), u"Zentri DevizaV"_s);
        QCOMPARE(form.OuterWidth(), 477);
        QCOMPARE(form.height(), 638);
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!form.rect().intersects(form.GroupBox1->geometry()));

        form.SetOuterWidth(TForm1::kWideWidth);
        QCOMPARE(form.OuterWidth(), 767);
        QCOMPARE(form.height(), 638);
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(form.rect().contains(form.GroupBox1->geometry()));

        form.SetOuterWidth(TForm1::kNarrowWidth);
        QCOMPARE(form.width(), 473);
    }

    // Tab visits the controls in the window's order, passing over hidden ones and the disabled
    // group; Shift+Tab visits them backwards. The focus starts on «Открыть».
    void tabOrder_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("order");
        const QStringList top{u"Button12"_s, u"TweakName"_s, u"RepUID"_s, u"RepKey"_s, u"KeyType"_s, u"KeyView"_s};
        const QStringList range{u"MinValue"_s, u"MaxValue"_s};
        const QStringList group{u"NewComboName"_s, u"ComboListNames"_s, u"NewComboValue"_s, u"ComboListValues"_s,
                                u"CheckBox2"_s,    u"Button2"_s,        u"Button7"_s,       u"Button1"_s};
        const QStringList bottom{u"Button3"_s,  u"RepoList"_s, u"SetName"_s,   u"SetUID"_s,     u"PluginName"_s,
                                 u"IncKey"_s,   u"Button11"_s, u"CheckBox1"_s, u"Button13"_s,   u"TweakDescr"_s,
                                 u"SetDescr"_s, u"Button6"_s,  u"Button4"_s,   u"SpinButton1"_s};
        QTest::newRow("as opened") << u"as opened"_s << top + range + QStringList{u"isCombo"_s} + bottom;
        QTest::newRow("choices") << u"choices"_s << top + range + QStringList{u"isCombo"_s} + group + bottom;
        QTest::newRow("uid list") << u"uid list"_s << top + bottom + QStringList{u"LabeledEdit1"_s};
        QTest::newRow("path") << u"path"_s << top + bottom + QStringList{u"ComboBox1"_s};
    }

    void tabOrder()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, order);
        WindowFixture window;
        TForm1& form = *window.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.Button12);
        Arrange(form, state);

        QCOMPARE(TabCycle(form), order);
        QStringList backwards(order.crbegin(), order.crend());
        backwards.move(backwards.size() - 1, 0); // from Button12 backwards
        QCOMPARE(TabCycle(form, Qt::ShiftModifier), backwards);
    }

    // The source window: a text field that fills it and follows its size, hidden until the source
    // view shows it.
    void sourceWindow()
    {
        TForm2 form2;
        QCOMPARE(form2.windowTitle(), u"Form2"_s);
        QVERIFY(form2.isHidden());
        QCOMPARE(form2.pos(), QPoint(0, 0));
        QCOMPARE(form2.size(), QSize(400, 564));
        QCOMPARE(form2.Memo1->objectName(), u"Memo1"_s);
        QVERIFY(form2.Memo1->toPlainText().isEmpty());
        QVERIFY(!form2.Memo1->isReadOnly());
        QCOMPARE(form2.Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(form2.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(form2.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        form2.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form2));
        QCOMPARE(form2.Memo1->geometry(), QRect(0, 0, 399, 563));
        form2.resize(500, 300);
        QTRY_COMPARE(form2.Memo1->geometry(), QRect(0, 0, 499, 299));
    }
};

ZENTRI_TEST(MainWindowLayoutTest)
#include "MainWindowLayoutTest.moc"
