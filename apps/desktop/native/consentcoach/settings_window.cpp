#include "apps/desktop/native/consentcoach/settings_window.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/accessibility.h"
#include "platform/displays.h"
#include "platform/permissions.h"
#include "platform/screens.h"
#include "platform/windows.h"

namespace consentcoach {
namespace {

constexpr double kMinMainWidth = 360;
constexpr double kMinMainHeight = 260;

double area(const base::Rect& r) { return r.width * r.height; }

bool intersects(const base::Rect& a, const base::Rect& b) { return !base::intersection(a, b).isEmpty(); }

// The display number of a screen's device description, when it is a whole number.
std::optional<platform::displays::DisplayId> displayNumber(const platform::DeviceDescriptionValue& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value)) {
    if (*whole >= 0 && *whole <= UINT32_MAX) return static_cast<platform::displays::DisplayId>(*whole);
    return std::nullopt;
  }
  if (const auto* real = std::get_if<double>(&value)) {
    if (std::isfinite(*real) && *real >= 0 && *real <= UINT32_MAX && std::floor(*real) == *real) {
      return static_cast<platform::displays::DisplayId>(*real);
    }
  }
  return std::nullopt;
}

std::vector<ScreenGeometry> screenGeometry() {
  std::vector<ScreenGeometry> out;
  for (const auto& screen : platform::currentScreens().screens) {
    ScreenGeometry g{screen.frame, screen.backingScale, std::nullopt};
    if (const auto id = displayNumber(screen.displayNumber)) g.displayBounds = platform::displays::bounds(*id);
    out.push_back(g);
  }
  return out;
}

// Reads one attribute; false marks the walk uncertain.
bool read(const platform::ax::Element& element, std::string_view attribute, platform::ax::Value& value) {
  return platform::ax::copyAttributeValue(element, attribute, value) == platform::ax::Error::success;
}

bool isSheetRole(const platform::ax::Element& element, bool& uncertain) {
  platform::ax::Value role;
  if (!read(element, "AXRole", role) || !role.is<std::string>()) {
    uncertain = true;
    return false;
  }
  return *role.as<std::string>() == "AXSheet";
}

}  // namespace

std::optional<std::size_t> mainWindowIndex(const std::vector<ListedWindow>& windows) {
  std::optional<std::size_t> best;
  double bestArea = 0;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const auto& b = windows[i].bounds;
    if (!(b.width > kMinMainWidth) || !(b.height > kMinMainHeight)) continue;
    if (!best || area(b) > bestArea) {
      best = i;
      bestArea = area(b);
    }
  }
  return best;
}

base::Rect toScreenCoordinates(const base::Rect& bounds, const std::vector<ScreenGeometry>& screens) {
  for (const auto& screen : screens) {
    if (!screen.displayBounds || !intersects(*screen.displayBounds, bounds)) continue;
    const auto& display = *screen.displayBounds;
    const double scale =
        std::max(1.0, std::min(screen.backingScale, display.width / std::max(screen.frame.width, 1.0)));
    return base::Rect{(bounds.minX() - display.minX()) / scale + screen.frame.minX(),
                      screen.frame.maxY() - (bounds.minY() - display.minY()) / scale - bounds.height / scale,
                      bounds.width / scale, bounds.height / scale};
  }
  double top = 0;
  bool any = false;
  for (const auto& screen : screens) {
    top = any ? std::max(top, screen.frame.maxY()) : screen.frame.maxY();
    any = true;
  }
  return base::Rect{bounds.minX(), top - bounds.maxY(), bounds.width, bounds.height};
}

std::set<WindowNumber> attachedSheetCandidates(const ListedWindow& main, const std::vector<ListedWindow>& windows) {
  std::set<WindowNumber> out;
  const auto& m = main.bounds;
  const double mainArea = area(m);
  if (!(mainArea > 0)) return out;
  for (const auto& w : windows) {
    if (w.number == main.number) continue;
    const auto& b = w.bounds;
    if (b.width < 180 || b.height < 100 || !(area(b) < 0.9 * mainArea)) continue;
    const auto overlap = base::intersection(b, m);
    if (overlap.isEmpty()) continue;
    // The centre inside the main window, its edges included.
    const base::Point centre{b.midX(), b.midY()};
    if (centre.x < m.minX() || centre.x > m.maxX() || centre.y < m.minY() || centre.y > m.maxY()) continue;
    if (area(overlap) < 0.9 * area(b)) continue;
    if (std::abs(b.midX() - m.midX()) > 0.18 * m.width) continue;
    if (b.minY() < m.minY() - 8 || b.minY() > m.minY() + std::min(0.25 * m.height, 140.0)) continue;
    out.insert(w.number);
  }
  return out;
}

std::optional<bool> accessibilityShowsModalSheet(platform::ProcessId pid) {
  namespace ax = platform::ax;
  if (!platform::permissions::isProcessTrusted()) return std::nullopt;
  ax::Value windows;
  if (!read(ax::application(pid), "AXWindows", windows)) return std::nullopt;
  const auto* list = windows.as<ax::ValueList>();
  if (list == nullptr) return std::nullopt;
  bool uncertain = false;
  for (const auto& item : *list) {
    const auto* window = item.as<ax::Element>();
    if (window == nullptr) return std::nullopt;
    if (isSheetRole(*window, uncertain)) return true;
    ax::Value children;
    if (read(*window, "AXChildren", children) && children.is<ax::ValueList>()) {
      for (const auto& child : *children.as<ax::ValueList>()) {
        const auto* element = child.as<ax::Element>();
        if (element == nullptr) {
          uncertain = true;
          continue;
        }
        if (isSheetRole(*element, uncertain)) return true;
      }
    } else {
      uncertain = true;
    }
    ax::Value modal;
    if (read(*window, "AXModal", modal) && modal.is<bool>()) {
      if (*modal.as<bool>()) return true;
    } else {
      uncertain = true;
    }
  }
  if (uncertain) return std::nullopt;
  return false;
}

SystemSettingsSnapshot findSystemSettingsWindow() {
  SystemSettingsSnapshot snapshot;
  auto apps = platform::runningApplicationsWithBundleId(kSystemSettingsBundleIdentifier);
  if (apps.empty()) return snapshot;
  const auto pid = apps.front().pid;
  snapshot.application = std::move(apps.front());

  std::vector<ListedWindow> collected;
  const platform::WindowInfo* previous = nullptr;
  for (const auto& w : platform::windowList({.onScreenOnly = true, .excludeDesktopElements = true})) {
    const auto* inFront = previous;
    previous = &w;
    if (w.ownerPid != pid || w.layer != 0) continue;
    collected.push_back(ListedWindow{w.number, w.bounds, inFront && inFront->layer == w.layer ? inFront->number : 0});
  }
  const auto main = mainWindowIndex(collected);
  if (!main) return snapshot;

  SystemSettingsWindowInfo info;
  info.frame = toScreenCoordinates(collected[*main].bounds, screenGeometry());
  info.windowNumber = collected[*main].number;
  info.windowInFront = collected[*main].inFront;
  info.axHasModalSheet = accessibilityShowsModalSheet(pid);
  for (const auto& w : collected) info.layerZeroWindowIDs.insert(w.number);
  info.attachedSheetCandidateWindowIDs = attachedSheetCandidates(collected[*main], collected);
  snapshot.window = std::move(info);
  return snapshot;
}

}  // namespace consentcoach
