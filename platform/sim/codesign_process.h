#pragma once
// What the kernel tells about a running process: when it started and which file it runs.

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

namespace platform::sim {

// The process's start time in clock ticks since boot; none when no such process exists.
std::optional<std::uint64_t> processStartTime(pid_t pid);

// The executable file a process runs. `replaced` is set when that file has since been removed
// or replaced by another file at the same path (the process keeps running the old one).
struct ProcessExecutable {
  std::string path;
  bool replaced = false;
};
std::optional<ProcessExecutable> processExecutable(pid_t pid);

}  // namespace platform::sim
