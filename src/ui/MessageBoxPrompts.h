// The prompts of the running program: modal message boxes captioned with the program's title.
#pragma once

#include "base/Prompts.h"

namespace zentri {

class MessageBoxPrompts : public Prompts
{
public:
    void ShowMessage(const QString& text) override;
    void ShowError(const QString& message) override;
    FileFailureAnswer AskFileFailure(const QString& text) override;
};

} // namespace zentri
