// Makes one kind of system call fail, or write short, for as long as an object lives.
#pragma once

#include "platform/SystemCalls.h"

#include <cstddef>

namespace zentri::test {

// Puts its own calls in the platform's table of system calls and the old ones back when it ends.
// Calls of the chosen kind are counted from 1; those from the nth on, `times` of them (every one
// with kEvery), fail with the chosen errno without reaching the system, or, for a short write,
// write only their first `shortBytes` bytes (at least one). Every other call goes through.
// One at a time.
class SystemCallFault
{
public:
    enum class Call
    {
        Write,
        Fsync,
        Rename,
        Flock
    };
    static constexpr int kEvery = -1;

    SystemCallFault(Call call, int nth, int error, int times = 1);
    // The nth write writes only its first `bytes` bytes and says so; the caller must go on.
    static SystemCallFault ShortWrite(int nth, size_t bytes);
    ~SystemCallFault();
    SystemCallFault(const SystemCallFault&) = delete;
    SystemCallFault& operator=(const SystemCallFault&) = delete;

    // Calls of the chosen kind so far, and how many of them the fault took.
    int Calls() const;
    int Faults() const;

private:
    SystemCallFault(Call call, int nth, int error, int times, size_t shortBytes);
};

} // namespace zentri::test
