#pragma once
// Cuts a byte stream into lines without their "\n". A line longer than the limit is never
// buffered whole: its bytes are dropped up to its newline and it is reported as over-long in
// its place in the order, so a peer that never sends a newline cannot grow memory without end.

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

namespace base {

class LineSplitter {
 public:
  // What happens to a "\r" that ends a line (just before its "\n", or last at end of input).
  enum class CarriageReturn {
    kept,              // an ordinary byte of the line
    droppedCounted,    // not part of the line, but counted against the limit
    droppedUncounted,  // not part of the line, nor of its length
  };

  struct Options {
    std::size_t maxLineBytes = std::numeric_limits<std::size_t>::max();
    CarriageReturn carriageReturn = CarriageReturn::kept;
  };

  struct Line {
    std::string_view text;  // empty when over-long; valid only during the handler's call
    bool overlong = false;
    // The last line of the input, which ended before its "\n" came.
    bool unterminated = false;
  };
  using Handler = std::function<void(const Line&)>;

  explicit LineSplitter(Options options) : options_(options) {}

  // Calls `handler` for every line that `bytes` completes, in order.
  void feed(std::string_view bytes, const Handler& handler);
  // End of input: a last line without a "\n" is still a line.
  void finish(const Handler& handler);
  // Whether bytes of a line whose "\n" has not come yet are held (or being dropped).
  bool midLine() const { return discarding_ || !pending_.empty(); }
  // Bytes of the line whose "\n" has not come yet that are held.
  std::size_t pendingBytes() const { return pending_.size(); }

 private:
  void deliver(const Handler& handler, bool unterminated = false);

  Options options_;
  std::string pending_;
  bool discarding_ = false;
};

}  // namespace base
