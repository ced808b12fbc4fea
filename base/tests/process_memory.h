#pragma once
// Reads this process's own memory as another process would see it (through /proc/self/mem),
// to tell whether a secret was left behind anywhere: in freed blocks, in a library's buffers,
// on a stack. What is looked for is held masked, so the search never finds its own needle.

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace base::test_memory {

// Bytes kept XOR-ed with a mask: the plain bytes exist only where the code under test put them.
struct MaskedBytes {
  static constexpr std::uint8_t kMask = 0xA5;
  std::vector<std::uint8_t> masked;

  std::uint8_t at(std::size_t i) const { return static_cast<std::uint8_t>(masked[i] ^ kMask); }
  std::size_t size() const { return masked.size(); }

  // The same text as UTF-16 (little-endian) code units; ASCII only.
  MaskedBytes asciiAsUtf16() const {
    MaskedBytes wide;
    for (const std::uint8_t m : masked) {
      wide.masked.push_back(m);
      wide.masked.push_back(kMask);  // a zero high byte
    }
    return wide;
  }
};

// Whether `needle` lies anywhere in the readable memory of this process. Mappings larger than a
// gigabyte are passed over: they are reserved address space (a sanitizer's shadow), not data.
inline bool processMemoryHolds(const MaskedBytes& needle) {
  constexpr std::size_t kLargestMapping = std::size_t{1} << 30;
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  if (mem < 0) return false;
  static std::vector<std::uint8_t> buffer(kChunk + 4096);
  const std::size_t overlap = needle.size() - 1;
  const std::uint8_t first = needle.at(0);
  bool found = false;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (!found && std::getline(maps, line)) {
    std::istringstream fields(line);
    std::string range, perms;
    fields >> range >> perms;
    if (perms.empty() || perms[0] != 'r') continue;
    if (line.find("[vvar]") != std::string::npos || line.find("[vsyscall]") != std::string::npos) continue;
    const auto dash = range.find('-');
    const std::uintptr_t start = std::stoull(range.substr(0, dash), nullptr, 16);
    const std::uintptr_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
    if (end - start > kLargestMapping) continue;
    std::size_t carried = 0;  // bytes of the previous chunk kept at the buffer's start
    for (std::uintptr_t at = start; !found && at < end; at += kChunk) {
      const std::size_t want = std::min<std::uintptr_t>(kChunk, end - at);
      const ssize_t got = ::pread(mem, buffer.data() + carried, want, static_cast<off_t>(at));
      if (got <= 0) break;
      const std::size_t size = carried + static_cast<std::size_t>(got);
      for (std::size_t i = 0; !found && i + needle.size() <= size; ++i) {
        const void* hit = std::memchr(buffer.data() + i, first, size - i);
        if (!hit) break;
        i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - buffer.data());
        if (i + needle.size() > size) break;
        std::size_t k = 1;
        while (k < needle.size() && buffer[i + k] == needle.at(k)) ++k;
        found = k == needle.size();
      }
      carried = std::min(overlap, size);
      std::memmove(buffer.data(), buffer.data() + size - carried, carried);
    }
    // What the buffer still holds is the search's own copy: clear it before the next mapping.
    std::memset(buffer.data(), 0, buffer.size());
  }
  ::close(mem);
  return found;
}

}  // namespace base::test_memory
