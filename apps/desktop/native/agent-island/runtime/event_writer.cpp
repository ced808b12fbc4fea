#include "apps/desktop/native/agent-island/runtime/event_writer.h"

#include <string_view>

namespace notchbar {

namespace {
constexpr std::string_view kEncodeFailureLine = "{\"type\":\"error\",\"message\":\"Could not encode agent island event.\"}\n";
}

void EventWriter::emitJson(const base::Json& event) {
  const auto text = base::writeJson(event, {.sortKeys = true, .escapeSlash = false});
  std::lock_guard lock(mutex_);
  if (text) {
    std::fwrite(text->data(), 1, text->size(), out_);
    std::fputc('\n', out_);
  } else {
    std::fwrite(kEncodeFailureLine.data(), 1, kEncodeFailureLine.size(), err_);
    std::fflush(err_);
  }
  std::fflush(out_);
}

}  // namespace notchbar
