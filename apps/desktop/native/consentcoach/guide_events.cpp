#include "apps/desktop/native/consentcoach/guide_events.h"

#include <utility>

namespace consentcoach {

GuideEvents::GuideEvents(platform::LineSink sink)
    : out_(std::move(sink), base::JsonWriteOptions{.sortKeys = false}) {}

GuideEvents::GuideEvents(int fd) : out_(fd, base::JsonWriteOptions{.sortKeys = false}) {}

void GuideEvents::attached(const base::Rect& f, base::Point panel) {
  emit({{"type", "attached"},
        {"systemX", f.minX()},
        {"systemY", f.minY()},
        {"systemWidth", f.width},
        {"systemHeight", f.height},
        {"panelX", panel.x},
        {"panelY", panel.y}});
}

}  // namespace consentcoach
