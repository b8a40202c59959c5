// The seam through which the core asks or tells the user anything: message boxes and the file-failure prompt.
#pragma once

#include <QString>

namespace zentri {

enum class FileFailureAnswer
{
    Abort,
    Retry,
    Ignore
};

// The answer to "save the changes first?", asked before the window sets a changed plugin aside.
enum class SaveChangesAnswer
{
    Save,    // save, and go on only when the package was written
    Discard, // go on without saving
    Cancel   // keep the plugin as it is and do not go on
};

class Prompts
{
public:
    virtual ~Prompts() = default;

    // An information box with one OK button, captioned with the program's title; details, when
    // given, is the box's informative text (which file, and why).
    virtual void ShowMessage(const QString& text, const QString& details = QString()) = 0;
    // The general error box: error icon, the program's title, ErrorDisplayText of the message,
    // details as its informative text.
    virtual void ShowError(const QString& message, const QString& details = QString()) = 0;
    // The message that ends a save: the package's full path as its informative text, and a way to
    // show the package in the file manager.
    virtual void ShowSaved(const QString& text, const QString& packagePath) = 0;
    // The Abort/Retry/Ignore question asked when a file operation fails.
    virtual FileFailureAnswer AskFileFailure(const QString& text) = 0;
    // Да/Нет before a save replaces a package that is already there; true for Да. Нет is the
    // default, and also the answer of Escape and the close button. details: which package, and
    // what replacing it loses.
    virtual bool AskReplacePackage(const QString& text, const QString& details) = 0;
    // Сохранить / Не сохранять / Отмена before the plugin's unsaved changes would be lost.
    // Сохранить is the default; Escape and the close button answer Отмена.
    virtual SaveChangesAnswer AskSaveChanges(const QString& text, const QString& details) = 0;
};

} // namespace zentri
