#pragma once
// Buffered reading of one non-blocking descriptor: what has arrived, and whether it has ended.

#include <optional>
#include <string>

namespace testkit {

class StreamReader {
 public:
  explicit StreamReader(int fd = -1) : fd_(fd) {}

  int fd() const { return ended_ ? -1 : fd_; }
  bool ended() const { return ended_; }
  // Reads what is available now, without blocking. Returns whether anything changed.
  bool pump();
  // Takes one line (without its "\n") from the buffer, if a whole one is there.
  std::optional<std::string> takeLine();
  // Takes everything buffered.
  std::string takeAll();
  const std::string& buffered() const { return buffer_; }

 private:
  int fd_;
  bool ended_ = false;
  std::string buffer_;
};

}  // namespace testkit
