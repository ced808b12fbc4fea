#include <dlfcn.h>
#include <malloc.h>

#include <cstdint>
#include <string>

#include "platform/memory.h"

namespace platform {

namespace {

// jemalloc's control call, when jemalloc is the process's allocator (the programs built with the
// packing allocator); glibc's allocator otherwise, which these calls then ask.
using Mallctl = int (*)(const char* name, void* old, std::size_t* oldLength, void* value, std::size_t length);

Mallctl packingAllocator() {
  static const Mallctl control = reinterpret_cast<Mallctl>(::dlsym(RTLD_DEFAULT, "mallctl"));
  return control;
}

// All of jemalloc's arenas at once, in the names of its controls.
constexpr const char* kAllArenas = "4096";

std::size_t readCount(Mallctl control, const std::string& name) {
  std::size_t value = 0;
  std::size_t length = sizeof value;
  return control(name.c_str(), &value, &length, nullptr, 0) == 0 ? value : 0;
}

// jemalloc's counts are a snapshot taken at its last epoch: take a new one.
void refreshCounts(Mallctl control) {
  std::uint64_t epoch = 1;
  std::size_t length = sizeof epoch;
  control("epoch", &epoch, &length, &epoch, length);
}

}  // namespace

std::size_t freedMemoryHeld() {
  if (const Mallctl control = packingAllocator()) {
    refreshCounts(control);
    const std::string arenas = std::string("stats.arenas.") + kAllArenas;
    // Pages freed whole and kept for reuse, whether still touched or already marked as free to take.
    const std::size_t pages = readCount(control, arenas + ".pdirty") + readCount(control, arenas + ".pmuzzy");
    return pages * readCount(control, "arenas.page");
  }
  return ::mallinfo2().fordblks;
}

std::size_t memoryInUse() {
  if (const Mallctl control = packingAllocator()) {
    refreshCounts(control);
    return readCount(control, "stats.allocated");
  }
  const struct mallinfo2 heap = ::mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

void returnFreedMemory() {
  if (const Mallctl control = packingAllocator()) {
    control("thread.tcache.flush", nullptr, nullptr, nullptr, 0);
    control((std::string("arena.") + kAllArenas + ".purge").c_str(), nullptr, nullptr, nullptr, 0);
    return;
  }
  ::malloc_trim(0);
}

}  // namespace platform
