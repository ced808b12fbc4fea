// Process facts read from /proc.

#include "platform/sim/codesign_process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <string_view>

namespace platform::sim {
namespace {

// One check's snapshot on this thread: the outermost one alive, which owns the facts.
thread_local codesign::FactsSnapshot::Facts* tSnapshot = nullptr;

std::optional<std::uint64_t> readStartTime(pid_t pid) {
  // One read: the line is a few hundred bytes.
  const int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buffer[2048];
  ssize_t size = 0;
  do {
    size = ::read(fd, buffer, sizeof buffer);
  } while (size < 0 && errno == EINTR);
  ::close(fd);
  // The line fits whole, or it is not the line this reads.
  if (size <= 0 || static_cast<std::size_t>(size) >= sizeof buffer) return std::nullopt;
  const std::string_view stat(buffer, static_cast<std::size_t>(size));
  // The command name in parentheses may hold spaces and parentheses itself; the fields after
  // the last ')' are plain. Start time is field 22 of the line, the 20th after the name.
  const auto nameEnd = stat.rfind(')');
  if (nameEnd == std::string_view::npos) return std::nullopt;
  std::string_view rest(stat);
  rest.remove_prefix(nameEnd + 1);
  int field = 2;
  std::size_t pos = 0;
  while (pos < rest.size()) {
    while (pos < rest.size() && rest[pos] == ' ') ++pos;
    const std::size_t end = rest.find(' ', pos);
    const std::string_view token = rest.substr(pos, end == std::string_view::npos ? rest.size() - pos : end - pos);
    ++field;
    if (field == 22) {
      std::uint64_t value = 0;
      const auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
      if (ec != std::errc() || p != token.data() + token.size()) return std::nullopt;
      return value;
    }
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return std::nullopt;
}

std::optional<ProcessExecutable> readExecutable(pid_t pid) {
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  char target[PATH_MAX];
  const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) return std::nullopt;
  std::string path(target, static_cast<std::size_t>(length));
  ProcessExecutable out;
  constexpr std::string_view kDeleted = " (deleted)";
  if (path.size() > kDeleted.size() && path.ends_with(kDeleted)) {
    path.resize(path.size() - kDeleted.size());
    out.replaced = true;
  } else {
    // A file renamed over the old path shows the old name without a mark: compare inodes.
    struct stat running {};
    struct stat onDisk {};
    if (::stat(link.c_str(), &running) != 0) return std::nullopt;
    if (::stat(path.c_str(), &onDisk) != 0 || running.st_dev != onDisk.st_dev || running.st_ino != onDisk.st_ino) {
      out.replaced = true;
    }
  }
  out.path = std::move(path);
  return out;
}

}  // namespace

codesign::FactsSnapshot::Facts* snapshotFacts() { return tSnapshot; }

std::optional<std::uint64_t> processStartTime(pid_t pid) {
  if (pid <= 0) return std::nullopt;
  return rememberedFact(&codesign::FactsSnapshot::Facts::startTimes, pid, [&] { return readStartTime(pid); });
}

std::optional<ProcessExecutable> processExecutable(pid_t pid) {
  if (pid <= 0) return std::nullopt;
  return rememberedFact(&codesign::FactsSnapshot::Facts::executables, pid, [&] { return readExecutable(pid); });
}

}  // namespace platform::sim

namespace platform::codesign {

FactsSnapshot::FactsSnapshot() {
  if (sim::tSnapshot) return;
  facts_ = std::make_unique<Facts>();
  sim::tSnapshot = facts_.get();
}

FactsSnapshot::~FactsSnapshot() {
  if (facts_) sim::tSnapshot = nullptr;
}

}  // namespace platform::codesign
