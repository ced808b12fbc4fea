#include "apps/desktop/native/agent-island/runtime/event_writer.h"

#include <string_view>

namespace notchbar {

namespace {
constexpr std::string_view kEncodeFailureLine = "{\"type\":\"error\",\"message\":\"Could not encode agent island event.\"}";
}

void EventWriter::emitJson(const base::Json& event) {
  if (!out_.writeJson(event)) err_.writeLine(kEncodeFailureLine);
}

}  // namespace notchbar
