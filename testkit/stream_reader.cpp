#include "testkit/stream_reader.h"

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace testkit {

bool StreamReader::pump() {
  if (ended_ || fd_ < 0) return false;
  bool changed = false;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd_, chunk, sizeof(chunk));
    if (n > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(n));
      changed = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return changed;
    ended_ = true;  // end of stream, or an error that ends it
    return true;
  }
}

std::optional<std::string> StreamReader::takeLine() {
  const auto newline = buffer_.find('\n');
  if (newline == std::string::npos) return std::nullopt;
  std::string line = buffer_.substr(0, newline);
  buffer_.erase(0, newline + 1);
  return line;
}

std::string StreamReader::takeAll() { return std::exchange(buffer_, {}); }

}  // namespace testkit
