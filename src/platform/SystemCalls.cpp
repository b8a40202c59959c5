// The table of system calls in use, the system's own by default.
#include "SystemCalls.h"

#include <cstdio>
#include <sys/file.h>
#include <unistd.h>

namespace zentri {
namespace {

SystemCalls g_calls{::write, ::fsync, ::rename, ::flock};

} // namespace

const SystemCalls& System()
{
    return g_calls;
}

SystemCalls ReplaceSystemCalls(const SystemCalls& calls)
{
    const SystemCalls replaced = g_calls;
    g_calls = calls;
    return replaced;
}

} // namespace zentri
