// The main window's frame, the guard every handler runs through, and the wiring of each control's
// events to its handler.
#include "MainWindow.h"

#include "LabeledEdit.h"
#include "SpinButton.h"
#include "WindowFonts.h"
#include "WindowIcon.h"
#include "WindowPalette.h"
#include "base/Error.h"
#include "base/Prompts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace zentri {

MainWindow::MainWindow(const ProgramFolders& folders, const QStringList& arguments, Prompts& prompts,
                       OpenDialog& openDialog, QWidget* parent)
    : QWidget(parent), m_pluginsFolder(folders.plugins), m_opensFolder(folders.opens), m_prompts(prompts),
      m_openDialog(openDialog)
{
    LoadWindowFonts();
    setObjectName(u"MainWindow"_s);
    setWindowTitle(u"Zentri DevizaV"_s);
    setWindowIcon(ProgramIcon());
    // A fixed frame with a system menu and a minimise button; no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    setPalette(ClassicPalette());
    SetOuterWidth(kWideWidth); // the whole layout; Initialise narrows it

    BuildEditor();
    BuildTweakList();
    BuildChoiceGroup();
    BuildHeader();
    BuildNotices();
    BuildDormant();
    m_tweakListMirror.Attach(tweakList);
    SetTabOrder();
    openButton->setFocus(); // the first control in the tab order has the focus when the window opens
    WireHandlers();

    MarkUnchanged(); // the new plugin's default header and its empty tweak list
    RunGuarded([&] { Initialise(arguments); });
    CenterOnScreen();
}

MainWindow::~MainWindow() = default;

void MainWindow::RunGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const Error& error) {
        m_prompts.ShowError(error.Message(), error.Details());
    } catch (const std::exception& error) {
        m_prompts.ShowError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        m_prompts.ShowError(u"Unexpected failure"_s);
    }
}

void MainWindow::SetOuterWidth(int outerWidth)
{
    setFixedSize(outerWidth - kFrameWidth, kClientHeight);
}

void MainWindow::CenterOnScreen()
{
    if (const QScreen* display = screen())
        move(display->availableGeometry().center() - rect().center());
}

void MainWindow::SetFieldText(QLineEdit* field, const QString& text, bool runWhenUnchanged)
{
    const bool changed = field->text() != text;
    if (changed) {
        const QSignalBlocker blocker(field);
        field->setText(text);
    }
    if (changed || runWhenUnchanged)
        RunTextHandler(field);
}

void MainWindow::SetParagraphText(QPlainTextEdit* field, const QString& text)
{
    if (field->toPlainText() == text)
        return;
    {
        const QSignalBlocker blocker(field);
        field->setPlainText(text);
    }
    RunTextHandler(field);
}

void MainWindow::RunTextHandler(const QObject* field)
{
    const auto handler = m_changeHandlers.constFind(field);
    if (handler != m_changeHandlers.cend())
        (this->*handler.value())();
}

template <typename Sender, typename Signal> void MainWindow::Wire(Sender* sender, Signal signal, Handler handler)
{
    connect(sender, signal, this, [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
}

template <typename Field> void MainWindow::WireTextChange(Field* field, Handler handler)
{
    Wire(field, &Field::textChanged, handler);
    m_changeHandlers.insert(field, handler);
}

void MainWindow::WireHandlers()
{
    // Text changes, by the user or by code; what the editor model changes is written without them.
    for (QLineEdit* field : {entryNameEdit, repositoryUidEdit, keyEdit, minimumEdit, maximumEdit})
        WireTextChange(field, &MainWindow::EntryFieldChanged);
    WireTextChange(entryDescriptionEdit, &MainWindow::EntryDescriptionChanged);
    WireTextChange(choiceLabelEdit, &MainWindow::ChoiceFieldChanged);
    WireTextChange(choiceValueEdit, &MainWindow::ChoiceFieldChanged);
    WireTextChange<QLineEdit>(separatorEdit, &MainWindow::SeparatorChanged);

    // Every change of state, by the user or by code; what the editor model changes is written
    // without it.
    Wire(useChoicesCheck, &QCheckBox::toggled, &MainWindow::UseChoicesToggled);
    Wire(pathTargetPicker, &QComboBox::currentIndexChanged, &MainWindow::PathTargetChanged);

    // Selections the user makes; code that selects runs nothing.
    Wire(valueTypePicker, &QComboBox::activated, &MainWindow::ValueTypePicked);
    Wire(kindPicker, &QComboBox::activated, &MainWindow::KindPicked);
    Wire(tweakList, &ListBox::UserSelected, &MainWindow::TweakListClicked);
    Wire(choiceLabels, &ListBox::UserSelected, &MainWindow::ChoiceLabelsSelected);
    Wire(choiceValues, &ListBox::UserSelected, &MainWindow::ChoiceValuesSelected);
    // A label and its value share a row, so the two lists always show the same rows.
    ListBox::ScrollTogether(choiceLabels, choiceValues);
    LimitPluginUidEdits();

    Wire(addEntryButton, &QPushButton::clicked, &MainWindow::AddEntryClicked);
    Wire(saveEntryButton, &QPushButton::clicked, &MainWindow::SaveEntryClicked);
    Wire(deleteEntryButton, &QPushButton::clicked, &MainWindow::DeleteEntryClicked);
    Wire(moveEntryArrows, &SpinButton::UpClick, &MainWindow::MoveEntryUpClicked);
    Wire(moveEntryArrows, &SpinButton::DownClick, &MainWindow::MoveEntryDownClicked);
    Wire(addChoiceButton, &QPushButton::clicked, &MainWindow::AddChoiceClicked);
    Wire(saveChoiceButton, &QPushButton::clicked, &MainWindow::SaveChoiceClicked);
    Wire(deleteChoiceButton, &QPushButton::clicked, &MainWindow::DeleteChoiceClicked);
    Wire(savePluginButton, &QPushButton::clicked, &MainWindow::SavePluginClicked);
    Wire(associateButton, &QPushButton::clicked, &MainWindow::AssociateClicked);
    Wire(buildWithSdkButton, &QPushButton::clicked, &MainWindow::BuildWithSdkClicked);
    Wire(showSourceButton, &QPushButton::clicked, &MainWindow::ShowSourceClicked);
    // The open button shows the open dialog; start-up opens without it.
    connect(openButton, &QPushButton::clicked, this, [this] { RunGuarded([this] { OpenClicked(); }); });
    // The keys every editor has: Ctrl+O opens a package as the open button does, Ctrl+S saves the
    // package as the header's save button does.
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this,
            [this] { RunGuarded([this] { OpenClicked(); }); });
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            [this] { RunGuarded([this] { SavePluginClicked(); }); });

    // Typed characters reach the key press handlers before the field; the choice lists report
    // every key and mouse button going down or up.
    m_choiceLabelsViewport = choiceLabels->viewport();
    m_choiceValuesViewport = choiceValues->viewport();
    for (QWidget* watched : {static_cast<QWidget*>(entryDescriptionEdit), static_cast<QWidget*>(pluginDescriptionEdit),
                             static_cast<QWidget*>(pluginUidEdit), static_cast<QWidget*>(choiceLabels),
                             static_cast<QWidget*>(choiceValues), choiceLabels->viewport(), choiceValues->viewport()})
        watched->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only pointers are compared here: events still arrive while the children are destroyed.
    switch (event->type()) {
    case QEvent::KeyPress:
        if (FilterTypedCharacter(watched, static_cast<QKeyEvent*>(event)))
            return true;
        [[fallthrough]];
    case QEvent::KeyRelease:
        if (watched == choiceLabels)
            RunGuarded([this] { ChoiceLabelsSelected(); });
        else if (watched == choiceValues)
            RunGuarded([this] { ChoiceValuesSelected(); });
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (watched == m_choiceLabelsViewport)
            RunGuarded([this] { ChoiceLabelsSelected(); });
        else if (watched == m_choiceValuesViewport)
            RunGuarded([this] { ChoiceValuesSelected(); });
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A failed save shows its error and keeps the window, as Отмена does.
    bool close = false;
    RunGuarded([&] { close = SaveChangesFirst(); });
    event->setAccepted(close);
}

bool MainWindow::FilterTypedCharacter(QObject* watched, QKeyEvent* event)
{
    const bool description = watched == entryDescriptionEdit || watched == pluginDescriptionEdit;
    if (!description && watched != pluginUidEdit)
        return false;
    // Enter is a line break whatever else is held, and whatever text it carries.
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const QString text = enter ? QString(QChar(u'\r')) : event->text();
    // Tab moves the focus and Delete edits in place; neither is a typed character. Nor are the
    // editing keys held with Ctrl (select all, copy, cut, paste, undo, redo, delete a word),
    // whose text is a control character or a plain letter: the field never types them.
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    const bool editingKey = held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier);
    if (text.isEmpty() || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Delete ||
        (editingKey && !enter))
        return false;
    // A handler lets a character through or swallows it by setting it to the null character;
    // a handler that fails swallows it too.
    for (const QChar typed : text) {
        QChar character = typed;
        bool handled = false;
        RunGuarded([&] {
            if (description)
                DescriptionKeyPressed(character);
            else
                PluginUidKeyPressed(character);
            handled = true;
        });
        if (!handled || character.isNull())
            return true;
    }
    return false;
}

} // namespace zentri
