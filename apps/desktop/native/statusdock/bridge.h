#pragma once
// The one writer of the program's standard output. Every event is one compact JSON object with
// keys sorted at every level and "/" escaped, followed by a line feed, written at once and
// whole under one lock, so lines from the reader thread and the main thread never interleave.

#include <functional>
#include <mutex>
#include <string_view>

#include "base/json.h"

namespace statusdock {

class Bridge {
 public:
  // Receives bytes to write, complete and unbuffered.
  using Sink = std::function<void(std::string_view)>;

  static constexpr std::string_view kEncodeFailure = "menubar: could not encode event\n";

  Bridge(Sink out, Sink err) : out_(std::move(out)), err_(std::move(err)) {}

  // Any thread. An event that cannot be serialised (invalid UTF-8, a non-finite number) is
  // lost; the fixed line goes to stderr in its place.
  void emit(const base::Json& event);
  // {"type":"settings","patch":<patch>}
  void emitSettings(base::Json patch);

 private:
  std::mutex lock_;
  Sink out_;
  Sink err_;
};

// Writes everything to a file descriptor, retrying short and interrupted writes; a closed
// reader loses the bytes without ending the program.
Bridge::Sink fdSink(int fd);

}  // namespace statusdock
