// The main window's frame, the guard every handler runs through, and the wiring of each control's
// events to its handler.
#include "Unit1.h"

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

TForm1::TForm1(const ProgramFolders& folders, const QStringList& arguments, Prompts& prompts, OpenDialog& openDialog,
               QWidget* parent)
    : QWidget(parent), m_programFolder(folders.plugins), m_opensFolder(folders.opens), m_prompts(prompts),
      m_openDialog(openDialog)
{
    LoadWindowFonts();
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Zentri DevizaV"_s);
    setWindowIcon(ProgramIcon());
    // A fixed frame with a system menu and a minimise button; no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(WindowFont());
    setPalette(ClassicPalette());
    SetOuterWidth(kWideWidth); // the whole layout; FormCreate narrows it

    BuildEditor();
    BuildTweakList();
    BuildChoiceGroup();
    BuildHeader();
    BuildNotices();
    BuildDormant();
    m_repoListMirror.Attach(RepoList);
    SetTabOrder();
    Button12->setFocus(); // the first control in the tab order has the focus when the window opens
    WireHandlers();

    MarkUnchanged(); // the new plugin's default header and its empty tweak list
    RunGuarded([&] { FormCreate(arguments); });
    CenterOnScreen();
}

TForm1::~TForm1() = default;

void TForm1::RunGuarded(const std::function<void()>& handler)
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

void TForm1::SetOuterWidth(int outerWidth)
{
    setFixedSize(outerWidth - kFrameWidth, kClientHeight);
}

void TForm1::CenterOnScreen()
{
    if (const QScreen* display = screen())
        move(display->availableGeometry().center() - rect().center());
}

void TForm1::SetFieldText(QLineEdit* field, const QString& text, bool runWhenUnchanged)
{
    const bool changed = field->text() != text;
    if (changed) {
        const QSignalBlocker blocker(field);
        field->setText(text);
    }
    if (changed || runWhenUnchanged)
        RunTextHandler(field);
}

void TForm1::SetMemoText(QPlainTextEdit* field, const QString& text)
{
    if (field->toPlainText() == text)
        return;
    {
        const QSignalBlocker blocker(field);
        field->setPlainText(text);
    }
    RunTextHandler(field);
}

void TForm1::RunTextHandler(const QObject* field)
{
    const auto handler = m_changeHandlers.constFind(field);
    if (handler != m_changeHandlers.cend())
        (this->*handler.value())();
}

template <typename Sender, typename Signal> void TForm1::Wire(Sender* sender, Signal signal, Handler handler)
{
    connect(sender, signal, this, [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); });
}

template <typename Field> void TForm1::WireTextChange(Field* field, Handler handler)
{
    Wire(field, &Field::textChanged, handler);
    m_changeHandlers.insert(field, handler);
}

void TForm1::WireHandlers()
{
    // Text changes, by the user or by code; what the editor model changes is written without them.
    for (QLineEdit* field : {TweakName, RepUID, RepKey, MinValue, MaxValue})
        WireTextChange(field, &TForm1::RepUIDChange);
    WireTextChange(TweakDescr, &TForm1::TweakDescrChange);
    WireTextChange(NewComboName, &TForm1::NewComboNameChange);
    WireTextChange(NewComboValue, &TForm1::NewComboNameChange);
    WireTextChange<QLineEdit>(LabeledEdit1, &TForm1::LabeledEdit1Change);

    // Every change of state, by the user or by code; what the editor model changes is written
    // without it.
    Wire(isCombo, &QCheckBox::toggled, &TForm1::isComboClick);
    Wire(ComboBox1, &QComboBox::currentIndexChanged, &TForm1::PathTargetChange);

    // Selections the user makes; code that selects runs nothing.
    Wire(KeyType, &QComboBox::activated, &TForm1::ValueTypePicked);
    Wire(KeyView, &QComboBox::activated, &TForm1::KeyViewChange);
    Wire(RepoList, &TListBox::UserSelected, &TForm1::RepoListClick);
    Wire(ComboListNames, &TListBox::UserSelected, &TForm1::ComboListNamesClick);
    Wire(ComboListValues, &TListBox::UserSelected, &TForm1::ComboListValuesClick);
    // A label and its value share a row, so the two lists always show the same rows.
    TListBox::ScrollTogether(ComboListNames, ComboListValues);
    LimitPluginUidEdits();

    Wire(Button4, &QPushButton::clicked, &TForm1::Button4Click);
    Wire(Button6, &QPushButton::clicked, &TForm1::Button6Click);
    Wire(Button3, &QPushButton::clicked, &TForm1::Button3Click);
    Wire(SpinButton1, &TSpinButton::UpClick, &TForm1::SpinButton1UpClick);
    Wire(SpinButton1, &TSpinButton::DownClick, &TForm1::SpinButton1DownClick);
    Wire(Button1, &QPushButton::clicked, &TForm1::Button1Click);
    Wire(Button7, &QPushButton::clicked, &TForm1::Button7Click);
    Wire(Button2, &QPushButton::clicked, &TForm1::Button2Click);
    Wire(Button11, &QPushButton::clicked, &TForm1::Button11Click);
    Wire(Button13, &QPushButton::clicked, &TForm1::Button13Click);
    Wire(Button5, &QPushButton::clicked, &TForm1::Button5Click);
    Wire(Button10, &QPushButton::clicked, &TForm1::Button10Click);
    // The open button shows the open dialog; start-up opens without it.
    connect(Button12, &QPushButton::clicked, this, [this] { RunGuarded([this] { Button12Click(Button12); }); });
    // The keys every editor has: Ctrl+O opens a package as the open button does, Ctrl+S saves the
    // package as the header's save button does.
    connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, this,
            [this] { RunGuarded([this] { Button12Click(Button12); }); });
    connect(new QShortcut(QKeySequence::Save, this), &QShortcut::activated, this,
            [this] { RunGuarded([this] { Button11Click(); }); });

    // Typed characters reach the key press handlers before the field; the choice lists report
    // every key and mouse button going down or up.
    m_namesViewport = ComboListNames->viewport();
    m_valuesViewport = ComboListValues->viewport();
    for (QWidget* watched :
         {static_cast<QWidget*>(TweakDescr), static_cast<QWidget*>(SetDescr), static_cast<QWidget*>(SetUID),
          static_cast<QWidget*>(ComboListNames), static_cast<QWidget*>(ComboListValues), ComboListNames->viewport(),
          ComboListValues->viewport()})
        watched->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Only pointers are compared here: events still arrive while the children are destroyed.
    switch (event->type()) {
    case QEvent::KeyPress:
        if (FilterTypedCharacter(watched, static_cast<QKeyEvent*>(event)))
            return true;
        [[fallthrough]];
    case QEvent::KeyRelease:
        if (watched == ComboListNames)
            RunGuarded([this] { ComboListNamesKeyDown(); });
        else if (watched == ComboListValues)
            RunGuarded([this] { ComboListValuesKeyDown(); });
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (watched == m_namesViewport)
            RunGuarded([this] { ComboListNamesMouseDown(); });
        else if (watched == m_valuesViewport)
            RunGuarded([this] { ComboListValuesMouseDown(); });
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A failed save shows its error and keeps the window, as Отмена does.
    bool close = false;
    RunGuarded([&] { close = SaveChangesFirst(); });
    event->setAccepted(close);
}

bool TForm1::FilterTypedCharacter(QObject* watched, QKeyEvent* event)
{
    const bool description = watched == TweakDescr || watched == SetDescr;
    if (!description && watched != SetUID)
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
                TweakDescrKeyPress(watched, character);
            else
                SetUIDKeyPress(character);
            handled = true;
        });
        if (!handled || character.isNull())
            return true;
    }
    return false;
}

} // namespace zentri
