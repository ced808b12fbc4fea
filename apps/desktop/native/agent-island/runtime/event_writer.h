#pragma once
// The program's only writer of standard output: one compact JSON object per line, keys sorted.

#include "base/json.h"
#include "platform/host_stream.h"

namespace notchbar {

class EventWriter {
 public:
  explicit EventWriter(int outFd = 1, int errFd = 2)
      : out_(outFd, {.sortKeys = true, .escapeSlash = false}), err_(errFd) {}

  // Safe from any thread: each event reaches the stream as one whole line. An event that
  // cannot be serialised is lost; a fixed line on the error stream says so.
  void emitJson(const base::Json& event);

 private:
  platform::LineWriter out_;
  platform::LineWriter err_;
};

}  // namespace notchbar
