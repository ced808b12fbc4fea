#pragma once
// The process's own memory as the operating system lends it.

#include <cstddef>

namespace platform {

// Gives the system back the pages that the allocator holds freed, when it holds at least
// `worthAtLeast` bytes freed; says whether it gave any back. The allocator keeps what the
// process frees for its next allocations: after a burst of work that freed much, a process at
// rest would otherwise hold its peak for good. It costs a walk of the allocator's free lists, and
// the pages given back cost a fault each when used again: call it once work has stopped.
bool returnFreedMemory(std::size_t worthAtLeast);

}  // namespace platform
