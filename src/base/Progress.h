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
    // The work has passed the point where a cancel could still be taken: it runs to its end, and
    // the user is no longer offered to cancel it.
    virtual void CancelNoLonger() {}
};

// The progress of work nobody watches: never cancelled.
Progress& NoProgress();

// One stage of longer work: the stage's done of total moves the whole work's progress from
// `from` to `to` of its `wholeTotal` units, so the stages of the work fill one bar in turn.
class ProgressStage final : public Progress
{
public:
    ProgressStage(Progress& whole, qint64 from, qint64 to, qint64 wholeTotal)
        : m_whole(whole), m_from(from), m_to(to), m_wholeTotal(wholeTotal)
    {}

    // A stage with nothing to do (total 0) counts as done.
    bool Advance(qint64 done, qint64 total) override;
    void CancelNoLonger() override { m_whole.CancelNoLonger(); }

private:
    Progress& m_whole;
    qint64 m_from;
    qint64 m_to;
    qint64 m_wholeTotal;
};

// Thrown by long work when its Progress says the user cancelled it. It is no failure: whoever
// started the work catches it, undoes what the work began and shows nothing.
struct Cancelled
{};

// Asks the progress and throws Cancelled when the user has cancelled.
void AdvanceOrCancel(Progress& progress, qint64 done, qint64 total);

} // namespace zentri
