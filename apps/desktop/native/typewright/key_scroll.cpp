#include "apps/desktop/native/typewright/key_scroll.h"

#include <algorithm>
#include <limits>
#include <map>

#include "apps/desktop/native/typewright/waits.h"
#include "platform/events.h"
#include "platform/key_codes.h"
#include "platform/permissions.h"

namespace typewright {
namespace {

namespace ev = platform::events;

constexpr double kKeyHold = 0.02;

}  // namespace

Record successRecord(const std::string& method) {
  return Record{{"ok", true}, {"status", "ok"}, {"outcome", "verified_success"}, {"method", method}};
}

std::optional<HelperError> requireAccessibilityTrusted() {
  if (!platform::permissions::isProcessTrusted()) return HelperError::accessibilityNotTrusted();
  return std::nullopt;
}

Result<std::uint16_t> virtualKey(const std::string& name) {
  namespace codes = platform::keys;
  static const std::map<std::string, std::uint16_t, std::less<>> keys{
      {"return", codes::kReturn}, {"enter", codes::kReturn}, {"up", codes::kUpArrow}, {"down", codes::kDownArrow}};
  if (auto it = keys.find(name); it != keys.end()) return it->second;
  return HelperError::invalidArgument("Unknown key: " + name);
}

std::optional<HelperError> postHardwareKey(const std::string& name) {
  if (auto error = requireAccessibilityTrusted()) return error;
  const auto code = virtualKey(name);
  if (const auto* error = errorOf(code)) return *error;
  const auto source = ev::EventSource::create(ev::SourceState::privateState);
  const auto down = source ? ev::Event::keyboard(&*source, std::get<std::uint16_t>(code), true) : std::nullopt;
  const auto up = source ? ev::Event::keyboard(&*source, std::get<std::uint16_t>(code), false) : std::nullopt;
  if (!down || !up) return HelperError::commandFailed("Could not create " + name + " keyboard event");
  ev::postAtHidTap(*down);
  waitWithRunLoop(kKeyHold);
  ev::postAtHidTap(*up);
  return std::nullopt;
}

std::optional<HelperError> postScroll(std::int64_t deltaY) {
  if (deltaY == 0) return std::nullopt;
  const auto dy = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      deltaY, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  const auto source = ev::EventSource::create(ev::SourceState::privateState);
  const auto event = source ? ev::Event::scrollWheel(&*source, ev::ScrollUnit::pixel, 1, dy) : std::nullopt;
  if (!event) return HelperError::commandFailed("Could not create scroll event");
  ev::postAtHidTap(*event);
  return std::nullopt;
}

Result<Record> keyEventPayload(const Options& options) {
  const std::string name = options.key.empty() ? "return" : options.key;
  if (auto error = postHardwareKey(name)) return *error;
  Record record = successRecord("post-key");
  record["key"] = name;
  return record;
}

Result<Record> scrollEventPayload(const Options& options) {
  if (auto error = requireAccessibilityTrusted()) return *error;
  if (auto error = postScroll(options.scrollDeltaY)) return *error;
  Record record = successRecord("post-scroll");
  record["scrollDeltaY"] = options.scrollDeltaY;
  return record;
}

}  // namespace typewright
