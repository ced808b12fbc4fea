#include "base/canonical_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace base {

std::optional<std::string> canonicalPath(const std::string& path) {
  if (path.empty()) return std::nullopt;
  const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // The descriptor's link names the file as the kernel found it.
  char buffer[PATH_MAX];
  const auto n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buffer, sizeof buffer);
  struct stat info {};
  // A file removed meanwhile keeps its old name with a mark appended: it has no path now.
  const bool removed = ::fstat(fd, &info) != 0 || info.st_nlink == 0;
  ::close(fd);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buffer || buffer[0] != '/' || removed) return std::nullopt;
  return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace base
