// Work that nobody watches, and the one way long work learns that it was cancelled.
#include "Progress.h"

#include <algorithm>

namespace zentri {
namespace {

class Unwatched final : public Progress
{
public:
    bool Advance(qint64, qint64) override { return true; }
};

} // namespace

Progress& NoProgress()
{
    static Unwatched unwatched;
    return unwatched;
}

bool ProgressStage::Advance(qint64 done, qint64 total)
{
    const qint64 span = m_to - m_from;
    const qint64 at = total > 0 ? m_from + span * std::clamp<qint64>(done, 0, total) / total : m_to;
    return m_whole.Advance(at, m_wholeTotal);
}

void AdvanceOrCancel(Progress& progress, qint64 done, qint64 total)
{
    if (!progress.Advance(done, total))
        throw Cancelled{};
}

} // namespace zentri
