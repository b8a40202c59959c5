// Prompts where nobody is there to see: messages go nowhere, a file-failure question gets one fixed answer.
#pragma once

#include "Prompts.h"

namespace zentri {

class SilentPrompts : public Prompts
{
public:
    explicit SilentPrompts(FileFailureAnswer answer = FileFailureAnswer::Abort) : m_answer(answer) {}

    void ShowMessage(const QString&, const QString& = QString()) override {}
    void ShowError(const QString&, const QString& = QString()) override {}
    void ShowSaved(const QString&, const QString&) override {}
    FileFailureAnswer AskFileFailure(const QString&) override { return m_answer; }

private:
    FileFailureAnswer m_answer;
};

} // namespace zentri
