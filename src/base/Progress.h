// How long work tells the user how far it has got, and learns that the user has cancelled it.
#pragma once

#include <QtGlobal>

namespace zentri {

class Progress
{
public:
    virtual ~Progress() = default;

    // done of total units so far; false once the user has cancelled the work.
    virtual bool Advance(qint64 done, qint64 total) = 0;
};

// The progress of work nobody watches: never cancelled.
Progress& NoProgress();

// Thrown by long work when its Progress says the user cancelled it. It is no failure: whoever
// started the work catches it, undoes what the work began and shows nothing.
struct Cancelled
{};

// Asks the progress and throws Cancelled when the user has cancelled.
void AdvanceOrCancel(Progress& progress, qint64 done, qint64 total);

} // namespace zentri
