// The faulty system calls: counters and the choice of fault in one state, the real calls beneath.
#include "SystemCallFault.h"

#include <QtGlobal>
#include <algorithm>
#include <cerrno>

namespace zentri::test {
namespace {

// State shared by the faulty calls below and the object that installed them; real keeps the
// table's previous calls, so every call the fault does not take falls through to them.
struct FaultState
{
    bool active = false;
    SystemCallFault::Call call = SystemCallFault::Call::Write;
    int nth = 0;
    int times = 0;
    int error = 0;
    size_t shortBytes = 0; // 0: the write fails instead
    int calls = 0;
    int faults = 0;
    SystemCalls real{};
};

FaultState g_state;

// Counts a call of the kind and tells whether the fault takes it.
bool Faulty(SystemCallFault::Call call)
{
    // Calls of other kinds are neither counted nor faulted.
    if (call != g_state.call)
        return false;
    ++g_state.calls;
    // With nth 3 and times 2, calls 3 and 4 are taken and the fifth goes through; kEvery takes
    // every call from the nth on.
    const bool hit = g_state.calls >= g_state.nth &&
                     (g_state.times == SystemCallFault::kEvery || g_state.calls < g_state.nth + g_state.times);
    if (hit)
        ++g_state.faults;
    return hit;
}

ssize_t FaultyWrite(int fd, const void* data, size_t size)
{
    if (!Faulty(SystemCallFault::Call::Write))
        return g_state.real.write(fd, data, size);
    // A short write passes at most shortBytes to the real write and returns its count, without
    // setting errno.
    if (g_state.shortBytes > 0)
        return g_state.real.write(fd, data, std::min(size, g_state.shortBytes));
    errno = g_state.error;
    return -1;
}

int FaultyFsync(int fd)
{
    if (!Faulty(SystemCallFault::Call::Fsync))
        return g_state.real.fsync(fd);
    errno = g_state.error;
    return -1;
}

int FaultyRename(const char* from, const char* to)
{
    if (!Faulty(SystemCallFault::Call::Rename))
        return g_state.real.rename(from, to);
    errno = g_state.error;
    return -1;
}

int FaultyFlock(int fd, int operation)
{
    if (!Faulty(SystemCallFault::Call::Flock))
        return g_state.real.flock(fd, operation);
    errno = g_state.error;
    return -1;
}

} // namespace

SystemCallFault::SystemCallFault(Call call, int nth, int error, int times) : SystemCallFault(call, nth, error, times, 0)
{}

SystemCallFault SystemCallFault::ShortWrite(int nth, size_t bytes)
{
    // At least one byte, since shortBytes 0 would make the write fail outright instead.
    return SystemCallFault(Call::Write, nth, 0, 1, std::max<size_t>(bytes, 1));
}

SystemCallFault::SystemCallFault(Call call, int nth, int error, int times, size_t shortBytes)
{
    // The state is global, so only one fault may be active at a time.
    Q_ASSERT(!g_state.active);
    g_state = FaultState{true, call, nth, times, error, shortBytes, 0, 0, {}};
    // The previous table returned by the swap is what the destructor puts back.
    g_state.real = ReplaceSystemCalls({FaultyWrite, FaultyFsync, FaultyRename, FaultyFlock});
}

SystemCallFault::~SystemCallFault()
{
    ReplaceSystemCalls(g_state.real);
    g_state.active = false;
}

int SystemCallFault::Calls() const
{
    return g_state.calls;
}

int SystemCallFault::Faults() const
{
    return g_state.faults;
}

} // namespace zentri::test
