#pragma once
// Writing a whole buffer to a descriptor, through short writes and interruptions.

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace platform::sim {

inline bool writeWhole(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace platform::sim
