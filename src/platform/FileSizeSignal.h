// Surviving a file-size limit (ulimit -f): writes past it fail instead of ending the program.
#pragma once

namespace zentri {

// From now on a write past the process's file-size limit fails with EFBIG ("File too large"),
// reported like any failed write, instead of the signal ending the program with nothing said.
// The signal is caught by a handler that does nothing, not ignored, so programs this one starts
// get the system's default back.
void CatchFileSizeSignal();

} // namespace zentri
