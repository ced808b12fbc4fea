#pragma once
// Reads this process's own memory as another process would see it (through /proc/self/mem),
// to tell whether a secret was left behind anywhere: in freed blocks, in a library's buffers,
// on a stack. What is looked for is held masked, so the search never finds its own needle.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_set>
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

// A text masked at compile time, so that the test's own image holds no copy of it.
template <std::size_t N>
consteval std::array<std::uint8_t, N - 1> masked(const char (&text)[N]) {
  std::array<std::uint8_t, N - 1> out{};
  for (std::size_t i = 0; i + 1 < N; ++i) out[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(text[i]) ^ MaskedBytes::kMask);
  return out;
}

// Calls `look` with each readable part of this process's memory, in chunks that overlap by
// `overlap` bytes so that nothing that spans two chunks is missed, until it answers true.
// Mappings larger than a gigabyte are passed over: they are reserved address space (a
// sanitizer's shadow), not data.
template <class Look>
bool anyMemory(std::size_t overlap, Look look) {
  constexpr std::size_t kLargestMapping = std::size_t{1} << 30;
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  const int mem = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  if (mem < 0) return false;
  static std::vector<std::uint8_t> buffer(kChunk + 4096);
  bool found = false;
  // Each mapping's header line, then its fields; only mappings with resident pages hold
  // anything but zeros (a sanitizer's reserved regions, read, would only be faulted in).
  struct Mapping {
    std::string line;
    std::size_t resident = 0;
  };
  std::vector<Mapping> mappings;
  {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    while (std::getline(smaps, line)) {
      const auto colon = line.find(':');
      const bool field = colon != std::string::npos && line.find(' ') > colon;
      if (!field) {
        mappings.push_back({line});
      } else if (!mappings.empty() && line.starts_with("Rss:")) {
        mappings.back().resident = std::stoull(line.substr(4));
      }
    }
  }
  for (const Mapping& mapping : mappings) {
    if (found) break;
    const std::string& line = mapping.line;
    std::istringstream fields(line);
    std::string range, perms;
    fields >> range >> perms;
    if (perms.empty() || perms[0] != 'r' || mapping.resident == 0) continue;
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
      found = look(buffer.data(), size);
      carried = std::min(overlap, size);
      std::memmove(buffer.data(), buffer.data() + size - carried, carried);
    }
    // What the buffer still holds is the search's own copy: clear it before the next mapping.
    std::memset(buffer.data(), 0, buffer.size());
  }
  ::close(mem);
  return found;
}

// The bytes of `data` whose first four, hashed, the sieve passes; each looked up in `runs`.
// Left out of the sanitizers' checks: it reads only the buffer it is given, byte by byte over
// all of memory, where each check would cost more than the reading.
__attribute__((no_sanitize_address, no_sanitize_undefined)) inline bool holdsRun(
    const std::uint8_t* data, std::size_t size, std::size_t run, const std::uint64_t* sieve,
    const std::unordered_set<std::string>& runs, std::string& candidate) {
  for (std::size_t i = 0; i + run <= size; ++i) {
    std::uint32_t head;
    std::memcpy(&head, data + i, sizeof head);
    const std::uint32_t bit = (head * 2654435761u) >> 12;
    if ((sieve[bit / 64] & (std::uint64_t{1} << (bit % 64))) == 0) continue;
    for (std::size_t k = 0; k < run; ++k) candidate[k] = static_cast<char>(data[i + k] ^ MaskedBytes::kMask);
    if (runs.contains(candidate)) return true;
  }
  return false;
}

// Whether `needle` lies anywhere in the readable memory of this process.
inline bool processMemoryHolds(const MaskedBytes& needle) {
  const std::uint8_t first = needle.at(0);
  return anyMemory(needle.size() - 1, [&](const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i + needle.size() <= size; ++i) {
      const void* hit = std::memchr(data + i, first, size - i);
      if (!hit) return false;
      i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - data);
      if (i + needle.size() > size) return false;
      std::size_t k = 1;
      while (k < needle.size() && data[i + k] == needle.at(k)) ++k;
      if (k == needle.size()) return true;
    }
    return false;
  });
}

// Whether any `run` consecutive bytes of `needle` (4 to 64) lie anywhere in the readable memory
// of this process: what is left of a secret when an allocator reused only the start of a freed
// block that held it. The runs are kept masked too; a sieve of their first four bytes (hashed,
// so that it holds none of them) passes over the rest of memory quickly.
inline bool processMemoryHoldsAnyRun(const MaskedBytes& needle, std::size_t run) {
  if (run < 4 || run > 64 || needle.size() < run) return false;
  std::unordered_set<std::string> runs;
  std::vector<std::uint64_t> sieve((std::size_t{1} << 20) / 64);
  for (std::size_t i = 0; i + run <= needle.size(); ++i) {
    runs.emplace(reinterpret_cast<const char*>(needle.masked.data() + i), run);
    std::uint32_t head = 0;
    for (std::size_t k = 0; k < 4; ++k) head |= std::uint32_t{needle.at(i + k)} << (8 * k);
    const std::uint32_t bit = (head * 2654435761u) >> 12;
    sieve[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
  std::string candidate(run, '\0');
  return anyMemory(run - 1, [&](const std::uint8_t* data, std::size_t size) {
    return holdsRun(data, size, run, sieve.data(), runs, candidate);
  });
}

}  // namespace base::test_memory
