// The main window's controls: kind, name, place and size in pixels, text, initial state, font,
// hint and the order in which the Tab key visits them.
#include "LabeledEdit.h"
#include "SpinButton.h"
#include "Unit1.h"
#include "WindowFonts.h"
#include "model/Codes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStylePainter>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zentri {
namespace {

template <typename Control> Control* Place(Control* control, const QString& name, QRect geometry)
{
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

// Labels and check boxes size themselves to their caption, as the layout's were: never narrower
// than placed, wider by the pixel or two a caption may need in this font, so no caption is cut.
template <typename Control> Control* FitCaption(Control* control)
{
    control->resize(std::max(control->width(), control->sizeHint().width()), control->height());
    return control;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, QRect geometry, const QString& text)
{
    auto* label = Place(new QLabel(text, parent), name, geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return FitCaption(label);
}

// A field for user text takes its font before its text, so the text is laid out once, in that font.
QLineEdit* MakeEdit(QWidget* parent, const QString& name, QRect geometry, const QString& text,
                    const QFont* font = nullptr)
{
    auto* edit = Place(new QLineEdit(parent), name, geometry);
    if (font)
        edit->setFont(*font);
    edit->setText(text);
    return edit;
}

// Multi-line, wrapping at the field's edge, without scroll bars; Tab leaves the field.
QPlainTextEdit* MakeMemo(QWidget* parent, const QString& name, QRect geometry, const QString& text,
                         const QFont* font = nullptr)
{
    auto* memo = Place(new QPlainTextEdit(parent), name, geometry);
    if (font)
        memo->setFont(*font);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setTabChangesFocus(true);
    memo->setPlainText(text);
    return memo;
}

// A list the user picks from and cannot type into.
QComboBox* MakeDropDown(QWidget* parent, const QString& name, QRect geometry, const QStringList& items, int selected)
{
    auto* list = Place(new QComboBox(parent), name, geometry);
    list->addItems(items);
    list->setCurrentIndex(selected);
    return list;
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, QRect geometry, const QString& caption)
{
    return FitCaption(Place(new QCheckBox(caption, parent), name, geometry));
}

QPushButton* MakeButton(QWidget* parent, const QString& name, QRect geometry, const QString& caption)
{
    auto* button = Place(new QPushButton(caption, parent), name, geometry);
    button->setAutoDefault(false);
    return button;
}

QLabel* MakeNotice(QWidget* parent, const QString& name, QRect geometry, QColor colour, const QString& text)
{
    auto* notice = Place(new QLabel(text, parent), name, geometry);
    notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notice->setFont(NoticeFont());
    FitCaption(notice);
    QPalette palette = notice->palette();
    palette.setColor(QPalette::WindowText, colour);
    notice->setPalette(palette);
    return notice;
}

// A group box whose caption sits on its frame's top line, so the controls placed from the
// group's top edge (the first row at 14) fall inside the frame as they were laid out.
class CaptionOnFrameGroupBox : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        // An etched frame: a shadow line with a light line inside it.
        const QRect frame = rect().adjusted(0, metrics.height() / 2, 0, 0);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(frame.adjusted(0, 0, -2, -2));
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(frame.adjusted(1, 1, -1, -1));

        const QRect caption(7, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
        painter.fillRect(caption, palette().brush(QPalette::Window));
        painter.drawItemText(caption, Qt::AlignCenter, palette(), isEnabled(), title(), QPalette::WindowText);
    }
};

template <std::size_t N> QStringList Labels(const std::array<CodeLabel, N>& codes)
{
    QStringList labels;
    for (const CodeLabel& code : codes)
        labels.append(QString::fromUtf16(code.label));
    return labels;
}

} // namespace

void TForm1::BuildEditor()
{
    // The fields start with what the entry editor model starts with.
    const EntryFields& fields = m_editor.Fields();
    const QFont userText = UserTextFont();
    TweakName = MakeEdit(this, u"TweakName"_s, {8, 13, 225, 23}, fields.name, &userText);
    TweakDescr = MakeMemo(this, u"TweakDescr"_s, {8, 37, 225, 194}, fields.description, &userText);
    Label3 = MakeLabel(this, u"Label3"_s, {242, 16, 27, 13}, u"Уид: "_s);
    RepUID = MakeEdit(this, u"RepUID"_s, {271, 13, 74, 21}, fields.uid);
    Label4 = MakeLabel(this, u"Label4"_s, {351, 16, 32, 13}, u"Ключ:"_s);
    RepKey = MakeEdit(this, u"RepKey"_s, {389, 13, 78, 21}, fields.key);
    Label5 = MakeLabel(this, u"Label5"_s, {242, 48, 72, 13}, u"Тип значения:"_s);
    KeyType = MakeDropDown(this, u"KeyType"_s, {320, 45, 148, 19}, Labels(kValueTypes), fields.type);
    Label6 = MakeLabel(this, u"Label6"_s, {240, 71, 73, 13}, u"Вид значения:"_s);
    KeyView = MakeDropDown(this, u"KeyView"_s, {319, 70, 148, 19}, Labels(kViewKinds), fields.kind);
    isCombo = MakeCheckBox(this, u"isCombo"_s, {339, 95, 129, 17}, u"Использовать комбо"_s);
    Label7 = MakeLabel(this, u"Label7"_s, {242, 118, 122, 13}, u"Минимальное значение:"_s);
    MinValue = MakeEdit(this, u"MinValue"_s, {381, 115, 84, 21}, fields.minimum);
    Label8 = MakeLabel(this, u"Label8"_s, {242, 146, 127, 13}, u"Максимальное значение:"_s);
    MaxValue = MakeEdit(this, u"MaxValue"_s, {381, 143, 84, 21}, fields.maximum);

    // The kind-dependent fields share the row of the minimum; one set is shown at a time.
    LabeledEdit1 = Place(new TLabeledEdit(u"Разделитель"_s, {66, 13}, this), u"LabeledEdit1"_s, {310, 118, 25, 21});
    LabeledEdit1->EditLabel()->setObjectName(u"LabeledEdit1Label"_s);
    LabeledEdit1->PlaceLabel();
    LabeledEdit1->setVisible(false);
    Label15 = MakeLabel(this, u"Label15"_s, {260, 119, 36, 13}, u"Выбор:"_s);
    Label15->setVisible(false);
    ComboBox1 = MakeDropDown(this, u"ComboBox1"_s, {303, 116, 145, 21}, {u"Файл"_s, u"Папка"_s}, 0);
    ComboBox1->setVisible(false);

    IncKey = MakeCheckBox(this, u"IncKey"_s, {242, 189, 149, 17}, u"Увеличить номер ключа"_s);
    Button4 = MakeButton(this, u"Button4"_s, {239, 206, 230, 25}, u"Добавить"_s);
    Button6 = MakeButton(this, u"Button6"_s, {8, 237, 385, 25}, u"Сохранить"_s);
    Button3 = MakeButton(this, u"Button3"_s, {393, 237, 76, 25}, u"Удалить"_s);

    TweakName->setToolTip(u"Название пункта в плагине"_s);
    TweakDescr->setToolTip(u"Описание пункта в плагине"_s);
    RepUID->setToolTip(u"Уид настройки в ценрепе (название файла с настройками)"_s);
    RepKey->setToolTip(u"Ключ (номер) настройки"_s);
    MaxValue->setToolTip(u"Для строкового воода это значение - максимальная длина строки."_s);
    LabeledEdit1->setToolTip(u"Символ для разделения уидов в строке"_s);
    IncKey->setToolTip(u"После добавления твика увеличится номер ключа для добавления следующего"_s);
}

void TForm1::BuildTweakList()
{
    RepoList = Place(new TListBox(15, this), u"RepoList"_s, {8, 263, 440, 161});
    RepoList->setFont(UserTextFont());
    SpinButton1 = Place(new TSpinButton(this), u"SpinButton1"_s, {449, 263, 20, 161});
}

void TForm1::BuildChoiceGroup()
{
    // Placed to the right of the editor, outside the narrow window; disabled until choices are used.
    GroupBox1 = Place(new CaptionOnFrameGroupBox(u"Комбо"_s, this), u"GroupBox1"_s, {474, 8, 285, 447});
    GroupBox1->setEnabled(false);
    QWidget* group = GroupBox1;
    Label9 = MakeLabel(group, u"Label9"_s, {18, 14, 59, 13}, u"Элементов:"_s);
    ComboNum = MakeLabel(group, u"ComboNum"_s, {83, 14, 6, 13}, m_editor.ChoiceCount());
    Label1 = MakeLabel(group, u"Label1"_s, {7, 37, 29, 13}, u"Текст"_s);
    const QFont userText = UserTextFont();
    NewComboName = MakeEdit(group, u"NewComboName"_s, {48, 33, 225, 23}, m_editor.ChoiceLabel(), &userText);
    Label2 = MakeLabel(group, u"Label2"_s, {7, 58, 28, 13}, u"Знач."_s);
    NewComboValue = MakeEdit(group, u"NewComboValue"_s, {48, 54, 224, 23}, m_editor.ChoiceValue(), &userText);
    Button7 = MakeButton(group, u"Button7"_s, {16, 78, 132, 27}, u"Сохранить"_s);
    Button1 = MakeButton(group, u"Button1"_s, {147, 78, 126, 27}, u"Добавить"_s);
    // Labels and values side by side, so each pair reads as one line.
    ComboListNames = Place(new TListBox(13, group), u"ComboListNames"_s, {16, 106, 199, 307});
    ComboListValues = Place(new TListBox(13, group), u"ComboListValues"_s, {215, 106, 57, 307});
    CheckBox2 = MakeCheckBox(group, u"CheckBox2"_s, {16, 419, 137, 17}, u"Увеличивать значение"_s);
    Button2 = MakeButton(group, u"Button2"_s, {216, 419, 56, 20}, u"Удалить"_s);

    CheckBox2->setToolTip(u"После добавления цифрового значения, цифра в поле для добавления следующего увеличится"_s);
}

void TForm1::BuildHeader()
{
    const PluginHeader newPlugin;
    const QFont userText = UserTextFont();
    Label10 = MakeLabel(this, u"Label10"_s, {9, 438, 40, 13}, u"Плагин:"_s);
    SetName = MakeEdit(this, u"SetName"_s, {75, 434, 393, 23}, newPlugin.SetName, &userText);
    Label11 = MakeLabel(this, u"Label11"_s, {8, 465, 49, 13}, u"Описание"_s);
    SetDescr = MakeMemo(this, u"SetDescr"_s, {75, 461, 393, 50}, newPlugin.SetDescr, &userText);
    Label19 = MakeLabel(this, u"Label19"_s, {114, 517, 70, 13}, u"Файл плагина"_s);
    PluginName = MakeEdit(this, u"PluginName"_s, {191, 514, 107, 21}, newPlugin.PluginName);
    // Reads together with the field after it as the repository UID in hexadecimal.
    Label12 = MakeLabel(this, u"Label12"_s, {321, 517, 98, 13}, u"Уид плагина: 0хfac"_s);
    SetUID = MakeEdit(this, u"SetUID"_s, {425, 514, 44, 21}, newPlugin.SetUID);
    Button12 = MakeButton(this, u"Button12"_s, {8, 541, 244, 25}, u"Открыть"_s);
    Button11 = MakeButton(this, u"Button11"_s, {251, 541, 223, 25}, u"Сохранить"_s);
    CheckBox1 = MakeCheckBox(this, u"CheckBox1"_s, {11, 566, 86, 17}, u"добавление"_s);
    Button13 = MakeButton(this, u"Button13"_s, {117, 566, 135, 25}, u"Ассоциация плагинов"_s);

    SetUID->setToolTip(u"Внутренний уид плагина"_s);
    PluginName->setToolTip(u"Название файла плагина"_s);
    CheckBox1->setToolTip(u"При открытии плагина вся информация добавится в конец уже открытого плагина"_s);
    Button13->setToolTip(u"Добавление ассоциации с *.zrk плагинами. По щелчку на них будет запускаться приложение "
                         u"с загруженным плагином."_s);
}

void TForm1::BuildNotices()
{
    const QColor blue(0, 0, 255);
    const QColor maroon(128, 0, 0);
    Label17 = MakeNotice(this, u"Label17"_s, {343, 572, 122, 13}, blue, u"Zentri DevizaV"_s);
    Label16 = MakeNotice(this, u"Label16"_s, {8, 603, 425, 13}, maroon,
                         u"Присылайте готовые плагины авторам Zentri на проверку!"_s);
    Label18 = MakeNotice(this, u"Label18"_s, {2, 618, 443, 13}, maroon,
                         u"  Хорошие плагины будут добавлены на сервер для скачки из приложения!"_s);
}

void TForm1::BuildDormant()
{
    // The SDK conversion and the source view: complete, but no control that reaches them is shown.
    Label13 = MakeLabel(this, u"Label13"_s, {542, 495, 23, 13}, u"SDK:"_s);
    SDKList = MakeDropDown(this, u"SDKList"_s, {542, 514, 223, 21}, {}, -1);
    Button5 = MakeButton(this, u"Button5"_s, {564, 541, 137, 25}, u"Создать через SDK"_s);
    Button10 = MakeButton(this, u"Button10"_s, {625, 605, 59, 25}, u"Просмотр исходника"_s);
    for (QWidget* dormant : {static_cast<QWidget*>(Label13), static_cast<QWidget*>(SDKList),
                             static_cast<QWidget*>(Button5), static_cast<QWidget*>(Button10)})
        dormant->setVisible(false);
    Button5->setEnabled(false); // the source view enables it once there is a source to convert
}

void TForm1::SetTabOrder()
{
    // The choice group's controls take their turn where the group stands in the order; hidden
    // and disabled controls are passed over.
    const QList<QWidget*> order{
        Button12, TweakName,    RepUID,         RepKey,        KeyType,         KeyView,    MinValue, MaxValue,
        isCombo,  NewComboName, ComboListNames, NewComboValue, ComboListValues, CheckBox2,  Button2,  Button7,
        Button1,  Button3,      RepoList,       Button5,       SetName,         SetUID,     Button10, PluginName,
        IncKey,   SDKList,      Button11,       CheckBox1,     Button13,        TweakDescr, SetDescr, Button6,
        Button4,  SpinButton1,  LabeledEdit1,   ComboBox1,
    };
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

} // namespace zentri
