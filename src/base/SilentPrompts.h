// Prompts where nobody is there to see: messages go nowhere, a file-failure question gets one fixed
// answer, and the questions that guard the user's work get the answer that keeps it.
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
    bool AskReplacePackage(const QString&, const QString&) override { return false; }
    SaveChangesAnswer AskSaveChanges(const QString&, const QString&) override { return SaveChangesAnswer::Cancel; }

private:
    FileFailureAnswer m_answer;
};

} // namespace zentri
