// Keeping freed memory in the heap, through glibc's allocator settings.
#include "HeapReuse.h"

#include <malloc.h>

namespace zentri {

void KeepFreedMemoryForTheRun()
{
    // Blocks up to 64 MiB from the heap, and up to 256 MiB of free heap kept; a setting the
    // allocator refuses leaves it as it was, which is only slower.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

} // namespace zentri
