#include <malloc.h>

#include "platform/memory.h"

namespace platform {

bool returnFreedMemory(std::size_t worthAtLeast) {
  if (::mallinfo2().fordblks < worthAtLeast) return false;
  return ::malloc_trim(0) != 0;
}

}  // namespace platform
