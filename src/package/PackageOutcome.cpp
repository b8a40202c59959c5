// The boxes the window shows for how an open or a save ended.
#include "PackageOutcome.h"

#include "base/Prompts.h"

using namespace Qt::StringLiterals;

namespace zentri {

void ShowRefusal(const Refusal& refusal, Prompts& prompts)
{
    // Each of the two boxes returns in its own case; a value outside them leaves the switch
    // without showing anything.
    switch (refusal.box) {
    case Refusal::Box::Notice: prompts.ShowMessage(refusal.message, refusal.details); return;
    case Refusal::Box::Error: prompts.ShowError(refusal.message, refusal.details); return;
    }
}

void TellOpenOutcome(const OpenOutcome& outcome, Prompts& prompts)
{
    // The refusal is read only for Refused; for Opened and Cancelled it keeps its default and is
    // never shown.
    if (outcome.kind == OpenOutcome::Kind::Refused)
        ShowRefusal(outcome.refusal, prompts);
}

void TellSaveOutcome(const SaveOutcome& outcome, Prompts& prompts)
{
    switch (outcome.kind) {
    case SaveOutcome::Kind::Written: prompts.ShowSaved(u"Готово!"_s, outcome.packagePath); return;
    case SaveOutcome::Kind::Refused: ShowRefusal(outcome.refusal, prompts); return;
    // Both kinds share one silent return, since neither wrote anything.
    case SaveOutcome::Kind::NothingToSave:
    case SaveOutcome::Kind::Declined: return;
    }
}

} // namespace zentri
