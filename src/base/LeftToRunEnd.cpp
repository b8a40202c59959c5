// The values a short run leaves to its end.
#include "LeftToRunEnd.h"

#include <vector>

namespace zentri {
namespace {

bool leaving = false;

} // namespace

void LeaveValuesToRunEnd()
{
    leaving = true;
}

bool ValuesLeftToRunEnd()
{
    return leaving;
}

void KeepToRunEnd(std::shared_ptr<void> value)
{
    // Never freed, and so never destroyed at the exit either; still reachable, so that a leak
    // checker does not take what is kept for lost.
    static auto* const kept = new std::vector<std::shared_ptr<void>>;
    kept->push_back(std::move(value));
}

} // namespace zentri
