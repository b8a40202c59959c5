// The file-size limit's signal, caught and dropped.
#include "FileSizeSignal.h"

#include <csignal>

namespace zentri {
namespace {

void Dropped(int) {}

} // namespace

void CatchFileSizeSignal()
{
    struct sigaction action = {};
    action.sa_handler = Dropped;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace zentri
