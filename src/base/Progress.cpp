// Work that nobody watches, and the one way long work learns that it was cancelled.
#include "Progress.h"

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

void AdvanceOrCancel(Progress& progress, qint64 done, qint64 total)
{
    if (!progress.Advance(done, total))
        throw Cancelled{};
}

} // namespace zentri
