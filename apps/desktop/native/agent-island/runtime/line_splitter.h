#pragma once
// Cuts a byte stream into lines without their terminators ("\n" or "\r\n"). A line longer
// than the limit is never buffered whole: its bytes are dropped up to its newline and the
// line is reported as over-long.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace notchbar {

struct LineEvent {
  std::string_view text;  // empty for an over-long line
  bool overlong = false;
};

class LineSplitter {
 public:
  using Handler = std::function<void(const LineEvent&)>;

  explicit LineSplitter(std::size_t maxLineBytes) : maxLineBytes_(maxLineBytes) {}

  void feed(std::string_view bytes, const Handler& handler);
  // End of input: a last line without a newline is still a line.
  void finish(const Handler& handler);

 private:
  void deliver(const Handler& handler);

  std::size_t maxLineBytes_;
  std::string pending_;
  bool discarding_ = false;
};

}  // namespace notchbar
