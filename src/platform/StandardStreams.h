// The three standard streams held open, so that no file the program opens takes their place.
#pragma once

namespace zentri {

// A program started with standard input, output or error closed would hand that descriptor to
// the next file it opens, and its output would go into that file. Each closed one is given the
// null device opened the wrong way round (standard input for writing, the others for reading):
// a read of standard input or a write of standard output then fails with "Bad file descriptor",
// as it would have, and is told like any other failure. Call it first of all.
void HoldStandardStreams();

} // namespace zentri
