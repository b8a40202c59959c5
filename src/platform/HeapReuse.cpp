// Keeping freed memory in the heap, through glibc's allocator settings.
#include "HeapReuse.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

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

void SetAsideHeapInLargePages(std::size_t bytes)
{
    // The heap is grown by a block that is freed at once: it stays the heap's free top, which the
    // next blocks are cut from. The whole 2 MiB pages inside it are marked for large pages, which
    // the system gives on their first touch, cleared, in one fault each.
    const auto start = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void* block = std::malloc(bytes);
    if (!block)
        return;
    static_cast<volatile char*>(block)[0] = 0; // a block that is only freed may be left out
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::free(block);
    constexpr std::uintptr_t kLargePage = 2 << 20;
    const std::uintptr_t from = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t to = end & ~(kLargePage - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

} // namespace zentri
