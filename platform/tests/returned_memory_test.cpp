#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/memory.h"

namespace platform::returned_memory_test {
namespace {

constexpr std::size_t kMegabyte = 1024 * 1024;

std::size_t residentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Small blocks of many sizes, as a burst of views and texts takes them, each written to so that
// its pages are the process's.
std::vector<void*> takeBlocks(std::size_t total) {
  std::vector<void*> blocks;
  std::size_t taken = 0;
  for (std::size_t i = 0; taken < total; ++i) {
    const std::size_t size = 32 + (i * 37) % 400;
    void* block = std::malloc(size);
    std::memset(block, 1, size);
    blocks.push_back(block);
    taken += size;
  }
  return blocks;
}

// The allocator of the programs that give memory back keeps what they free, and gives it back when
// asked: what a burst freed is counted as held until then, and leaves the process then, blocks the
// freeing thread keeps for its next allocations included.
TEST(ReturnedMemory, WhatABurstFreedIsHeldUntilGivenBack) {
  constexpr std::size_t kBurst = 32 * kMegabyte;
  returnFreedMemory();
  const std::size_t residentBefore = residentBytes();
  const std::size_t inUseBefore = memoryInUse();

  std::vector<void*> burst = takeBlocks(kBurst);
  // Taken after the burst, and kept: the burst's memory is not the end of the heap, which the
  // allocator would give back on its own as it is freed.
  void* kept = std::malloc(64);
  EXPECT_GE(memoryInUse(), inUseBefore + kBurst);
  for (void* block : burst) std::free(block);
  EXPECT_GE(freedMemoryHeld(), kBurst / 2);

  returnFreedMemory();
  EXPECT_LT(freedMemoryHeld(), kBurst / 16);
  EXPECT_LT(residentBytes(), residentBefore + kBurst / 8);
  std::free(kept);
}

}  // namespace
}  // namespace platform::returned_memory_test
