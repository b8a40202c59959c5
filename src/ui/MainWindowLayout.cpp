// The main window's controls: kind, name, place and size in pixels, text, initial state, font,
// hint and the order in which the Tab key visits them.
#include "LabeledEdit.h"
#include "MainWindow.h"
#include "SpinButton.h"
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
QPlainTextEdit* MakeTextArea(QWidget* parent, const QString& name, QRect geometry, const QString& text,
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

void MainWindow::BuildEditor()
{
    // The fields start with what the entry editor model starts with.
    const EntryFields& fields = m_editor.Fields();
    const QFont userText = UserTextFont();
    entryNameEdit = MakeEdit(this, u"entryNameEdit"_s, {8, 13, 225, 23}, fields.name, &userText);
    entryDescriptionEdit =
        MakeTextArea(this, u"entryDescriptionEdit"_s, {8, 37, 225, 194}, fields.description, &userText);
    repositoryUidLabel = MakeLabel(this, u"repositoryUidLabel"_s, {242, 16, 27, 13}, u"Уид: "_s);
    repositoryUidEdit = MakeEdit(this, u"repositoryUidEdit"_s, {271, 13, 74, 21}, fields.uid);
    keyLabel = MakeLabel(this, u"keyLabel"_s, {351, 16, 32, 13}, u"Ключ:"_s);
    keyEdit = MakeEdit(this, u"keyEdit"_s, {389, 13, 78, 21}, fields.key);
    valueTypeLabel = MakeLabel(this, u"valueTypeLabel"_s, {242, 48, 72, 13}, u"Тип значения:"_s);
    valueTypePicker = MakeDropDown(this, u"valueTypePicker"_s, {320, 45, 148, 19}, Labels(kValueTypes), fields.type);
    kindLabel = MakeLabel(this, u"kindLabel"_s, {240, 71, 73, 13}, u"Вид значения:"_s);
    kindPicker = MakeDropDown(this, u"kindPicker"_s, {319, 70, 148, 19}, Labels(kViewKinds), fields.kind);
    useChoicesCheck = MakeCheckBox(this, u"useChoicesCheck"_s, {339, 95, 129, 17}, u"Использовать комбо"_s);
    minimumLabel = MakeLabel(this, u"minimumLabel"_s, {242, 118, 122, 13}, u"Минимальное значение:"_s);
    minimumEdit = MakeEdit(this, u"minimumEdit"_s, {381, 115, 84, 21}, fields.minimum);
    maximumLabel = MakeLabel(this, u"maximumLabel"_s, {242, 146, 127, 13}, u"Максимальное значение:"_s);
    maximumEdit = MakeEdit(this, u"maximumEdit"_s, {381, 143, 84, 21}, fields.maximum);

    // The kind-dependent fields share the row of the minimum; one set is shown at a time.
    separatorEdit = Place(new LabeledEdit(u"Разделитель"_s, {66, 13}, this), u"separatorEdit"_s, {310, 118, 25, 21});
    separatorEdit->EditLabel()->setObjectName(u"separatorLabel"_s);
    separatorEdit->PlaceLabel();
    separatorEdit->setVisible(false);
    pathTargetLabel = MakeLabel(this, u"pathTargetLabel"_s, {260, 119, 36, 13}, u"Выбор:"_s);
    pathTargetLabel->setVisible(false);
    pathTargetPicker = MakeDropDown(this, u"pathTargetPicker"_s, {303, 116, 145, 21}, {u"Файл"_s, u"Папка"_s}, 0);
    pathTargetPicker->setVisible(false);

    incrementKeyCheck = MakeCheckBox(this, u"incrementKeyCheck"_s, {242, 189, 149, 17}, u"Увеличить номер ключа"_s);
    addEntryButton = MakeButton(this, u"addEntryButton"_s, {239, 206, 230, 25}, u"Добавить"_s);
    saveEntryButton = MakeButton(this, u"saveEntryButton"_s, {8, 237, 385, 25}, u"Сохранить"_s);
    deleteEntryButton = MakeButton(this, u"deleteEntryButton"_s, {393, 237, 76, 25}, u"Удалить"_s);

    entryNameEdit->setToolTip(u"Название пункта в плагине"_s);
    entryDescriptionEdit->setToolTip(u"Описание пункта в плагине"_s);
    repositoryUidEdit->setToolTip(u"Уид настройки в ценрепе (название файла с настройками)"_s);
    keyEdit->setToolTip(u"Ключ (номер) настройки"_s);
    maximumEdit->setToolTip(u"Для строкового воода это значение - максимальная длина строки."_s);
    separatorEdit->setToolTip(u"Символ для разделения уидов в строке"_s);
    incrementKeyCheck->setToolTip(u"После добавления твика увеличится номер ключа для добавления следующего"_s);
}

void MainWindow::BuildTweakList()
{
    tweakList = Place(new ListBox(15, this), u"tweakList"_s, {8, 263, 440, 161});
    tweakList->setFont(UserTextFont());
    moveEntryArrows = Place(new SpinButton(this), u"moveEntryArrows"_s, {449, 263, 20, 161});
}

void MainWindow::BuildChoiceGroup()
{
    // Placed to the right of the editor, outside the narrow window; disabled until choices are used.
    choiceGroup = Place(new CaptionOnFrameGroupBox(u"Комбо"_s, this), u"choiceGroup"_s, {474, 8, 285, 447});
    choiceGroup->setEnabled(false);
    QWidget* group = choiceGroup;
    choiceCountCaption = MakeLabel(group, u"choiceCountCaption"_s, {18, 14, 59, 13}, u"Элементов:"_s);
    choiceCountLabel = MakeLabel(group, u"choiceCountLabel"_s, {83, 14, 6, 13}, m_editor.ChoiceCount());
    choiceLabelCaption = MakeLabel(group, u"choiceLabelCaption"_s, {7, 37, 29, 13}, u"Текст"_s);
    const QFont userText = UserTextFont();
    choiceLabelEdit = MakeEdit(group, u"choiceLabelEdit"_s, {48, 33, 225, 23}, m_editor.ChoiceLabel(), &userText);
    choiceValueCaption = MakeLabel(group, u"choiceValueCaption"_s, {7, 58, 28, 13}, u"Знач."_s);
    choiceValueEdit = MakeEdit(group, u"choiceValueEdit"_s, {48, 54, 224, 23}, m_editor.ChoiceValue(), &userText);
    saveChoiceButton = MakeButton(group, u"saveChoiceButton"_s, {16, 78, 132, 27}, u"Сохранить"_s);
    addChoiceButton = MakeButton(group, u"addChoiceButton"_s, {147, 78, 126, 27}, u"Добавить"_s);
    // Labels and values side by side, so each pair reads as one line.
    choiceLabels = Place(new ListBox(13, group), u"choiceLabels"_s, {16, 106, 199, 307});
    choiceValues = Place(new ListBox(13, group), u"choiceValues"_s, {215, 106, 57, 307});
    incrementValueCheck = MakeCheckBox(group, u"incrementValueCheck"_s, {16, 419, 137, 17}, u"Увеличивать значение"_s);
    deleteChoiceButton = MakeButton(group, u"deleteChoiceButton"_s, {216, 419, 56, 20}, u"Удалить"_s);

    incrementValueCheck->setToolTip(
        u"После добавления цифрового значения, цифра в поле для добавления следующего увеличится"_s);
}

void MainWindow::BuildHeader()
{
    const PluginHeader newPlugin;
    const QFont userText = UserTextFont();
    pluginTitleLabel = MakeLabel(this, u"pluginTitleLabel"_s, {9, 438, 40, 13}, u"Плагин:"_s);
    pluginTitleEdit = MakeEdit(this, u"pluginTitleEdit"_s, {75, 434, 393, 23}, newPlugin.title, &userText);
    pluginDescriptionLabel = MakeLabel(this, u"pluginDescriptionLabel"_s, {8, 465, 49, 13}, u"Описание"_s);
    pluginDescriptionEdit =
        MakeTextArea(this, u"pluginDescriptionEdit"_s, {75, 461, 393, 50}, newPlugin.description, &userText);
    packageNameLabel = MakeLabel(this, u"packageNameLabel"_s, {114, 517, 70, 13}, u"Файл плагина"_s);
    packageNameEdit = MakeEdit(this, u"packageNameEdit"_s, {191, 514, 107, 21}, newPlugin.packageName);
    // Reads together with the field after it as the repository UID in hexadecimal.
    pluginUidLabel = MakeLabel(this, u"pluginUidLabel"_s, {321, 517, 98, 13}, u"Уид плагина: 0хfac"_s);
    pluginUidEdit = MakeEdit(this, u"pluginUidEdit"_s, {425, 514, 44, 21}, newPlugin.uidDigits);
    openButton = MakeButton(this, u"openButton"_s, {8, 541, 244, 25}, u"Открыть"_s);
    savePluginButton = MakeButton(this, u"savePluginButton"_s, {251, 541, 223, 25}, u"Сохранить"_s);
    appendCheck = MakeCheckBox(this, u"appendCheck"_s, {11, 566, 86, 17}, u"добавление"_s);
    associateButton = MakeButton(this, u"associateButton"_s, {117, 566, 135, 25}, u"Ассоциация плагинов"_s);

    pluginUidEdit->setToolTip(u"Внутренний уид плагина"_s);
    packageNameEdit->setToolTip(u"Название файла плагина"_s);
    appendCheck->setToolTip(u"При открытии плагина вся информация добавится в конец уже открытого плагина"_s);
    associateButton->setToolTip(
        u"Добавление ассоциации с *.zrk плагинами. По щелчку на них будет запускаться приложение "
        u"с загруженным плагином."_s);
}

void MainWindow::BuildNotices()
{
    const QColor blue(0, 0, 255);
    const QColor maroon(128, 0, 0);
    titleNotice = MakeNotice(this, u"titleNotice"_s, {343, 572, 122, 13}, blue, u"Zentri DevizaV"_s);
    sendNotice = MakeNotice(this, u"sendNotice"_s, {8, 603, 425, 13}, maroon,
                            u"Присылайте готовые плагины авторам Zentri на проверку!"_s);
    serverNotice = MakeNotice(this, u"serverNotice"_s, {2, 618, 443, 13}, maroon,
                              u"  Хорошие плагины будут добавлены на сервер для скачки из приложения!"_s);
}

void MainWindow::BuildDormant()
{
    // The SDK conversion and the source view: complete, but no control that reaches them is shown.
    sdkLabel = MakeLabel(this, u"sdkLabel"_s, {542, 495, 23, 13}, u"SDK:"_s);
    sdkList = MakeDropDown(this, u"sdkList"_s, {542, 514, 223, 21}, {}, -1);
    buildWithSdkButton = MakeButton(this, u"buildWithSdkButton"_s, {564, 541, 137, 25}, u"Создать через SDK"_s);
    showSourceButton = MakeButton(this, u"showSourceButton"_s, {625, 605, 59, 25}, u"Просмотр исходника"_s);
    for (QWidget* dormant : {static_cast<QWidget*>(sdkLabel), static_cast<QWidget*>(sdkList),
                             static_cast<QWidget*>(buildWithSdkButton), static_cast<QWidget*>(showSourceButton)})
        dormant->setVisible(false);
    buildWithSdkButton->setEnabled(false); // the source view enables it once there is a source to convert
}

void MainWindow::SetTabOrder()
{
    // The choice group's controls take their turn where the group stands in the order; hidden
    // and disabled controls are passed over.
    const QList<QWidget*> order{
        openButton,
        entryNameEdit,
        repositoryUidEdit,
        keyEdit,
        valueTypePicker,
        kindPicker,
        minimumEdit,
        maximumEdit,
        useChoicesCheck,
        choiceLabelEdit,
        choiceLabels,
        choiceValueEdit,
        choiceValues,
        incrementValueCheck,
        deleteChoiceButton,
        saveChoiceButton,
        addChoiceButton,
        deleteEntryButton,
        tweakList,
        buildWithSdkButton,
        pluginTitleEdit,
        pluginUidEdit,
        showSourceButton,
        packageNameEdit,
        incrementKeyCheck,
        sdkList,
        savePluginButton,
        appendCheck,
        associateButton,
        entryDescriptionEdit,
        pluginDescriptionEdit,
        saveEntryButton,
        addEntryButton,
        moveEntryArrows,
        separatorEdit,
        pathTargetPicker,
    };
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

} // namespace zentri
