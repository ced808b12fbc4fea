#include "apps/desktop/native/statusdock/panel/looping.h"

#include <chrono>

#include "platform/clock.h"
#include "ui/component.h"

namespace statusdock::panel {
namespace {

constexpr platform::Duration kFrame = std::chrono::microseconds(16'667);

}  // namespace

ui::View looping(std::string kind, ui::Animation curve, std::function<ui::View(double progress)> content) {
  return ui::component(std::move(kind), [curve, content = std::move(content)](ui::Component& c) {
    const ui::State<platform::WallTime> since = c.state("since", platform::wallNow());
    return ui::timeline(kFrame, [curve, content, start = *since](platform::WallTime now) {
      return content(curve.progress(platform::toSeconds(now - start)));
    });
  });
}

}  // namespace statusdock::panel
