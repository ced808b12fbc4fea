#pragma once
// The program's only writer of standard output: one compact JSON object per line, keys sorted.

#include <cstdio>
#include <mutex>

#include "base/json.h"

namespace notchbar {

class EventWriter {
 public:
  explicit EventWriter(std::FILE* out = stdout, std::FILE* err = stderr) : out_(out), err_(err) {}

  // Safe from any thread: each event reaches the stream as one whole line. An event that
  // cannot be serialised is lost; a fixed line on the error stream says so.
  void emitJson(const base::Json& event);

 private:
  std::mutex mutex_;
  std::FILE* out_;
  std::FILE* err_;
};

}  // namespace notchbar
