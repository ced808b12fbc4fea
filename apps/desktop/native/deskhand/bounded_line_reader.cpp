#include "apps/desktop/native/deskhand/bounded_line_reader.h"

#include <unistd.h>

#include <cerrno>

namespace deskhand {

bool BoundedLineReader::fill() {
  if (ended_) return false;
  if (consumed_ > 0) {
    buffer_.erase(0, consumed_);
    consumed_ = 0;
  }
  char chunk[16 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n > 0) {
      buffer_.append(chunk, static_cast<std::size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    ended_ = true;
    return false;
  }
}

std::optional<BoundedLineReader::Line> BoundedLineReader::next() {
  Line line;
  for (;;) {
    const auto newline = buffer_.find('\n', consumed_);
    const std::size_t end = newline == std::string::npos ? buffer_.size() : newline;
    const std::size_t length = end - consumed_;
    if (!line.overLong) {
      if (line.text.size() + length > max_) {
        line.overLong = true;
        line.text.clear();
      } else {
        line.text.append(buffer_, consumed_, length);
      }
    }
    if (newline != std::string::npos) {
      consumed_ = newline + 1;
      return line;
    }
    // No newline yet: what has come so far belongs to this line (or is dropped with it).
    consumed_ = buffer_.size();
    const bool partial = !line.text.empty() || line.overLong;
    if (!fill()) {
      if (partial) return line;
      return std::nullopt;
    }
  }
}

}  // namespace deskhand
