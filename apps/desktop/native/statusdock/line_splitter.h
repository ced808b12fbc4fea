#pragma once
// Cuts a byte stream into lines without their line ending (a line feed, or a carriage return
// followed by a line feed). A line longer than the limit is never buffered whole: its bytes are
// dropped up to its newline and it is reported as over-long in its place in the order.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace statusdock {

class LineSplitter {
 public:
  using OnLine = std::function<void(std::string_view)>;
  using OnOverlong = std::function<void()>;

  LineSplitter(std::size_t maxLineBytes, OnLine onLine, OnOverlong onOverlong);

  void feed(std::string_view bytes);
  // End of input: a last line without a line feed is still a line.
  void finish();

 private:
  void emit();

  std::size_t maxLineBytes_;
  OnLine onLine_;
  OnOverlong onOverlong_;
  std::string pending_;
  bool discarding_ = false;
};

}  // namespace statusdock
