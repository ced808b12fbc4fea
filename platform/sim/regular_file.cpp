#include "platform/sim/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform::sim {

RegularFile openRegularFile(const std::string& path, int flags, mode_t mode) {
  RegularFile file;
  // O_NONBLOCK: opening a FIFO for reading would wait for a writer, for ever.
  UniqueDescriptor fd(::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode));
  if (!fd.valid()) {
    file.refused = errno == ELOOP || errno == EISDIR || errno == ENXIO;
    return file;
  }
  if (::fstat(fd.get(), &file.info) != 0) return file;
  if (!S_ISREG(file.info.st_mode)) {
    file.refused = true;
    return file;
  }
  file.fd = std::move(fd);
  return file;
}

std::optional<std::string> readBounded(int fd, std::size_t limit) {
  std::string text;
  char buffer[65536];
  off_t offset = 0;
  for (;;) {
    // One byte past the bound tells a file that is too long from one that ends at it.
    const std::size_t room = limit - std::min(limit, text.size());
    const std::size_t want = std::min(sizeof buffer, room == kNoSizeBound ? room : room + 1);
    const auto n = ::pread(fd, buffer, want, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) return text;
    if (static_cast<std::size_t>(n) > room) return std::nullopt;
    text.append(buffer, static_cast<std::size_t>(n));
    offset += n;
  }
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit, struct stat* info) {
  RegularFile file = openRegularFile(path, O_RDONLY);
  if (!file.fd.valid()) return std::nullopt;
  // A file that says it is longer is not read at all (a sparse one costs nothing to make).
  if (file.info.st_size < 0 || static_cast<std::uintmax_t>(file.info.st_size) > limit) return std::nullopt;
  auto text = readBounded(file.fd.get(), limit);
  if (text && info != nullptr) *info = file.info;
  return text;
}

}  // namespace platform::sim
