#include <malloc.h>

#include "platform/memory.h"

namespace platform {

std::size_t freedMemoryHeld() { return ::mallinfo2().fordblks; }

void returnFreedMemory() { ::malloc_trim(0); }

}  // namespace platform
