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

    // An information box with one OK button, captioned with the program's title.
    virtual void ShowMessage(const QString& text) = 0;
    // The general error box: error icon, the program's title, ErrorDisplayText of the message.
    virtual void ShowError(const QString& message) = 0;
    // The Abort/Retry/Ignore question asked when a file operation fails.
    virtual FileFailureAnswer AskFileFailure(const QString& text) = 0;
};

} // namespace zentri
