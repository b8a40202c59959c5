// Keeping freed memory in the heap, through glibc's allocator settings.
#include "HeapReuse.h"

#include <malloc.h>

namespace zentri {

void KeepFreedMemoryForTheRun()
{
    // Blocks up to 32 MiB (the most glibc takes on a 64-bit machine) from the heap, and up to
    // 256 MiB of free heap kept. The trim setting also ends glibc's own raising of the first, so
    // it is made only when the first was taken: otherwise both stay as they were, which is only
    // slower.
    if (mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1)
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

} // namespace zentri
