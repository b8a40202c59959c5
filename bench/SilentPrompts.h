// Prompts for the benchmarks: nothing is shown, and a file-failure question is answered Abort.
#pragma once

#include "base/Prompts.h"

namespace zentri::bench {

class SilentPrompts : public Prompts
{
public:
    void ShowMessage(const QString&) override {}
    void ShowError(const QString&) override {}
    FileFailureAnswer AskFileFailure(const QString&) override { return FileFailureAnswer::Abort; }
};

} // namespace zentri::bench
