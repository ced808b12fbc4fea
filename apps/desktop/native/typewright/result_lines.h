#pragma once
// typewright's two line writers on standard output: the one final result line, which is
// always written (a fixed line stands in for a record that cannot be), and event lines
// written while a command runs, which are dropped when they cannot be written.

#include <string>

#include "base/json.h"
#include "platform/host_stream.h"

namespace typewright {

// A result or event record: objects whose keys are written in ascending order.
using Record = base::Json;

// The text of the final line for `record`, with its line feed.
std::string finalLine(const Record& record);

// The error line for a raised error's description.
Record errorRecord(const std::string& description);

class ResultWriter {
 public:
  explicit ResultWriter(platform::LineSink sink) : writer_(std::move(sink)) {}

  // The final result line.
  void emit(const Record& record);
  // One event line, seen by the host at once; nothing when it cannot be written.
  void emitLine(const Record& record);

 private:
  platform::LineWriter writer_;
};

}  // namespace typewright
