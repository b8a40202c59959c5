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
};

} // namespace zentri
