#pragma once
// Reads lines from a descriptor, keeping at most a fixed number of bytes of any one line: a
// longer line is consumed up to its newline and reported as over-long, without its bytes.

#include <cstddef>
#include <optional>
#include <string>

namespace deskhand {

class BoundedLineReader {
 public:
  BoundedLineReader(int fd, std::size_t maxLineBytes) : fd_(fd), max_(maxLineBytes) {}

  struct Line {
    std::string text;       // without its newline; empty when over-long
    bool overLong = false;  // more than maxLineBytes bytes
  };

  // Blocks until a whole line has arrived. A last line without a newline counts as a line.
  // None at end of input (or when the descriptor can no longer be read).
  std::optional<Line> next();

 private:
  bool fill();

  int fd_;
  std::size_t max_;
  std::string buffer_;
  std::size_t consumed_ = 0;
  bool ended_ = false;
};

}  // namespace deskhand
