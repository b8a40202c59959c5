// TForm1: the main window, which holds the open plugin: the header fields, the entry editor, the
// choice group and the tweak list, and runs every operation as one of its handlers.
#pragma once

#include "ListBox.h"
#include "model/PluginHeader.h"
#include "model/TweakList.h"

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QKeyEvent;
class QPushButton;

namespace zentri {

class OpenDialog;
class Prompts;
class TForm2;
class TLabeledEdit;
class TSpinButton;

class TForm1 : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kNarrowWidth = 477;  // outer width without the choice group
    static constexpr int kWideWidth = 767;    // outer width with the choice group
    static constexpr int kFrameWidth = 4;     // the outer width less the client width the layout was drawn in
    static constexpr int kClientHeight = 638; // never changes
    static constexpr const char16_t* kOpenFilter = u"Zentri plugins (*.zrk)";

    // Builds the window and runs FormCreate with the command line arguments (without the
    // program's own name) before returning, so a package named there is open before the window
    // is shown. The window asks and tells the user everything through prompts.
    TForm1(const QString& programFolder, const QStringList& arguments, Prompts& prompts, OpenDialog& openDialog,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // The source window, which exists only after this one; the source view fills it.
    void AttachSourceWindow(TForm2* form2) { m_form2 = form2; }

    // The one guard every handler runs through: an error is shown in the error box and the
    // window goes back to waiting for the user. Nothing thrown ever reaches Qt's event loop.
    void RunGuarded(const std::function<void()>& handler);

    // The width of the window with its frame; the height stays.
    void SetOuterWidth(int outerWidth);
    int OuterWidth() const { return width() + kFrameWidth; }

    // Handlers that change a field go through these, so the field's own handler runs as a plain
    // call inside the running one (an error in it ends both), and runs exactly when the field's
    // text or state changes. runWhenUnchanged: the editor clearing runs it for an empty field too.
    void SetFieldText(QLineEdit* field, const QString& text, bool runWhenUnchanged = false);
    void SetMemoText(QPlainTextEdit* field, const QString& text);
    void SetChecked(QCheckBox* box, bool checked);

    // Empties the entry editor: the four entry fields, type "Строка", kind "Обычное", the
    // minimum, maximum and the choice being typed, both choice lists, and "Использовать комбо".
    void ClearEditor();

    // Handlers, named after the control and event they serve.
    void FormCreate(const QStringList& arguments);
    void RepUIDChange();
    void TweakDescrKeyPress(QObject* sender, QChar& key);
    void SetUIDKeyPress(QChar& key);
    void KeyViewChange();
    void isComboClick();
    void LabeledEdit1Change();
    void Button4Click();
    void Button6Click();
    void Button3Click();
    void RepoListClick();
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void NewComboNameChange();
    void Button1Click();
    void Button7Click();
    void Button2Click();
    void ComboListNamesKeyDown();
    void ComboListNamesMouseDown();
    void ComboListValuesKeyDown();
    void ComboListValuesMouseDown();
    void Button11Click();
    void Button12Click(QObject* sender);
    void Button13Click();
    void Button5Click();
    void Button10Click();

    // The tweak entry editor.
    QLineEdit* TweakName;
    QPlainTextEdit* TweakDescr;
    QLabel* Label3;
    QLineEdit* RepUID;
    QLabel* Label4;
    QLineEdit* RepKey;
    QLabel* Label5;
    QComboBox* KeyType;
    QLabel* Label6;
    QComboBox* KeyView;
    QCheckBox* isCombo;
    QLabel* Label7;
    QLineEdit* MinValue;
    QLabel* Label8;
    QLineEdit* MaxValue;
    TLabeledEdit* LabeledEdit1;
    QLabel* Label15;
    QComboBox* ComboBox1;
    QCheckBox* IncKey;
    QPushButton* Button4;
    QPushButton* Button6;
    QPushButton* Button3;

    // The tweak list.
    TListBox* RepoList;
    TSpinButton* SpinButton1;

    // The choice group.
    QGroupBox* GroupBox1;
    QLabel* Label9;
    QLabel* ComboNum;
    QLabel* Label1;
    QLineEdit* NewComboName;
    QLabel* Label2;
    QLineEdit* NewComboValue;
    QPushButton* Button7;
    QPushButton* Button1;
    TListBox* ComboListNames;
    TListBox* ComboListValues;
    QCheckBox* CheckBox2;
    QPushButton* Button2;

    // The plugin header and the file actions.
    QLabel* Label10;
    QLineEdit* SetName;
    QLabel* Label11;
    QPlainTextEdit* SetDescr;
    QLabel* Label19;
    QLineEdit* PluginName;
    QLabel* Label12;
    QLineEdit* SetUID;
    QPushButton* Button12;
    QPushButton* Button11;
    QCheckBox* CheckBox1;
    QPushButton* Button13;

    // The notices.
    QLabel* Label17;
    QLabel* Label16;
    QLabel* Label18;

    // The dormant SDK conversion and source view.
    QLabel* Label13;
    QComboBox* SDKList;
    QPushButton* Button5;
    QPushButton* Button10;

private:
    ListBoxMirror m_repoListMirror; // declared before Repos, which reports to it

public:
    // The tweak list of the open plugin; RepoList shows it line for line.
    TweakList Repos{&m_repoListMirror};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Handler = void (TForm1::*)();

    void BuildEditor();
    void BuildTweakList();
    void BuildChoiceGroup();
    void BuildHeader();
    void BuildNotices();
    void BuildDormant();
    void SetTabOrder();
    void WireHandlers();
    void CenterOnScreen();

    // Connects a signal to a handler through the guard; the signal's arguments are not used.
    template <typename Sender, typename Signal> void Wire(Sender* sender, Signal signal, Handler handler);
    // The same for a text change, and remembers the handler for SetFieldText and SetMemoText.
    template <typename Field> void WireTextChange(Field* field, Handler handler);
    void RunTextHandler(const QObject* field);
    // Hands a typed character of a description or the plugin UID to its key press handler;
    // true when the handler swallowed it.
    bool FilterTypedCharacter(QObject* watched, QKeyEvent* event);

    // The entry signal (Button6 green, Button4 red) and the choice signal (Button7 green,
    // Button1 red): bold coloured captions while the fields hold changes not yet added or saved.
    void SetEntrySignal(bool on);
    void SetChoiceSignal(bool on);
    // Shows "Заполните все поля!" and answers false when a field of the entry is empty, or
    // choices are to be used and there are none.
    bool EditorComplete();
    // The entry the editor's controls describe, and an entry put back into them.
    TRepo EntryFromEditor() const;
    void LoadEntry(const TRepo& entry);
    // Swaps the selected entry with its neighbour and keeps the moved entry selected.
    void MoveSelectedEntry(int step);
    // Keeps the other choice list on the line selected in this one and copies the pair into the
    // edit fields.
    void FollowChoiceSelection(const TListBox* list, TListBox* other);
    // Refills the minimum and maximum from the choices, for the plain and the bitmask kind.
    void RunRangeRule();
    // Shows the number of choices in ComboNum, which grows with its text as a caption does.
    void SetComboNum(const QString& count);

    // The plugin header as the four header fields hold it, and back into them.
    PluginHeader HeaderFromFields() const;
    void HeaderToFields(const PluginHeader& header);

    QString m_programFolder;
    Prompts& m_prompts;
    OpenDialog& m_openDialog;
    TForm2* m_form2 = nullptr;
    QString m_openFolder;                            // where the open dialog starts while no package was chosen
    QString m_openFileName;                          // the package the open flow opens: the last one chosen or given
    QHash<const QObject*, Handler> m_changeHandlers; // the text or state change handler of each field
    const QObject* m_namesViewport = nullptr;        // where the mouse events of the choice lists go
    const QObject* m_valuesViewport = nullptr;
};

} // namespace zentri
