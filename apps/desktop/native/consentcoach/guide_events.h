#pragma once
// The guide's event lines on standard output: one compact JSON object per line, keys in the
// order given (not sorted), each line written whole with one write. An event that cannot be
// serialised is dropped without a report.

#include <cstdint>
#include <string_view>

#include "base/geometry.h"
#include "base/json.h"
#include "platform/host_stream.h"

namespace consentcoach {

class GuideEvents {
 public:
  explicit GuideEvents(platform::LineSink sink);
  explicit GuideEvents(int fd);

  void ready() { emit({{"type", "ready"}}); }
  void error(std::string_view message) { emit({{"type", "error"}, {"message", message}}); }
  void attached(const base::Rect& settingsFrame, base::Point panelOrigin);
  void authSheetDismissed() { emit({{"type", "auth-sheet-dismissed"}}); }
  void dragBegan(std::string_view permission) { emit({{"type", "drag-began"}, {"permission", permission}}); }
  void dragEnded(std::string_view permission, std::uint64_t operation) {
    emit({{"type", "drag-ended"}, {"permission", permission}, {"operation", operation}});
  }
  void closeRequested() { emit({{"type", "close-requested"}}); }
  void completed() { emit({{"type", "completed"}}); }
  void dismissed(std::string_view reason) { emit({{"type", "dismissed"}, {"reason", reason}}); }

 private:
  void emit(const base::OrderedJson& event) { (void)out_.writeJson(event); }

  platform::LineWriter out_;
};

}  // namespace consentcoach
