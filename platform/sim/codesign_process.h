#pragma once
// What the kernel tells about a running process: when it started and which file it runs.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/codesign.h"
#include "platform/sim/unique_descriptor.h"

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

namespace platform::codesign {

// What the snapshot of the check under way has read so far.
struct FactsSnapshot::Facts {
  std::map<pid_t, std::optional<std::uint64_t>> startTimes;
  std::map<pid_t, std::optional<sim::ProcessExecutable>> executables;
  std::map<std::string, std::optional<std::string>> canonicalPaths;
  std::map<std::string, std::optional<Bundle>, std::less<>> bundles;
  // The sockets each process held when first asked, in ascending order of inode.
  std::map<pid_t, std::optional<std::vector<ino_t>>> heldSockets;
  // Asks the kernel who is at the other end of a socket; opened on the first question.
  sim::UniqueDescriptor socketDiagnostics;
};

}  // namespace platform::codesign

namespace platform::sim {

// The facts of the snapshot under way on this thread; none outside one.
codesign::FactsSnapshot::Facts* snapshotFacts();

// Answers from the snapshot under way when it has the fact, else reads it (and keeps it there).
template <class Map, class Key, class Read>
auto rememberedFact(Map codesign::FactsSnapshot::Facts::*table, const Key& key, Read read) {
  auto* facts = snapshotFacts();
  if (!facts) return read();
  auto& known = facts->*table;
  if (auto it = known.find(key); it != known.end()) return it->second;
  auto fact = read();
  known.emplace(key, fact);
  return fact;
}

}  // namespace platform::sim
