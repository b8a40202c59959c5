// Keeping the memory a run frees for the run's own later allocations.
#pragma once

namespace zentri {

// From now on, large blocks come from the heap too, and the heap is not given back to the
// system before the run ends: a command that reads a package and then writes its text puts the
// text where the package's bytes were, instead of having the system hand out (and clear) fresh
// pages for it. For short runs that hold a few large blocks one after another.
void KeepFreedMemoryForTheRun();

} // namespace zentri
