// The kernel's process information: for the processes the desktop plays, what the playing
// facet says; for real processes, /proc (owner of the process's folder, start time from the
// boot time and the start tick).

#include "platform/process_info.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/sim/codesign_process.h"
#include "platform/sim/system_processes.h"

namespace platform {
namespace {

std::optional<std::uint64_t> bootTime() {
  std::ifstream stat("/proc/stat");
  std::string key;
  while (stat >> key) {
    if (key == "btime") {
      std::uint64_t seconds = 0;
      if (stat >> seconds) return seconds;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<ProcessInfo> processInfo(ProcessId pid) {
  if (const auto played = sim::playedProcess(pid)) {
    return ProcessInfo{played->uid, played->startSeconds, played->startMicroseconds};
  }
  if (pid <= 0) return std::nullopt;
  struct stat folder {};
  if (::stat(("/proc/" + std::to_string(pid)).c_str(), &folder) != 0) return std::nullopt;
  const auto ticks = sim::processStartTime(pid);
  const auto boot = bootTime();
  if (!ticks || !boot) return std::nullopt;
  const auto perSecond = static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK));
  if (perSecond == 0) return std::nullopt;
  return ProcessInfo{folder.st_uid, *boot + *ticks / perSecond, (*ticks % perSecond) * 1'000'000 / perSecond};
}

}  // namespace platform
