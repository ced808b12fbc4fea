#include "apps/desktop/native/winprobe/desktop_queries.h"

#include <cmath>
#include <limits>
#include <optional>
#include <variant>

#include "apps/desktop/native/winprobe/arguments.h"
#include "apps/desktop/native/winprobe/key_names.h"
#include "platform/applications.h"
#include "platform/permissions.h"
#include "platform/screens.h"

namespace winprobe {
namespace {

// The display number as the unsigned 32-bit value a number object gives: whole numbers wrap,
// fractions lose their fraction.
std::optional<std::uint32_t> displayNumber(const platform::DeviceDescriptionValue& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return static_cast<std::uint32_t>(*whole);
  if (const auto* fraction = std::get_if<double>(&value)) {
    const double truncated = std::trunc(*fraction);
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (!(truncated >= -kLimit && truncated < kLimit)) return std::nullopt;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(truncated));
  }
  return std::nullopt;
}

}  // namespace

base::Json screenInsets() {
  base::Json list = base::Json::array();
  for (const auto& screen : platform::currentScreens().screens) {
    const auto number = displayNumber(screen.displayNumber);
    if (!number) continue;
    list.push_back({{"id", *number}, {"top", screen.safeAreaTop}});
  }
  return list;
}

base::Json keysOperation(const ProbeContext& /*context*/, const base::Json& /*request*/) {
  if (!platform::permissions::preflightListenEventAccess()) return {{"keys", nullptr}};
  base::Json names = base::Json::array();
  for (const auto name : pressedKeyNames()) names.push_back(name);
  return {{"keys", std::move(names)}};
}

base::Json screensOperation(const ProbeContext& /*context*/, const base::Json& /*request*/) {
  return {{"screens", screenInsets()}};
}

base::Json frontmostOperation(const ProbeContext& /*context*/, const base::Json& /*request*/) {
  const auto front = platform::frontmostApplication();
  return {{"pid", front ? base::Json(front->pid) : base::Json(nullptr)}};
}

base::Json activateOperation(const ProbeContext& /*context*/, const base::Json& request) {
  const auto pid = integerArgument<platform::ProcessId>(request, "pid");
  if (!pid || !platform::runningApplication(*pid)) return {{"ok", false}};
  return {{"ok", platform::activateApplication(*pid)}};
}

}  // namespace winprobe
