// Standard streams a program was started without, each given a descriptor that refuses its use.
#include "StandardStreams.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace zentri {

void HoldStandardStreams()
{
    // In order: the system gives the lowest free descriptor, which is the closed one.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        const int held = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (held >= 0 && held != fd)
            ::close(held); // a lower one was closed as well and took it; nothing more to do
    }
}

} // namespace zentri
