#pragma once
#include <cstddef>

// Large tables (a 2^24-entry colour table is 64 MiB) are taken straight from
// the system, zeroed, and marked for huge pages where the system offers them:
// with 4 KiB pages, the first touch of every page costs a fault, and for a
// photograph's scattered colours those faults cost more than the work itself.
namespace LargeMemory {

// Zeroed memory of `bytes`; never null (throws std::bad_alloc).
void* allocateZeroed(std::size_t bytes);
void release(void* memory, std::size_t bytes);

// Asks for huge pages over the whole 2 MiB pages inside [memory, memory +
// bytes) of a buffer allocated elsewhere; harmless where unsupported.
void adviseHugePages(void* memory, std::size_t bytes);

} // namespace LargeMemory
