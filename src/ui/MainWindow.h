// MainWindow: the main window, which holds the open plugin: the header fields, the entry editor, the
// choice group and the tweak list. It shows the entry editor model and hands it the user's gestures.
#pragma once

#include "ListBox.h"
#include "editor/EntryEditor.h"
#include "model/PluginHeader.h"
#include "platform/ProgramFolder.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QCloseEvent;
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
class SourceWindow;
class LabeledEdit;
class SpinButton;

class MainWindow : public QWidget, private EntryEditorView
{
    Q_OBJECT

public:
    static constexpr int kNarrowWidth = 477;  // outer width without the choice group
    static constexpr int kWideWidth = 767;    // outer width with the choice group
    static constexpr int kFrameWidth = 4;     // the outer width less the client width the layout was drawn in
    static constexpr int kClientHeight = 638; // never changes
    static constexpr const char16_t* kOpenFilter = u"Zentri plugins (*.zrk)";

    // Builds the window and runs Initialise with the command line arguments (without the
    // program's own name) before returning, so a package named there is open before the window
    // is shown. The window asks and tells the user everything through prompts.
    MainWindow(const ProgramFolders& folders, const QStringList& arguments, Prompts& prompts, OpenDialog& openDialog,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The source window, which exists only after this one; the source view fills it.
    void AttachSourceWindow(SourceWindow* sourceWindow) { m_sourceWindow = sourceWindow; }

    // The one guard every handler runs through: an error is shown in the error box and the
    // window goes back to waiting for the user. Nothing thrown ever reaches Qt's event loop.
    void RunGuarded(const std::function<void()>& handler);

    // The width of the window with its frame; the height stays.
    void SetOuterWidth(int outerWidth);
    int OuterWidth() const { return width() + kFrameWidth; }

    // Handlers that change a field go through these, so the field's own handler runs as a plain
    // call inside the running one (an error in it ends both), and runs exactly when the field's
    // text changes. runWhenUnchanged: it runs for an unchanged text too.
    void SetFieldText(QLineEdit* field, const QString& text, bool runWhenUnchanged = false);
    void SetParagraphText(QPlainTextEdit* field, const QString& text);

    // Whether the header fields or the tweak list differ from what the window last opened (in
    // place of the open plugin) or saved, or from the new plugin it started with. Typing a text
    // back, or moving an entry back, leaves nothing changed.
    bool IsModified() const;

    // Empties the entry editor: the four entry fields, type "Строка", kind "Обычное", the
    // minimum, maximum and the choice being typed, both choice lists, and "Использовать комбо".
    void ClearEditor();

    // Handlers, named after the control and event they serve. Each reads the gesture and hands it
    // to the entry editor model, which tells the window what to show.

    // Start-up: narrows the window, fills the SDK list and opens a package named on the command line.
    void Initialise(const QStringList& arguments);
    // Any change of an entry field's text: hands the texts to the editor.
    void EntryFieldChanged();
    // Any change of the entry's description: hands it to the editor.
    void EntryDescriptionChanged();
    // «Тип значения:» picked by the user.
    void ValueTypePicked();
    // «Выбор:» changed: a path's target, a file or a folder.
    void PathTargetChanged();
    // A character typed into either description: Enter is swallowed, as each is one paragraph.
    void DescriptionKeyPressed(QChar& key);
    // A character typed after «Уид плагина: 0хfac»: only hexadecimal digits, at most five once it
    // has replaced the selected ones.
    void PluginUidKeyPressed(QChar& key);
    // «Вид значения:» picked: shows that kind's fields, sets «Использовать комбо» and the value type.
    void KindPicked();
    // «Использовать комбо» ticked or cleared: enables the choice group and widens or narrows the window.
    void UseChoicesToggled();
    // «Разделитель» changed: the editor keeps its first character only.
    void SeparatorChanged();
    // «Добавить» under the entry editor: appends the entry to the tweak list and selects its line.
    void AddEntryClicked();
    // «Сохранить» under the entry editor: saves the edited entry over the selected line.
    void SaveEntryClicked();
    // «Удалить» beside it: deletes the selected entry and clears the editor.
    void DeleteEntryClicked();
    // A line of the tweak list selected by the user: loads its entry into the editor.
    void TweakListClicked();
    // The upper arrow beside the tweak list: moves the selected entry one line up.
    void MoveEntryUpClicked();
    // The lower arrow beside the tweak list: moves the selected entry one line down.
    void MoveEntryDownClicked();
    // Typing into «Текст» or «Знач.» of the choice group: hands both texts to the editor.
    void ChoiceFieldChanged();
    // «Добавить» in the choice group: appends the typed choice to both choice lists, refusing
    // one more than an entry can hold.
    void AddChoiceClicked();
    // «Сохранить» in the choice group: replaces the selected choice with the typed one.
    void SaveChoiceClicked();
    // «Удалить» in the choice group: deletes the selected choice from both lists.
    void DeleteChoiceClicked();
    // A line of the choice labels selected by the user (any key, mouse button or drag there, as it
    // is pressed and as it is released): puts the values on the same line and the pair into the fields.
    void ChoiceLabelsSelected();
    // The same from the choice values.
    void ChoiceValuesSelected();
    // «Сохранить» of the plugin, or Ctrl+S: saves the header and the tweak list as the package.
    void SavePluginClicked();
    // «Открыть», or Ctrl+O: asks for a package and opens it.
    void OpenClicked();
    // «Ассоциация плагинов»: makes this editor the program that opens .zrk packages for the user.
    void AssociateClicked();
    // «Создать через SDK», never shown: builds the repository file from the source window's text.
    void BuildWithSdkClicked();
    // «Просмотр исходника», never shown: renders the tweak list as text in the source window.
    void ShowSourceClicked();

    // The tweak entry editor.

    // The entry's name, «Твик =)» at first
    QLineEdit* entryNameEdit;
    // The entry's description below it, «Твикнутое описание =)» at first
    QPlainTextEdit* entryDescriptionEdit;
    // «Уид: » before repositoryUidEdit
    QLabel* repositoryUidLabel;
    // The setting's UID in the central repository, «0x12345678» at first
    QLineEdit* repositoryUidEdit;
    // «Ключ:» before keyEdit
    QLabel* keyLabel;
    // The setting's key (number), «1» at first
    QLineEdit* keyEdit;
    // «Тип значения:» before valueTypePicker
    QLabel* valueTypeLabel;
    // The value type: «Вещественное», «Строка» or «Число»
    QComboBox* valueTypePicker;
    // «Вид значения:» before kindPicker
    QLabel* kindLabel;
    // The presentation kind, «Обычное» to «Слайдер»
    QComboBox* kindPicker;
    // «Использовать комбо»: the entry offers choices from the choice group
    QCheckBox* useChoicesCheck;
    // «Минимальное значение:» before minimumEdit
    QLabel* minimumLabel;
    // The entry's minimum; hidden for a UID list and a path
    QLineEdit* minimumEdit;
    // «Максимальное значение:» before maximumEdit
    QLabel* maximumLabel;
    // The entry's maximum (a string's longest length); hidden with minimumEdit
    QLineEdit* maximumEdit;
    // «Разделитель»: the UID list's one separator character, in the minimum's row
    LabeledEdit* separatorEdit;
    // «Выбор:» before pathTargetPicker, shown for a path only
    QLabel* pathTargetLabel;
    // A path's target, «Файл» or «Папка», in the minimum's row
    QComboBox* pathTargetPicker;
    // «Увеличить номер ключа»: «Добавить» counts the key up afterwards
    QCheckBox* incrementKeyCheck;
    // «Добавить» under the entry editor: adds the entry to the tweak list
    QPushButton* addEntryButton;
    // «Сохранить» under the entry editor: saves the edited entry over its line
    QPushButton* saveEntryButton;
    // «Удалить» beside it: deletes the selected entry
    QPushButton* deleteEntryButton;

    // The tweak list.

    // One line per entry of the plugin; selecting a line loads it
    ListBox* tweakList;
    // The two arrows right of the tweak list: move the selected entry
    SpinButton* moveEntryArrows;

    // The choice group.

    // «Комбо»: the entry's choices, enabled and shown while they are used
    QGroupBox* choiceGroup;
    // «Элементов:» before choiceCountLabel
    QLabel* choiceCountCaption;
    // The number of choices, «0» at first
    QLabel* choiceCountLabel;
    // «Текст» before choiceLabelEdit
    QLabel* choiceLabelCaption;
    // The label of the choice being typed
    QLineEdit* choiceLabelEdit;
    // «Знач.» before choiceValueEdit
    QLabel* choiceValueCaption;
    // The value of the choice being typed, «0» at first
    QLineEdit* choiceValueEdit;
    // «Сохранить» in the choice group: replaces the selected choice
    QPushButton* saveChoiceButton;
    // «Добавить» in the choice group: adds the typed choice
    QPushButton* addChoiceButton;
    // The choices' labels, line for line with choiceValues
    ListBox* choiceLabels;
    // The choices' values, right of their labels
    ListBox* choiceValues;
    // «Увеличивать значение»: each add counts the typed value up
    QCheckBox* incrementValueCheck;
    // «Удалить» in the choice group: deletes the selected choice
    QPushButton* deleteChoiceButton;

    // The plugin header and the file actions.

    // «Плагин:» before pluginTitleEdit
    QLabel* pluginTitleLabel;
    // The plugin's title, «Название плагина» at first
    QLineEdit* pluginTitleEdit;
    // «Описание» before pluginDescriptionEdit
    QLabel* pluginDescriptionLabel;
    // The plugin's description, «Описание плагина» at first
    QPlainTextEdit* pluginDescriptionEdit;
    // «Файл плагина» before packageNameEdit
    QLabel* packageNameLabel;
    // The package's file and folder name, «my_tweak» at first
    QLineEdit* packageNameEdit;
    // «Уид плагина: 0хfac», read together with pluginUidEdit
    QLabel* pluginUidLabel;
    // The plugin UID's last five hexadecimal digits, «00000» at first
    QLineEdit* pluginUidEdit;
    // «Открыть»: opens a package
    QPushButton* openButton;
    // «Сохранить» of the plugin: saves the package
    QPushButton* savePluginButton;
    // «добавление»: «Открыть» appends to the open plugin instead of replacing it
    QCheckBox* appendCheck;
    // «Ассоциация плагинов»: opens .zrk packages with this editor
    QPushButton* associateButton;

    // The notices.

    // «Zentri DevizaV» in blue
    QLabel* titleNotice;
    // «Присылайте готовые плагины авторам Zentri на проверку!» in maroon
    QLabel* sendNotice;
    // «  Хорошие плагины будут добавлены на сервер для скачки из приложения!» in maroon
    QLabel* serverNotice;

    // The dormant SDK conversion and source view.

    // «SDK:», never shown
    QLabel* sdkLabel;
    // The installed SDKs found at start-up, never shown
    QComboBox* sdkList;
    // «Создать через SDK», never shown: builds the repository file with the SDK
    QPushButton* buildWithSdkButton;
    // «Просмотр исходника», never shown: shows the source window
    QPushButton* showSourceButton;

private:
    ListBoxMirror m_tweakListMirror; // declared before the editor, which reports to it
    // The entry editor model: the tweak list, the current entry, the fields and their rules.
    EntryEditor m_editor{&m_tweakListMirror, this};

public:
    // The tweak list of the open plugin; tweakList shows it line for line.
    TweakList& tweaks = m_editor.Entries();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing the window with unsaved changes asks whether to save them first.
    void closeEvent(QCloseEvent* event) override;

private:
    using Handler = void (MainWindow::*)();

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
    // The same for a text change, and remembers the handler for SetFieldText and SetParagraphText.
    template <typename Field> void WireTextChange(Field* field, Handler handler);
    void RunTextHandler(const QObject* field);
    // Hands a typed character of a description or the plugin UID to its key press handler;
    // true when the handler swallowed it. Editing keys (Ctrl+C, Ctrl+V, Shift+Insert, …) are
    // no typed characters and reach the field.
    bool FilterTypedCharacter(QObject* watched, QKeyEvent* event);
    // Keeps what a paste or a drop brings into the plugin UID field to what typing could give it.
    void LimitPluginUidEdits();

    // The entry's unsaved mark (saveEntryButton green, addEntryButton red) and the choice's unsaved mark
    // (saveChoiceButton green, addChoiceButton red): bold coloured captions while the fields hold changes not yet added
    // or saved.
    void SetEntryUnsaved(bool on);
    void SetChoiceUnsaved(bool on);
    // Shows "Заполните все поля!" when the editor refused an incomplete entry.
    void TellEntryEdit(EntryEdit edit);
    // Shows the number of choices in choiceCountLabel, which grows with its text as a caption does.
    void SetChoiceCount(const QString& count);

    // The controls showing what the entry editor model tells has changed; the texts are written
    // without running their handlers.
    void TextChanged(EntryText field) override;
    void ChoiceTextChanged(ChoiceText field) override;
    void Changed(EditorPart part) override;

    // The plugin header as the four header fields hold it, and back into them.
    PluginHeader HeaderFromFields() const;
    void HeaderToFields(const PluginHeader& header);

    // Saves the plugin as its package; true only when the package was written (an empty tweak
    // list writes nothing, and the user may decline to replace a package of someone else's).
    bool SavePlugin();
    // Asked before the plugin is set aside: when it holds unsaved changes, whether to save them
    // first. True to go on: nothing to lose, Не сохранять, or Сохранить and the package written.
    bool SaveChangesFirst();
    // Opens m_openFileName, in place of the plugin or appended to it as «добавление» says; true
    // when the package's entries were taken in.
    bool OpenNamedPackage();
    // Whether a save may replace the package already at packagePath: without asking when this
    // window opened it in place of its plugin or saved it, otherwise as the user answers.
    bool MayReplace(const QString& packagePath);
    // What the window holds now counts as unchanged.
    void MarkUnchanged();

    QString m_pluginsFolder; // where plugin folders are saved, and the open dialog starts
    QString m_opensFolder;   // where each open makes its working folder
    Prompts& m_prompts;
    OpenDialog& m_openDialog;
    SourceWindow* m_sourceWindow = nullptr;
    QString m_openFolder;           // where the open dialog starts while no package was chosen
    QString m_openFileName;         // the package the open flow opens: the last one chosen or given
    PluginHeader m_unchangedHeader; // the header and the tweak list as last opened or saved
    QList<TweakEntry> m_unchangedEntries;
    QSet<QString> m_ownPackages; // the packages opened in place of the plugin or saved here, by canonical path
    QHash<const QObject*, Handler> m_changeHandlers; // the text or state change handler of each field
    const QObject* m_choiceLabelsViewport = nullptr; // where the mouse events of the choice lists go
    const QObject* m_choiceValuesViewport = nullptr;
};

} // namespace zentri
