#pragma once
// The process's own memory as the operating system lends it.

#include <cstddef>

namespace platform {

// Bytes the allocator holds freed, kept for the process's next allocations. Costs a walk of the
// allocator's free lists or a refresh of its counts.
std::size_t freedMemoryHeld();

// Bytes the process has allocated and not yet freed.
std::size_t memoryInUse();

// Gives the system back the pages of the freed memory the allocator holds. The allocator keeps
// what the process frees for its next allocations: after a burst of work that freed much, a
// process at rest would otherwise hold its peak for good. It costs a walk of the allocator's free
// lists, and each page given back costs a fault when it is used again: call it once work has
// stopped. Freed memory that shares its pages with memory in use stays held, and counted.
void returnFreedMemory();

}  // namespace platform
