#pragma once
// The one writer of the program's standard output. Every event is one compact JSON object with
// keys sorted at every level and "/" escaped, followed by a line feed, written at once and
// whole, so lines from the reader thread and the main thread never interleave.

#include <string_view>

#include "base/json.h"
#include "platform/host_stream.h"

namespace statusdock {

class Bridge {
 public:
  // Receives bytes to write, complete and unbuffered.
  using Sink = platform::LineSink;

  static constexpr std::string_view kEncodeFailure = "menubar: could not encode event\n";

  Bridge(Sink out, Sink err)
      : out_(std::move(out), {.sortKeys = true, .escapeSlash = true}), err_(std::move(err)) {}

  // Any thread. An event that cannot be serialised (invalid UTF-8, a non-finite number) is
  // lost; the fixed line goes to stderr in its place.
  void emit(const base::Json& event);
  // {"type":"settings","patch":<patch>}
  void emitSettings(base::Json patch);

 private:
  platform::LineWriter out_;
  Sink err_;
};

}  // namespace statusdock
