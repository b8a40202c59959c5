// The system calls that whole-file writes, the archive and folder locks make, in one table that
// tests can swap to make a call fail as a full disk, a failing device or another holder would.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace zentri {

// Each field has the signature and the meaning of the call it is named after: -1 (or a short
// count, for write) with errno set on failure.
struct SystemCalls
{
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*flock)(int fd, int operation);
};

// The table in use: the system's own calls unless a test has put others in.
const SystemCalls& System();

// Puts `calls` in place of the table in use and gives the one it replaced. Not for use while
// another thread makes any of these calls.
SystemCalls ReplaceSystemCalls(const SystemCalls& calls);

} // namespace zentri
