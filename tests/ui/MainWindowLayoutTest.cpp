// The main window as it opens: every control with its kind, place, text and state, the captions
// fitting their controls, hints, notice colours, the two widths, the tab order, and the source window.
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

// The names of the controls the Tab key visits, from Button12 until it comes back to it.
QStringList TabCycle(TForm1& form)
{
    form.Button12->setFocus();
    QStringList visited;
    for (int i = 0; i < 60; ++i) {
        visited.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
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
    void controls_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");   // not hidden by itself
        QTest::addColumn<bool>("enabled"); // takes input, the group's state included

        const auto row = [](const char* name, const char* kind, QRect geometry, const QString& text, bool shown = true,
                            bool enabled = true) {
            QTest::newRow(name) << QString::fromLatin1(kind) << geometry << text << shown << enabled;
        };
        // The entry editor.
        row("TweakName", "QLineEdit", {8, 13, 225, 23}, u"Твик =)"_s);
        row("TweakDescr", "QPlainTextEdit", {8, 37, 225, 194}, u"Твикнутое описание =)"_s);
        row("Label3", "QLabel", {242, 16, 27, 13}, u"Уид: "_s);
        row("RepUID", "QLineEdit", {271, 13, 74, 21}, u"0x12345678"_s);
        row("Label4", "QLabel", {351, 16, 32, 13}, u"Ключ:"_s);
        row("RepKey", "QLineEdit", {389, 13, 78, 21}, u"1"_s);
        row("Label5", "QLabel", {242, 48, 72, 13}, u"Тип значения:"_s);
        row("KeyType", "QComboBox", {320, 45, 148, 19}, u"Число"_s);
        row("Label6", "QLabel", {240, 71, 73, 13}, u"Вид значения:"_s);
        row("KeyView", "QComboBox", {319, 70, 148, 19}, u"Обычное"_s);
        row("isCombo", "QCheckBox", {339, 95, 129, 17}, u"Использовать комбо"_s);
        row("Label7", "QLabel", {242, 118, 122, 13}, u"Минимальное значение:"_s);
        row("MinValue", "QLineEdit", {381, 115, 84, 21}, u"0"_s);
        row("Label8", "QLabel", {242, 146, 127, 13}, u"Максимальное значение:"_s);
        row("MaxValue", "QLineEdit", {381, 143, 84, 21}, u"0x7fffffff"_s);
        row("LabeledEdit1", "QLineEdit", {310, 118, 25, 21}, QString(), false);
        row("LabeledEdit1Label", "QLabel", {241, 122, 66, 13}, u"Разделитель"_s, false);
        row("Label15", "QLabel", {260, 119, 36, 13}, u"Выбор:"_s, false);
        row("ComboBox1", "QComboBox", {303, 116, 145, 21}, u"Файл"_s, false);
        row("IncKey", "QCheckBox", {242, 189, 149, 17}, u"Увеличить номер ключа"_s);
        row("Button4", "QPushButton", {239, 206, 230, 25}, u"Добавить"_s);
        row("Button6", "QPushButton", {8, 237, 385, 25}, u"Сохранить"_s);
        row("Button3", "QPushButton", {393, 237, 76, 25}, u"Удалить"_s);
        // The tweak list.
        row("RepoList", "zentri::TListBox", {8, 263, 440, 161}, QString());
        row("SpinButton1", "zentri::TSpinButton", {449, 263, 20, 161}, QString());
        // The choice group, disabled with everything in it; its controls are placed within it.
        row("GroupBox1", "QGroupBox", {474, 8, 285, 447}, u"Комбо"_s, true, false);
        row("Label9", "QLabel", {18, 14, 59, 13}, u"Элементов:"_s, true, false);
        row("ComboNum", "QLabel", {83, 14, 6, 13}, u"0"_s, true, false);
        row("Label1", "QLabel", {7, 37, 29, 13}, u"Текст"_s, true, false);
        row("NewComboName", "QLineEdit", {48, 33, 225, 23}, QString(), true, false);
        row("Label2", "QLabel", {7, 58, 28, 13}, u"Знач."_s, true, false);
        row("NewComboValue", "QLineEdit", {48, 54, 224, 23}, u"0"_s, true, false);
        row("Button7", "QPushButton", {16, 78, 132, 27}, u"Сохранить"_s, true, false);
        row("Button1", "QPushButton", {147, 78, 126, 27}, u"Добавить"_s, true, false);
        row("ComboListNames", "zentri::TListBox", {16, 106, 199, 307}, QString(), true, false);
        row("ComboListValues", "zentri::TListBox", {215, 106, 57, 307}, QString(), true, false);
        row("CheckBox2", "QCheckBox", {16, 419, 137, 17}, u"Увеличивать значение"_s, true, false);
        row("Button2", "QPushButton", {216, 419, 56, 20}, u"Удалить"_s, true, false);
        // The plugin header and the file actions.
        row("Label10", "QLabel", {9, 438, 40, 13}, u"Плагин:"_s);
        row("SetName", "QLineEdit", {75, 434, 393, 23}, u"Название плагина"_s);
        row("Label11", "QLabel", {8, 465, 49, 13}, u"Описание"_s);
        row("SetDescr", "QPlainTextEdit", {75, 461, 393, 50}, u"Описание плагина"_s);
        row("Label19", "QLabel", {114, 517, 70, 13}, u"Файл плагина"_s);
        row("PluginName", "QLineEdit", {191, 514, 107, 21}, u"my_tweak"_s);
        row("Label12", "QLabel", {321, 517, 98, 13}, u"Уид плагина: 0хfac"_s);
        row("SetUID", "QLineEdit", {425, 514, 44, 21}, u"00000"_s);
        row("Button12", "QPushButton", {8, 541, 244, 25}, u"Открыть"_s);
        row("Button11", "QPushButton", {251, 541, 223, 25}, u"Сохранить"_s);
        row("CheckBox1", "QCheckBox", {11, 566, 86, 17}, u"добавление"_s);
        row("Button13", "QPushButton", {117, 566, 135, 25}, u"Ассоциация плагинов"_s);
        // The notices.
        row("Label18", "QLabel", {2, 618, 443, 13},
            u"  Хорошие плагины будут добавлены на сервер для скачки из приложения!"_s);
        // The dormant SDK conversion and source view.
        row("Label13", "QLabel", {542, 495, 23, 13}, u"SDK:"_s, false);
        row("SDKList", "QComboBox", {542, 514, 223, 21}, QString(), false);
        row("Button5", "QPushButton", {564, 541, 137, 25}, u"Создать через SDK"_s, false, false);
        row("Button10", "QPushButton", {625, 605, 59, 25}, u"Просмотр исходника"_s, false);
    }

    void controls()
    {
        QFETCH(QString, className);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(bool, shown);
        QFETCH(bool, enabled);

        WindowFixture window;
        const auto* control = window.form->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(control);
        QVERIFY2(control->inherits(className.toLatin1().constData()), control->metaObject()->className());
        // Labels and check boxes keep their place and may grow by what their caption needs.
        if (qobject_cast<const QLabel*>(control) || qobject_cast<const QCheckBox*>(control)) {
            QCOMPARE(control->pos(), geometry.topLeft());
            QCOMPARE(control->height(), geometry.height());
            QVERIFY2(control->width() >= geometry.width() && control->width() <= geometry.width() + 4,
                     qPrintable(QString::number(control->width())));
        } else {
            QCOMPARE(control->geometry(), geometry);
        }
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

    // A caption cut off by its control's edge reads wrong, so each that can be shown must fit in
    // the window's font.
    void captionsFit()
    {
        WindowFixture window;
        window.form->LabeledEdit1->setVisible(true);
        QStringList cut;
        for (const QWidget* control : window.form->findChildren<QWidget*>()) {
            if (control->isHidden() && control != window.form->Label15 && control != window.form->ComboBox1)
                continue; // the dormant controls are never shown
            int needed = 0;
            if (const auto* label = qobject_cast<const QLabel*>(control))
                needed = label->fontMetrics().horizontalAdvance(label->text());
            else if (qobject_cast<const QCheckBox*>(control))
                needed = control->sizeHint().width();
            else if (const auto* button = qobject_cast<const QPushButton*>(control))
                needed = button->fontMetrics().horizontalAdvance(button->text()) + 4;
            if (needed > control->width())
                cut.append(u"%1 needs %2 of %3"_s.arg(control->objectName()).arg(needed).arg(control->width()));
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
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("Label17") << QRect(343, 572, 122, 13) << QColor(0, 0, 255);
        QTest::newRow("Label16") << QRect(8, 603, 425, 13) << QColor(128, 0, 0);
        QTest::newRow("Label18") << QRect(2, 618, 443, 13) << QColor(128, 0, 0);
    }

    void notices()
    {
        QFETCH(QRect, geometry);
        QFETCH(QColor, colour);
        WindowFixture window;
        const auto* notice = window.form->findChild<QLabel*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(notice);
        QCOMPARE(notice->geometry(), geometry);
        QVERIFY(notice->isVisibleTo(window.form.get()));
        QVERIFY(!notice->text().trimmed().isEmpty());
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

    // Tab visits the controls in their order, passing over hidden ones and the disabled group;
    // once the group is enabled its controls take their turn after "Использовать комбо".
    void tabOrder()
    {
        WindowFixture window;
        TForm1& form = *window.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(QApplication::focusWidget(), form.Button12);

        const QStringList before{u"Button12"_s, u"TweakName"_s, u"RepUID"_s,   u"RepKey"_s, u"KeyType"_s,
                                 u"KeyView"_s,  u"MinValue"_s,  u"MaxValue"_s, u"isCombo"_s};
        const QStringList after{u"Button3"_s,  u"RepoList"_s, u"SetName"_s,   u"SetUID"_s,     u"PluginName"_s,
                                u"IncKey"_s,   u"Button11"_s, u"CheckBox1"_s, u"Button13"_s,   u"TweakDescr"_s,
                                u"SetDescr"_s, u"Button6"_s,  u"Button4"_s,   u"SpinButton1"_s};
        QCOMPARE(TabCycle(form), before + after);

        form.SetOuterWidth(TForm1::kWideWidth);
        form.GroupBox1->setEnabled(true);
        const QStringList group{u"NewComboName"_s, u"ComboListNames"_s, u"NewComboValue"_s, u"ComboListValues"_s,
                                u"CheckBox2"_s,    u"Button2"_s,        u"Button7"_s,       u"Button1"_s};
        QCOMPARE(TabCycle(form), before + group + after);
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
