#include "apps/desktop/native/typewright/hold_scroll.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "apps/desktop/native/typewright/key_scroll.h"
#include "apps/desktop/native/typewright/waits.h"
#include "base/decimal.h"
#include "base/text.h"
#include "platform/host_stream.h"

namespace typewright {
namespace {

constexpr double kTick = 0.016;
constexpr double kLongestStep = 0.1;
// Velocity lines are a few digits; anything far longer is not one.
constexpr std::size_t kMaxLineBytes = 4096;

class HoldState {
 public:
  void setVelocity(std::int64_t velocity) {
    std::lock_guard guard(lock_);
    velocity_ = velocity;
  }
  void stop() {
    std::lock_guard guard(lock_);
    stopped_ = true;
  }
  // Velocity and stopped, read together.
  std::pair<std::int64_t, bool> read() {
    std::lock_guard guard(lock_);
    return {velocity_, stopped_};
  }

 private:
  std::mutex lock_;
  std::int64_t velocity_ = 0;
  bool stopped_ = false;
};

}  // namespace

VelocityLine parseVelocityLine(std::string_view line) {
  const std::string_view trimmed = base::trimWhiteSpace(line);
  if (trimmed == "stop") return {VelocityLine::Kind::stop, 0};
  if (const auto velocity = base::parseDecimal<std::int64_t>(trimmed)) return {VelocityLine::Kind::velocity, *velocity};
  return {};
}

std::int64_t holdScrollStep(std::int64_t velocity, platform::Duration elapsed) {
  const double dt = std::clamp(platform::toSeconds(elapsed), 0.0, kLongestStep);
  // |velocity| * 0.1 stays far inside the 64-bit range.
  return std::llround(static_cast<double>(velocity) * dt);
}

std::optional<HelperError> runHoldScroll(int inputFd) {
  if (auto error = requireAccessibilityTrusted()) return error;
  auto state = std::make_shared<HoldState>();
  platform::LineReader reader(
      inputFd, {.maxLineBytes = kMaxLineBytes}, "typewright.hold-scroll.input",
      [state](const platform::Line& line) -> platform::Block {
        if (line.overlong) return {};
        const VelocityLine parsed = parseVelocityLine(line.text);
        if (parsed.kind == VelocityLine::Kind::stop) state->stop();
        if (parsed.kind == VelocityLine::Kind::velocity) state->setVelocity(parsed.velocity);
        return {};
      },
      [state] { state->stop(); });

  platform::MonoTime last = platform::monotonicNow();
  for (;;) {
    waitWithRunLoop(kTick);
    const auto [velocity, stopped] = state->read();
    if (stopped) return std::nullopt;
    const platform::MonoTime now = platform::monotonicNow();
    const std::int64_t step = holdScrollStep(velocity, now - last);
    last = now;
    if (step != 0) {
      if (auto error = postScroll(step)) return error;
    }
  }
}

}  // namespace typewright
