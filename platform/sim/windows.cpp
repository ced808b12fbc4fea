// The windows facet: the window server's list, front to back, from the scenario's "windows"
// section; {"cmd":"set","facet":"windows","windows":[...]} replaces it.
//
// An entry's "ownerPid" may be the text "self", which stands for the process that reads the
// list, so that a scenario can give the program under test windows of its own.


#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/applications.h"
#include "platform/sim/desktop.h"
#include "platform/sim/peers_facet.h"
#include "platform/sim/screens_json.h"
#include "platform/sim/windows_facet.h"
#include "platform/windows.h"

namespace platform::sim {
namespace {

std::optional<SimWindow> windowFromJson(const base::Json& json, std::string& error) {
  base::FieldReader reader(json);
  SimWindow w;
  w.info.number = reader.required<std::uint32_t>("number");
  if (reader.ok() && json.contains("ownerPid") && json["ownerPid"] == "self") {
    w.info.ownerPid = currentProcessId();
    w.ownedBySelf = true;
  } else {
    w.info.ownerPid = reader.required<std::int32_t>("ownerPid");
  }
  w.info.ownerName = reader.optionalOr<std::string>("ownerName", "");
  w.info.title = reader.optionalOr<std::string>("title", "");
  w.info.layer = reader.optionalOr<std::int64_t>("layer", 0);
  w.info.bounds = reader.required<Rect>("bounds");
  w.info.alpha = reader.optionalOr<double>("alpha", 1.0);
  w.info.onScreen = reader.optionalOr<bool>("onScreen", true);
  w.desktopElement = reader.optionalOr<bool>("desktopElement", false);
  w.minimized = reader.optionalOr<bool>("minimized", false);
  w.content = reader.optionalOr<std::string>("content", "simple");
  if (w.content != "simple" && w.content != "detailed" && w.content != "noise") {
    reader.fail("content: expected \"simple\", \"detailed\" or \"noise\"");
  }
  if (w.minimized) w.info.onScreen = false;
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  return w;
}

std::optional<std::vector<SimWindow>> windowsFromJson(const base::Json& section, std::string& error) {
  auto list = section.is_object() ? section.find("windows") : section.end();
  if (!section.is_object() || list == section.end() || !list->is_array()) {
    error = "windows: expected an array";
    return std::nullopt;
  }
  std::vector<SimWindow> out;
  for (std::size_t i = 0; i < list->size(); ++i) {
    auto w = windowFromJson((*list)[i], error);
    if (!w) {
      error = "windows: [" + std::to_string(i) + "]: " + error;
      return std::nullopt;
    }
    out.push_back(std::move(*w));
  }
  return out;
}

}  // namespace

// The desktop picture, the menu bar, and one window each of the default applications.
base::Json WindowsFacet::defaultScenario() const {
  return base::Json::parse(R"({"windows": [
    {"number": 30, "ownerPid": 150, "ownerName": "Window Server", "title": "Menubar",
     "layer": 24, "bounds": {"x": 0, "y": 0, "width": 1512, "height": 38}},
    {"number": 1201, "ownerPid": 502, "ownerName": "Notes", "title": "Notes",
     "bounds": {"x": 220, "y": 140, "width": 900, "height": 620}},
    {"number": 1202, "ownerPid": 503, "ownerName": "Safari", "title": "Start Page",
     "content": "detailed", "bounds": {"x": 120, "y": 80, "width": 1100, "height": 760}},
    {"number": 1203, "ownerPid": 504, "ownerName": "Terminal", "title": "zsh",
     "content": "detailed", "bounds": {"x": 600, "y": 300, "width": 720, "height": 460}},
    {"number": 20, "ownerPid": 401, "ownerName": "Finder", "title": "",
     "layer": -2147483603, "desktopElement": true,
     "bounds": {"x": 0, "y": 0, "width": 1512, "height": 982}}
  ]})");
}

std::optional<std::string> WindowsFacet::load(const base::Json& section) {
  std::string error;
  auto windows = windowsFromJson(section, error);
  if (!windows) return error;
  windows_ = std::move(*windows);
  return std::nullopt;
}

// Only a list that programs changed (raised or minimised windows) is kept; otherwise the next
// process starts from the scenario again.
// The file never holds this process's application windows (they live with the process), so
// they are carried over into the list another process wrote, each in front of the window it
// stood in front of.
void WindowsFacet::restore(const base::Json& saved) {
  std::string error;
  auto windows = windowsFromJson(saved, error);
  if (!windows) return;
  std::vector<SimWindow> previous = std::exchange(windows_, std::move(*windows));
  mergedPeers_.reset();
  changedByPrograms_ = true;
  for (auto it = previous.rbegin(); it != previous.rend(); ++it) {
    if (!it->shell) continue;
    const auto behind = it.base();  // the window it stood in front of, if any
    const auto placed = behind == previous.end()
                            ? windows_.end()
                            : std::find_if(windows_.begin(), windows_.end(),
                                           [&](const SimWindow& w) { return w.info.number == behind->info.number; });
    if (placed == windows_.end()) {
      placeShellWindow(std::move(*it), true);
    } else {
      std::erase_if(windows_, [&](const SimWindow& w) { return w.info.number == it->info.number; });
      const auto at = std::find_if(windows_.begin(), windows_.end(),
                                   [&](const SimWindow& w) { return w.info.number == behind->info.number; });
      windows_.insert(at, std::move(*it));
    }
  }
}

base::Json WindowsFacet::save() const {
  if (!changedByPrograms_) return nullptr;
  return base::Json{{"windows", windowsJson(true)}};
}

WindowInfo SimWindow::shown() const {
  WindowInfo now = info;
  if (liveGeometry) liveGeometry(now);
  return now;
}

base::Json WindowsFacet::windowsJson(bool forState) const {
  base::Json list = base::Json::array();
  for (const auto& w : windows()) {
    if (forState && (w.shell || w.peer)) continue;
    const WindowInfo info = w.shown();
    list.push_back(base::Json{{"number", info.number},
                              {"ownerPid", forState && w.ownedBySelf ? base::Json("self") : base::Json(info.ownerPid)},
                              {"ownerName", info.ownerName},
                              {"title", info.title},
                              {"layer", info.layer},
                              {"bounds", rectToJson(info.bounds)},
                              {"alpha", info.alpha},
                              {"onScreen", info.onScreen},
                              {"desktopElement", w.desktopElement},
                              {"minimized", w.minimized},
                              {"content", w.content}});
  }
  return list;
}

base::Json WindowsFacet::dump() const { return windowsJson(false); }

base::Json WindowsFacet::set(const base::Json& request) {
  std::string error;
  auto windows = windowsFromJson(request, error);
  if (!windows) return base::Json{{"error", error}};
  // The application shell's windows belong to the process, not to the scenario.
  std::vector<SimWindow> shell;
  std::copy_if(windows_.begin(), windows_.end(), std::back_inserter(shell), [](const SimWindow& w) { return w.shell; });
  windows_ = std::move(*windows);
  mergedPeers_.reset();
  for (auto& w : shell) placeShellWindow(std::move(w), true);
  return base::Json{{"ok", true}};
}

void WindowsFacet::placeShellWindow(SimWindow window, bool toFront) {
  window.shell = true;
  window.ownedBySelf = true;
  const auto number = window.info.number;
  const auto layer = window.info.layer;
  auto it = std::find_if(windows_.begin(), windows_.end(),
                         [&](const SimWindow& w) { return w.info.number == number && !w.peer; });
  if (it != windows_.end() && !toFront && it->info.layer == layer) {
    window.frontStamp = it->frontStamp;
    *it = std::move(window);
    publishOwn();
    return;
  }
  window.frontStamp = machineNanoseconds();
  if (it != windows_.end()) windows_.erase(it);
  auto at = std::find_if(windows_.begin(), windows_.end(), [&](const SimWindow& other) { return other.info.layer <= layer; });
  windows_.insert(at, std::move(window));
  publishOwn();
}

std::vector<const SimWindow*> WindowsFacet::shellWindows() const {
  std::vector<const SimWindow*> out;
  for (const auto& w : windows_) {
    if (w.shell) out.push_back(&w);
  }
  return out;
}

void WindowsFacet::publishOwn() { desktop().facet<PeersFacet>().publishSelf(); }

void WindowsFacet::mergePeers() const {
  const auto& peers = desktop().facet<PeersFacet>().peers();
  const auto generation = desktop().facet<PeersFacet>().generation();
  if (mergedPeers_ == generation) return;
  mergedPeers_ = generation;
  std::erase_if(windows_, [](const SimWindow& w) { return w.peer; });
  for (const auto& peer : peers) {
    for (const auto& published : peer.windows) {
      SimWindow w;
      w.info = published.info;
      w.peer = true;
      w.frontStamp = published.frontStamp;
      w.activatesOnClick = published.activatesOnClick;
      // In front of the scenario's windows of its level and of the application windows that
      // were ordered in front before it.
      const auto at = std::find_if(windows_.begin(), windows_.end(), [&](const SimWindow& other) {
        if (other.info.layer != w.info.layer) return other.info.layer < w.info.layer;
        return !(other.shell || other.peer) || other.frontStamp < w.frontStamp;
      });
      windows_.insert(at, std::move(w));
    }
  }
}

const SimWindow* WindowsFacet::frontOfItsLayer(std::uint32_t number) const {
  const auto it = std::find_if(windows_.begin(), windows_.end(), [&](const SimWindow& w) { return w.info.number == number; });
  if (it == windows_.end()) return nullptr;
  // Other processes' windows do not count: each process orders its own on every update, and
  // taking turns at the front would only rewrite both records again and again.
  const bool inFront = std::all_of(windows_.begin(), it, [&](const SimWindow& other) {
    return other.info.layer > it->info.layer || other.peer;
  });
  return inFront ? &*it : nullptr;
}

void WindowsFacet::removeShellWindow(std::uint32_t number) {
  std::erase_if(windows_, [&](const SimWindow& w) { return w.shell && w.info.number == number; });
  publishOwn();
}

bool WindowsFacet::moveInFrontOf(std::uint32_t number, std::uint32_t relativeTo) {
  const auto numbered = [](std::uint32_t n) { return [n](const SimWindow& w) { return w.info.number == n; }; };
  auto it = std::find_if(windows_.begin(), windows_.end(), numbered(number));
  const auto target = std::find_if(windows_.begin(), windows_.end(), numbered(relativeTo));
  if (it == windows_.end() || target == windows_.end() || !target->info.onScreen || number == relativeTo) return false;
  if (std::next(it) == target) return false;  // already there
  SimWindow moved = std::move(*it);
  windows_.erase(it);
  windows_.insert(std::find_if(windows_.begin(), windows_.end(), numbered(relativeTo)), std::move(moved));
  publishOwn();
  return true;
}

std::vector<WindowInfo> WindowsFacet::list(WindowListOptions options) const {
  std::vector<WindowInfo> out;
  for (const auto& w : windows()) {
    if (options.onScreenOnly && !w.info.onScreen) continue;
    if (options.excludeDesktopElements && w.desktopElement) continue;
    out.push_back(w.shown());
  }
  return out;
}

std::optional<WindowInfo> WindowsFacet::topmostAt(Point point) const {
  for (const auto& w : windows()) {
    if (!w.info.onScreen) continue;
    const WindowInfo shown = w.shown();
    if (shown.alpha > 0.01 && shown.bounds.contains(point) && (!w.takesPointer || w.takesPointer(point))) return shown;
  }
  return std::nullopt;
}

const SimWindow* WindowsFacet::find(std::uint32_t number) const {
  for (const auto& w : windows()) {
    if (w.info.number == number) return &w;
  }
  return nullptr;
}

bool WindowsFacet::raiseInList(std::uint32_t number, bool aboveOtherApplications) {
  auto it = std::find_if(windows_.begin(), windows_.end(), [&](const SimWindow& w) { return w.info.number == number; });
  if (it == windows_.end()) return false;
  const auto layer = it->info.layer;
  const auto owner = it->info.ownerPid;
  auto front = std::find_if(windows_.begin(), windows_.end(), [&](const SimWindow& w) {
    return w.info.layer <= layer && (aboveOtherApplications || w.info.ownerPid == owner);
  });
  if (front < it) std::rotate(front, it, it + 1);
  changedByPrograms_ = true;
  desktop().log("window-raised", base::Json{{"number", number}});
  return true;
}

void WindowsFacet::raise(std::uint32_t number, bool aboveOtherApplications) {
  transact([&] { return raiseInList(number, aboveOtherApplications); });
}

void WindowsFacet::setMinimized(std::uint32_t number, bool minimized) {
  transact([&] {
    bool changed = false;
    for (auto& w : windows_) {
      if (w.info.number != number || w.minimized == minimized) continue;
      w.minimized = minimized;
      w.info.onScreen = !minimized;
      changedByPrograms_ = true;
      changed = true;
      desktop().log(minimized ? "window-minimized" : "window-restored", base::Json{{"number", number}});
    }
    return changed;
  });
}

namespace {
SIMDESK_FACET(WindowsFacet);

}  // namespace
}  // namespace platform::sim

namespace platform {

std::vector<WindowInfo> windowList(WindowListOptions options) {
  return sim::withFacet<sim::WindowsFacet>([&](sim::WindowsFacet& facet) { return facet.list(options); });
}

std::optional<WindowInfo> windowInfo(std::uint32_t number) {
  auto& desktop = sim::Desktop::instance();
  auto lock = desktop.lock();
  const auto* window = desktop.facet<sim::WindowsFacet>().find(number);
  if (!window) return std::nullopt;
  return window->info;
}

// Every window on screen counts, whatever its layer, alpha or owner: the menu bar and the
// desktop picture are windows at a point as much as an application's are.
std::uint32_t windowNumberAtPoint(Point screenPoint, std::uint32_t belowWindow) {
  const Rect spot = screenSpaceToTopLeft(Rect{screenPoint.x, screenPoint.y, 0, 0}, currentScreens());
  const Point point{spot.x, spot.y};
  const auto windows = windowList(WindowListOptions{.onScreenOnly = true, .excludeDesktopElements = false});
  auto it = windows.begin();
  if (belowWindow != 0) {
    it = std::find_if(windows.begin(), windows.end(), [&](const WindowInfo& w) { return w.number == belowWindow; });
    if (it == windows.end()) return 0;
    ++it;
  }
  const auto hit = std::find_if(it, windows.end(), [&](const WindowInfo& w) { return w.bounds.contains(point); });
  return hit == windows.end() ? 0 : hit->number;
}

std::int32_t windowLevelForKey(WindowLevelKey key) {
  switch (key) {
    case WindowLevelKey::normal: return 0;
    case WindowLevelKey::dock: return 20;
    case WindowLevelKey::mainMenu: return 24;
  }
  return 0;
}

}  // namespace platform
