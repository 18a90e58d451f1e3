/*
 * Hands out zero-filled memory straight from an anonymous mmap, gives it back with munmap, and
 * asks the kernel for 2 MiB pages over the whole huge pages a buffer covers.
 */
#include "utils/image/LargeMemory.h"

#include <cstdint>
#include <new>

#include <sys/mman.h>

namespace LargeMemory {

void* allocateZeroed(std::size_t bytes)
{
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    adviseHugePages(memory, bytes);
    return memory;
}

void release(void* memory, std::size_t bytes)
{
    if (memory)
        munmap(memory, bytes);
}

void adviseHugePages(void* memory, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t huge = std::uintptr_t(2) << 20;
    // Only whole 2 MiB pages get the advice: begin rounds up and end rounds down, so a small or
    // badly placed buffer may get none.
    const std::uintptr_t begin
        = (reinterpret_cast<std::uintptr_t>(memory) + huge - 1) & ~(huge - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(memory) + bytes) & ~(huge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)memory;
    (void)bytes;
#endif
}

} // namespace LargeMemory
