// The main window as a user meets it: what each control reads and whether it takes input, captions
// that fit, controls that keep clear of each other and of the window's edge, hints, notice colours,
// the two widths, the order the Tab key follows, and the source window.
#include "EditorDriver.h"
#include "WindowFixture.h"
#include "support/TestRegistry.h"
#include "ui/LabeledEdit.h"
#include "ui/SourceWindow.h"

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

void Arrange(MainWindow& form, const QString& state)
{
    if (state == u"choices"_s) {
        Click(form.useChoicesCheck);
        QTest::keyClicks(form.choiceLabelEdit, u"x"_s);
    } else if (state == u"uid list"_s) {
        Pick(form.kindPicker, 1);
    } else if (state == u"path"_s) {
        Pick(form.kindPicker, 2);
    }
}

// The controls the window shows, its own and the choice group's; the parts Qt builds a control
// from have no names.
QList<const QWidget*> ShownControls(const MainWindow& form)
{
    QList<const QWidget*> controls;
    for (const QWidget* parent : {static_cast<const QWidget*>(&form), static_cast<const QWidget*>(form.choiceGroup)}) {
        for (const QWidget* control : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!control->objectName().isEmpty() && control->isVisibleTo(&form))
                controls.append(control);
        }
    }
    return controls;
}

QRect InWindow(const QWidget* control, const MainWindow& form)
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
    {"openButton", "savePluginButton", {1, 25}},
    // The choice group's «Сохранить» and «Добавить» share their border.
    {"saveChoiceButton", "addChoiceButton", {1, 27}},
    // The choice's label field and value field stand one on the other, their frames overlapping.
    {"choiceLabelEdit", "choiceValueEdit", {224, 2}},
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
    {"savePluginButton", {1, 0}},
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

// The names of the controls the Tab key (or Shift+Tab) visits, from openButton until it comes back.
QStringList TabCycle(MainWindow& form, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    form.openButton->setFocus();
    QStringList visited;
    for (int i = 0; i < 60; ++i) {
        visited.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        if (QApplication::focusWidget() == form.openButton)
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
        row("entryNameEdit", u"Твик =)"_s);
        row("entryDescriptionEdit", u"Твикнутое описание =)"_s);
        row("repositoryUidLabel", u"Уид: "_s);
        row("repositoryUidEdit", u"0x12345678"_s);
        row("keyLabel", u"Ключ:"_s);
        row("keyEdit", u"1"_s);
        row("valueTypeLabel", u"Тип значения:"_s);
        row("valueTypePicker", u"Число"_s);
        row("kindLabel", u"Вид значения:"_s);
        row("kindPicker", u"Обычное"_s);
        row("useChoicesCheck", u"Использовать комбо"_s);
        row("minimumLabel", u"Минимальное значение:"_s);
        row("minimumEdit", u"0"_s);
        row("maximumLabel", u"Максимальное значение:"_s);
        row("maximumEdit", u"0x7fffffff"_s);
        row("separatorEdit", QString(), false);
        row("separatorLabel", u"Разделитель"_s, false);
        row("pathTargetLabel", u"Выбор:"_s, false);
        row("pathTargetPicker", u"Файл"_s, false);
        row("incrementKeyCheck", u"Увеличить номер ключа"_s);
        row("addEntryButton", u"Добавить"_s);
        row("saveEntryButton", u"Сохранить"_s);
        row("deleteEntryButton", u"Удалить"_s);
        // The tweak list.
        row("tweakList", QString());
        row("moveEntryArrows", QString());
        // The choice group, disabled with everything in it.
        row("choiceGroup", u"Комбо"_s, true, false);
        row("choiceCountCaption", u"Элементов:"_s, true, false);
        row("choiceCountLabel", u"0"_s, true, false);
        row("choiceLabelCaption", u"Текст"_s, true, false);
        row("choiceLabelEdit", QString(), true, false);
        row("choiceValueCaption", u"Знач."_s, true, false);
        row("choiceValueEdit", u"0"_s, true, false);
        row("saveChoiceButton", u"Сохранить"_s, true, false);
        row("addChoiceButton", u"Добавить"_s, true, false);
        row("choiceLabels", QString(), true, false);
        row("choiceValues", QString(), true, false);
        row("incrementValueCheck", u"Увеличивать значение"_s, true, false);
        row("deleteChoiceButton", u"Удалить"_s, true, false);
        // The plugin header and the file actions.
        row("pluginTitleLabel", u"Плагин:"_s);
        row("pluginTitleEdit", u"Название плагина"_s);
        row("pluginDescriptionLabel", u"Описание"_s);
        row("pluginDescriptionEdit", u"Описание плагина"_s);
        row("packageNameLabel", u"Файл плагина"_s);
        row("packageNameEdit", u"my_tweak"_s);
        row("pluginUidLabel", u"Уид плагина: 0хfac"_s);
        row("pluginUidEdit", u"00000"_s);
        row("openButton", u"Открыть"_s);
        row("savePluginButton", u"Сохранить"_s);
        row("appendCheck", u"добавление"_s);
        row("associateButton", u"Ассоциация плагинов"_s);
        // The notices.
        row("titleNotice", u"Zentri DevizaV"_s);
        row("sendNotice", u"Присылайте готовые плагины авторам Zentri на проверку!"_s);
        row("serverNotice", u"  Хорошие плагины будут добавлены на сервер для скачки из приложения!"_s);
        // The dormant SDK conversion and source view.
        row("sdkLabel", u"SDK:"_s, false);
        row("sdkList", QString(), false);
        row("buildWithSdkButton", u"Создать через SDK"_s, false, false);
        row("showSourceButton", u"Просмотр исходника"_s, false);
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
        MainWindow& form = *window.form;
        for (const QCheckBox* box :
             {form.useChoicesCheck, form.incrementKeyCheck, form.appendCheck, form.incrementValueCheck})
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
        for (const ListBox* list : {form.tweakList, form.choiceLabels, form.choiceValues}) {
            QCOMPARE(list->count(), 0);
            QCOMPARE(list->SelectedLine(), -1);
        }
        QCOMPARE(Items(form.valueTypePicker), (QStringList{u"Вещественное"_s, u"Строка"_s, u"Число"_s}));
        QCOMPARE(Items(form.kindPicker), (QStringList{u"Обычное"_s, u"Список уидов"_s, u"Путь к файлу"_s, u"Битмаска"_s,
                                                      u"Уид программы"_s, u"Слайдер"_s}));
        QCOMPARE(Items(form.pathTargetPicker), (QStringList{u"Файл"_s, u"Папка"_s}));
        QCOMPARE(form.sdkList->currentIndex(), -1);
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
        MainWindow& form = *window.form;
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
        MainWindow& form = *window.form;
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
        MainWindow& form = *window.form;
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
        QTest::newRow("entryNameEdit") << u"Название пункта в плагине"_s;
        QTest::newRow("entryDescriptionEdit") << u"Описание пункта в плагине"_s;
        QTest::newRow("repositoryUidEdit") << u"Уид настройки в ценрепе (название файла с настройками)"_s;
        QTest::newRow("keyEdit") << u"Ключ (номер) настройки"_s;
        QTest::newRow("maximumEdit") << u"Для строкового воода это значение - максимальная длина строки."_s;
        QTest::newRow("separatorEdit") << u"Символ для разделения уидов в строке"_s;
        QTest::newRow("incrementKeyCheck")
            << u"После добавления твика увеличится номер ключа для добавления следующего"_s;
        QTest::newRow("incrementValueCheck")
            << u"После добавления цифрового значения, цифра в поле для добавления следующего увеличится"_s;
        QTest::newRow("pluginUidEdit") << u"Внутренний уид плагина"_s;
        QTest::newRow("packageNameEdit") << u"Название файла плагина"_s;
        QTest::newRow("appendCheck")
            << u"При открытии плагина вся информация добавится в конец уже открытого плагина"_s;
        QTest::newRow("associateButton") << u"Добавление ассоциации с *.zrk плагинами. По щелчку на них будет "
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
        QTest::newRow("titleNotice") << QColor(0, 0, 255);
        QTest::newRow("sendNotice") << QColor(128, 0, 0);
        QTest::newRow("serverNotice") << QColor(128, 0, 0);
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
        QVERIFY(!window.form->entryNameEdit->font().bold());
    }

    // Narrow, the window ends just before the choice group; wide, the whole group is inside it.
    // The user can change neither size, and there is no maximise button.
    void widths()
    {
        WindowFixture window;
        MainWindow& form = *window.form;
        QCOMPARE(form.windowTitle(), u"Zentri DevizaV"_s);
        QCOMPARE(form.OuterWidth(), 477);
        QCOMPARE(form.height(), 638);
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!form.rect().intersects(form.choiceGroup->geometry()));

        form.SetOuterWidth(MainWindow::kWideWidth);
        QCOMPARE(form.OuterWidth(), 767);
        QCOMPARE(form.height(), 638);
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(form.rect().contains(form.choiceGroup->geometry()));

        form.SetOuterWidth(MainWindow::kNarrowWidth);
        QCOMPARE(form.width(), 473);
    }

    // Tab visits the controls in the window's order, passing over hidden ones and the disabled
    // group; Shift+Tab visits them backwards. The focus starts on «Открыть».
    void tabOrder_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("order");
        const QStringList top{u"openButton"_s, u"entryNameEdit"_s,   u"repositoryUidEdit"_s,
                              u"keyEdit"_s,    u"valueTypePicker"_s, u"kindPicker"_s};
        const QStringList range{u"minimumEdit"_s, u"maximumEdit"_s};
        const QStringList group{u"choiceLabelEdit"_s,  u"choiceLabels"_s,        u"choiceValueEdit"_s,
                                u"choiceValues"_s,     u"incrementValueCheck"_s, u"deleteChoiceButton"_s,
                                u"saveChoiceButton"_s, u"addChoiceButton"_s};
        const QStringList bottom{u"deleteEntryButton"_s,     u"tweakList"_s,
                                 u"pluginTitleEdit"_s,       u"pluginUidEdit"_s,
                                 u"packageNameEdit"_s,       u"incrementKeyCheck"_s,
                                 u"savePluginButton"_s,      u"appendCheck"_s,
                                 u"associateButton"_s,       u"entryDescriptionEdit"_s,
                                 u"pluginDescriptionEdit"_s, u"saveEntryButton"_s,
                                 u"addEntryButton"_s,        u"moveEntryArrows"_s};
        QTest::newRow("as opened") << u"as opened"_s << top + range + QStringList{u"useChoicesCheck"_s} + bottom;
        QTest::newRow("choices") << u"choices"_s << top + range + QStringList{u"useChoicesCheck"_s} + group + bottom;
        QTest::newRow("uid list") << u"uid list"_s << top + bottom + QStringList{u"separatorEdit"_s};
        QTest::newRow("path") << u"path"_s << top + bottom + QStringList{u"pathTargetPicker"_s};
    }

    void tabOrder()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, order);
        WindowFixture window;
        MainWindow& form = *window.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.openButton);
        Arrange(form, state);

        QCOMPARE(TabCycle(form), order);
        QStringList backwards(order.crbegin(), order.crend());
        backwards.move(backwards.size() - 1, 0); // from openButton backwards
        QCOMPARE(TabCycle(form, Qt::ShiftModifier), backwards);
    }

    // The source window: a text field that fills it and follows its size, hidden until the source
    // view shows it.
    void sourceWindow()
    {
        SourceWindow sourceWindow;
        QCOMPARE(sourceWindow.windowTitle(), u"Form2"_s);
        QVERIFY(sourceWindow.isHidden());
        QCOMPARE(sourceWindow.pos(), QPoint(0, 0));
        QCOMPARE(sourceWindow.size(), QSize(400, 564));
        QCOMPARE(sourceWindow.sourceText->objectName(), u"sourceText"_s);
        QVERIFY(sourceWindow.sourceText->toPlainText().isEmpty());
        QVERIFY(!sourceWindow.sourceText->isReadOnly());
        QCOMPARE(sourceWindow.sourceText->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(sourceWindow.sourceText->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(sourceWindow.sourceText->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        sourceWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sourceWindow));
        QCOMPARE(sourceWindow.sourceText->geometry(), QRect(0, 0, 399, 563));
        sourceWindow.resize(500, 300);
        QTRY_COMPARE(sourceWindow.sourceText->geometry(), QRect(0, 0, 499, 299));
    }
};

ZENTRI_TEST(MainWindowLayoutTest)
#include "MainWindowLayoutTest.moc"
