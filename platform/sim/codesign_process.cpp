// Process facts read from /proc.

#include "platform/sim/codesign_process.h"

#include <charconv>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <system_error>

#include "base/file.h"

namespace platform::sim {

std::optional<std::uint64_t> processStartTime(pid_t pid) {
  if (pid <= 0) return std::nullopt;
  const auto read = base::readFile("/proc/" + std::to_string(pid) + "/stat");
  if (!read) return std::nullopt;
  const std::string& stat = *read;
  // The command name in parentheses may hold spaces and parentheses itself; the fields after
  // the last ')' are plain. Start time is field 22 of the line, the 20th after the name.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::string_view rest(stat);
  rest.remove_prefix(close + 1);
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

std::optional<ProcessExecutable> processExecutable(pid_t pid) {
  if (pid <= 0) return std::nullopt;
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  std::error_code ec;
  std::string path = std::filesystem::read_symlink(link, ec).string();
  if (ec || path.empty()) return std::nullopt;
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

}  // namespace platform::sim
