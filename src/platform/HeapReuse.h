// Keeping the memory a run frees for the run's own later allocations.
#pragma once

#include <cstddef>

namespace zentri {

// From now on, large blocks come from the heap too, and the heap is not given back to the
// system before the run ends: a command that reads a package and then writes its text puts the
// text where the package's bytes were, instead of having the system hand out (and clear) fresh
// pages for it. For short runs that hold a few large blocks one after another.
void KeepFreedMemoryForTheRun();

// After KeepFreedMemoryForTheRun: sets aside that many bytes at the top of the heap for the
// blocks the run makes next, in the system's large pages where it has them, so filling megabytes
// of fresh memory takes one fault per 2 MiB instead of one per 4 KiB. Only memory touched is used.
void SetAsideHeapInLargePages(std::size_t bytes);

} // namespace zentri
