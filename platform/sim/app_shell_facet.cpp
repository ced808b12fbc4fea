// The application shell facet's state: the application's policy, launch, end, appearance and
// settings, its windows and status items, and the monitors. Scenario section "appShell":
// {"appearance": "light", "reduceMotion": false, "increaseContrast": false,
// "refuseGlobalMonitors": false, "refuseLocalMonitors": false, "refuseWindows": false,
// "statusItemDelay": 0}; `set` takes the same fields. Documented in
// docs/simulated-desktop/app-shell.md.

#include "platform/sim/app_shell_facet.h"

#include <algorithm>

#include "base/text.h"
#include "platform/applications.h"
#include "platform/embedded_main_loop.h"
#include "platform/runloop.h"
#include "platform/sim/drawing.h"
#include "platform/sim/own_accessibility.h"
#include "platform/sim/peers_facet.h"
#include "platform/sim/screens_json.h"
#include "platform/sim/tooltip_facet.h"
#include "platform/sim/windows_facet.h"
#include "platform/windows.h"

namespace platform::sim {
namespace {

const char* appearanceName(app::Appearance appearance) {
  return appearance == app::Appearance::dark ? "dark" : "light";
}

base::Json appearanceJson(std::optional<app::Appearance> appearance) {
  return appearance ? base::Json(appearanceName(*appearance)) : base::Json(nullptr);
}

base::Json monitorJson(const MonitorRecord& monitor) {
  return {{"id", monitor.id}, {"kind", monitor.kind == MonitorKind::global ? "global" : "local"}, {"mask", monitor.mask}};
}

const char* imagePositionName(app::ImagePosition position) {
  switch (position) {
    case app::ImagePosition::imageOnly: return "imageOnly";
    case app::ImagePosition::imageLeading: return "imageLeading";
    case app::ImagePosition::noImage: break;
  }
  return "noImage";
}

base::Json optionalText(const std::optional<std::string>& text) { return text ? base::Json(*text) : base::Json(nullptr); }

base::Json statusButtonJson(const StatusButtonState& b) {
  base::Json title{{"text", b.title.text}, {"attributes", nullptr}};
  if (b.title.attributes) {
    title["attributes"] = {{"fontSize", b.title.attributes->fontSize},
                           {"monospacedDigits", b.title.attributes->monospacedDigits},
                           {"baselineOffset", b.title.attributes->baselineOffset}};
  }
  base::Json image = nullptr;
  if (b.image) {
    image = {{"width", b.image->size().width},
             {"height", b.image->size().height},
             {"template", b.image->isTemplate()},
             {"description", b.image->accessibilityDescription()}};
  }
  return {{"autosaveName", b.autosaveName},   {"image", std::move(image)},
          {"title", std::move(title)},        {"imagePosition", imagePositionName(b.imagePosition)},
          {"toolTip", optionalText(b.toolTip)}, {"accessibilityLabel", optionalText(b.accessibilityLabel)},
          {"highlighted", b.highlighted},     {"placed", b.placed}};
}

// The menu bar of the main screen: its band above the visible frame, at least 24 points.
Rect menuBarOf(const Screen& screen) {
  const double height = std::max(24.0, screen.frame.maxY() - screen.visibleFrame.maxY());
  return {screen.frame.x, screen.frame.maxY() - height, screen.frame.width, height};
}

// Room the system keeps at the right end of the menu bar for its own items and the clock.
constexpr double kSystemItemsWidth = 160;

double interpolate(double a, double b, double t) { return a + (b - a) * t; }
Rect interpolate(const Rect& a, const Rect& b, double t) {
  return {interpolate(a.x, b.x, t), interpolate(a.y, b.y, t), interpolate(a.width, b.width, t),
          interpolate(a.height, b.height, t)};
}

}  // namespace

template <class T>
T Animated<T>::at(MonoTime now) const {
  if (duration <= Duration::zero() || now >= start + duration) return to;
  if (now <= start) return from;
  const double fraction = toSeconds(now - start) / toSeconds(duration);
  return interpolate(from, to, progress ? progress(fraction) : curve.at(fraction));
}
template struct Animated<double>;
template struct Animated<Rect>;

std::optional<std::string> AppShellFacet::load(const base::Json& section) {
  addPostedEventListener(desktop(), [this](const PostedEvent& posted) { route(posted); });
  if (section.is_object() && section.contains("appearance") && section["appearance"] == "dark") {
    systemAppearance_ = app::Appearance::dark;  // the system's from the start: no change to tell
  }
  return apply(section);
}

std::optional<std::string> AppShellFacet::apply(const base::Json& fields) {
  base::FieldReader reader(fields);
  const auto appearance = reader.optional<std::string>("appearance");
  const auto reduceMotion = reader.optional<bool>("reduceMotion");
  const auto increaseContrast = reader.optional<bool>("increaseContrast");
  const auto refuseGlobal = reader.optional<bool>("refuseGlobalMonitors");
  const auto refuseLocal = reader.optional<bool>("refuseLocalMonitors");
  const auto refuseWindows = reader.optional<bool>("refuseWindows");
  const auto statusItemDelay = reader.optional<double>("statusItemDelay");
  if (!reader.ok()) return reader.error();
  if (appearance && *appearance != "light" && *appearance != "dark") return "appearance: expected \"light\" or \"dark\"";
  if (statusItemDelay && !(*statusItemDelay >= 0)) return "statusItemDelay: expected seconds >= 0";
  if (appearance) changeAppearance(*appearance == "dark" ? app::Appearance::dark : app::Appearance::light);
  if (reduceMotion) reduceMotion_ = *reduceMotion;
  if (increaseContrast) increaseContrast_ = *increaseContrast;
  if (refuseGlobal) refuseGlobalMonitors_ = *refuseGlobal;
  if (refuseLocal) refuseLocalMonitors_ = *refuseLocal;
  if (refuseWindows) refuseWindows_ = *refuseWindows;
  if (statusItemDelay) statusItemDelay_ = *statusItemDelay;
  return std::nullopt;
}

// A change of the system's appearance reaches the windows that follow it and the status
// buttons, on the main queue.
void AppShellFacet::changeAppearance(app::Appearance appearance) {
  if (systemAppearance_ == appearance) return;
  systemAppearance_ = appearance;
  desktop().log("appearance-changed", {{"appearance", appearanceName(appearance)}});
  std::vector<std::shared_ptr<app::WindowContent>> contents;
  std::vector<std::function<void(app::Appearance)>> observers;
  for (const auto& w : windows_) {
    if (w->content && !forcedAppearance_) contents.push_back(w->content);
    if (w->statusButton) {
      for (const auto& o : w->statusButton->appearanceObservers) observers.push_back(o);
    }
  }
  if (contents.empty() && observers.empty()) return;
  const auto effective = effectiveAppearance();
  mainQueue().async([contents = std::move(contents), observers = std::move(observers), effective, appearance] {
    for (const auto& c : contents) c->setAppearance(effective);
    for (const auto& o : observers) o(appearance);
  });
}

base::Json AppShellFacet::set(const base::Json& request) {
  const bool reduceMotion = reduceMotion_;
  const bool increaseContrast = increaseContrast_;
  if (auto error = apply(request)) return {{"error", *error}};
  // The workspace tells applications when the user's display settings change.
  if (reduceMotion_ != reduceMotion || increaseContrast_ != increaseContrast) {
    post(app::NotificationCenter::workspace, {std::string(app::kAccessibilityDisplayOptionsChanged)});
  }
  return base::Json::object();
}

// The windows' contents change on the main thread and are read there too: a dump waits for
// the main queue, without the world lock, as a snapshot does.
base::Json AppShellFacet::dump() const {
  base::Json shown;
  std::vector<std::pair<std::size_t, std::shared_ptr<app::WindowContent>>> contents;
  {
    auto guard = desktop().lock();
    shown = dumpUnderLock();
    for (std::size_t i = 0; i < windows_.size(); ++i) {
      if (windows_[i]->content) contents.emplace_back(i, windows_[i]->content);
    }
  }
  if (contents.empty()) return shown;
  auto dumpContents = [&] {
    for (const auto& [index, content] : contents) shown["windows"][index]["content"] = content->dump();
    contents.clear();  // a content the program let go of meanwhile ends on its own thread
  };
  if (isMainThread()) {
    dumpContents();
  } else {
    mainQueue().sync(dumpContents);
  }
  return shown;
}

base::Json AppShellFacet::dumpUnderLock() const {
  base::Json monitors = base::Json::array();
  for (const auto& monitor : monitors_) monitors.push_back(monitorJson(*monitor));
  base::Json windows = base::Json::array();
  const auto now = monotonicNow();
  for (const auto& w : windows_) {
    base::Json entry{{"number", w->number},
                     {"panel", w->options.panel},
                     {"styleMask", w->options.styleMask},
                     {"level", w->level},
                     {"collectionBehavior", w->collectionBehavior},
                     {"opaque", w->opaque},
                     {"hasShadow", w->hasShadow},
                     {"hidesOnDeactivate", w->hidesOnDeactivate},
                     {"movable", w->movable},
                     {"title", w->title},
                     {"titleVisible", w->titleVisible},
                     {"titlebarAppearsTransparent", w->titlebarAppearsTransparent},
                     {"frame", rectToJson(w->frame.at(now))},
                     {"contentMinSize", {{"width", w->contentMinSize.width}, {"height", w->contentMinSize.height}}},
                     {"alpha", w->alpha.at(now)},
                     {"visible", w->visible},
                     {"key", keyWindow_ == w->number},
                     {"canBecomeKey", w->options.canBecomeKey && !w->statusButton},
                     {"content", nullptr},
                     {"accessibility", w->content ? accessibleElementsJson(*w->content->accessibility().elements()) : base::Json::array()}};
    if (w->miniaturized) entry["minimized"] = true;
    if (w->statusButton) entry["statusButton"] = statusButtonJson(*w->statusButton);
    windows.push_back(std::move(entry));
  }
  return {{"activationPolicy", policyName(policy_)},
          {"launched", launched_},
          {"terminated", terminated_},
          {"appearance", appearanceName(systemAppearance_)},
          {"forcedAppearance", appearanceJson(forcedAppearance_)},
          {"effectiveAppearance", appearanceName(effectiveAppearance())},
          {"reduceMotion", reduceMotion_},
          {"increaseContrast", increaseContrast_},
          {"refuseGlobalMonitors", refuseGlobalMonitors_},
          {"refuseLocalMonitors", refuseLocalMonitors_},
          {"refuseWindows", refuseWindows_},
          {"statusItemDelay", statusItemDelay_},
          {"monitors", std::move(monitors)},
          {"observers", observersJson()},
          {"windows", std::move(windows)},
          {"haptics", haptics_}};
}

bool AppShellFacet::setActivationPolicy(ActivationPolicy policy) {
  const bool listedBefore = policyChosen_;
  policyChosen_ = true;
  if (policy_ == policy) {
    if (!listedBefore) desktop().facet<PeersFacet>().publishSelf();
    return true;
  }
  policy_ = policy;
  desktop().log("app-activation-policy", {{"policy", policyName(policy)}});
  desktop().facet<PeersFacet>().publishSelf();
  return true;
}

void AppShellFacet::launched() {
  launched_ = true;
  desktop().log("app-launched", {{"policy", policyName(policy_)}});
  desktop().facet<PeersFacet>().publishSelf();
}

void AppShellFacet::terminated() {
  terminated_ = true;
  desktop().log("app-terminated", {{"status", 0}});
}

void AppShellFacet::setForcedAppearance(std::optional<app::Appearance> appearance) {
  if (forcedAppearance_ == appearance) return;
  forcedAppearance_ = appearance;
  desktop().log("app-appearance", {{"forced", appearanceJson(appearance)}, {"effective", appearanceName(effectiveAppearance())}});
}

std::shared_ptr<MonitorRecord> AppShellFacet::addMonitor(MonitorKind kind, app::EventTypeMask mask,
                                                         app::GlobalMonitorHandler global,
                                                         app::LocalMonitorHandler local) {
  if (kind == MonitorKind::global ? refuseGlobalMonitors_ : refuseLocalMonitors_) return nullptr;
  auto monitor = std::make_shared<MonitorRecord>();
  monitor->id = nextMonitorId_++;
  monitor->kind = kind;
  monitor->mask = mask;
  monitor->global = std::move(global);
  monitor->local = std::move(local);
  monitors_.push_back(monitor);
  desktop().log("monitor-added", monitorJson(*monitor));
  return monitor;
}

void AppShellFacet::removeMonitor(const std::shared_ptr<MonitorRecord>& monitor) {
  monitor->removed = true;
  std::erase(monitors_, monitor);
  desktop().log("monitor-removed", {{"id", monitor->id}});
}

void AppShellFacet::consumed(std::uint64_t sequence, std::uint64_t monitorId) {
  desktop().log("event-consumed", {{"seq", sequence}, {"monitor", monitorId}});
}

void AppShellFacet::record(std::string_view kind, base::Json details) {
  if (kind == "haptic") haptics_.push_back(details);
  desktop().log(kind, std::move(details));
}

// ---- Windows ----------------------------------------------------------------------------

std::shared_ptr<WindowRecord> AppShellFacet::addWindow(const app::WindowOptions& options) {
  if (refuseWindows_) return nullptr;
  auto w = std::make_shared<WindowRecord>();
  // Numbers are the window server's, one for every process: none a peer holds.
  w->number = desktop().facet<PeersFacet>().claimWindowNumber(nextWindowNumber_);
  nextWindowNumber_ = w->number + 1;
  w->options = options;
  w->frame.set(options.contentRect);
  w->alpha.set(1);
  windows_.push_back(w);
  publish(*w);
  desktop().log("window-created", {{"window", w->number}, {"panel", options.panel}, {"styleMask", options.styleMask}});
  return w;
}

void AppShellFacet::removeWindow(std::uint32_t number) {
  std::erase_if(windows_, [&](const auto& w) { return w->number == number; });
  if (hoverWindow_ == number) hoverWindow_.reset();
  desktop().facet<WindowsFacet>().removeShellWindow(number);
  noteShownKey();
  desktop().log("window-closed", {{"window", number}});
  desktop().facet<TooltipFacet>().windowGone(number);
}

std::shared_ptr<WindowRecord> AppShellFacet::window(std::uint32_t number) const {
  for (const auto& w : windows_) {
    if (w->number == number) return w;
  }
  return nullptr;
}

SimWindow AppShellFacet::listed(const WindowRecord& w) const {
  SimWindow listed;
  WindowInfo& info = listed.info;
  info.number = w.number;
  info.ownerPid = currentProcessId();
  if (auto self = runningApplication(info.ownerPid)) info.ownerName = self->name;
  info.title = w.title;
  info.layer = w.level;
  info.bounds = screenSpaceToTopLeft(w.frame.to, currentScreens());
  info.alpha = w.alpha.to;
  info.onScreen = w.visible;
  // The list is read under the world lock, as the record is written.
  listed.liveGeometry = [record = window(w.number)](WindowInfo& shown) {
    if (!record) return;
    const auto now = monotonicNow();
    shown.bounds = screenSpaceToTopLeft(record->frame.at(now), currentScreens());
    shown.alpha = record->alpha.at(now);
  };
  // An opaque window takes every point of its frame; one that is not takes those where its
  // content does (in the content's space, as the content is handed the pointer), and none
  // without a content. Lock order: the world lock, then the content's region lock.
  listed.takesPointer = [record = window(w.number)](Point p) {
    if (!record || record->opaque || record->statusButton) return true;
    if (!record->content) return false;
    const Rect frame = screenSpaceToTopLeft(record->frame.to, currentScreens());
    return record->content->hitRegion().contains(Point{p.x - frame.x, p.y - frame.y});
  };
  listed.activatesOnClick = !w.statusButton && (w.options.styleMask & app::kStyleNonactivatingPanel) == 0;
  return listed;
}

void AppShellFacet::publish(const WindowRecord& w) {
  desktop().facet<WindowsFacet>().placeShellWindow(listed(w), false);
}

void AppShellFacet::orderFront(WindowRecord& w) {
  // Hosts order their window front on every update. One that already stands in front of its
  // layer keeps its listing: every change to the record has republished it, and only the
  // screens can have moved its listed bounds since.
  auto& list = desktop().facet<WindowsFacet>();
  if (w.visible && !windows_.empty() && windows_.front().get() == &w) {
    const SimWindow* shown = list.frontOfItsLayer(w.number);
    if (shown && shown->info.bounds == screenSpaceToTopLeft(w.frame.to, currentScreens())) return;
  }
  const bool was = w.visible;
  w.visible = true;
  auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& r) { return r.get() == &w; });
  if (it != windows_.end()) std::rotate(windows_.begin(), it, it + 1);
  list.placeShellWindow(listed(w), true);
  noteShownKey();
  if (!was) desktop().log("window-ordered-in", {{"window", w.number}});
}

void AppShellFacet::orderOut(WindowRecord& w) {
  if (!w.visible) return;
  w.visible = false;
  noteShownKey();
  publish(w);
  desktop().log("window-ordered-out", {{"window", w.number}});
  desktop().facet<TooltipFacet>().windowGone(w.number);
}

bool AppShellFacet::setMiniaturized(WindowRecord& w, bool miniaturized) {
  const auto style = w.options.styleMask;
  if ((style & app::kStyleTitled) == 0 || (style & app::kStyleMiniaturizable) == 0) return false;
  if (w.miniaturized == miniaturized) return true;
  if (miniaturized && !w.visible) return false;
  w.miniaturized = miniaturized;
  if (miniaturized) {
    orderOut(w);
  } else {
    orderFront(w);
  }
  desktop().log(miniaturized ? "window-minimized" : "window-restored", {{"window", w.number}});
  return true;
}

std::shared_ptr<WindowRecord> AppShellFacet::makeKey(const std::shared_ptr<WindowRecord>& w) {
  if (keyWindow_ == w->number) return nullptr;
  auto resigned = resignKey();
  keyWindow_ = w->number;
  noteShownKey();
  desktop().log("window-key", {{"window", w->number}});
  return resigned;
}

std::shared_ptr<WindowRecord> AppShellFacet::resignKey() {
  if (!keyWindow_) return nullptr;
  auto was = window(*keyWindow_);
  desktop().log("window-resigned-key", {{"window", *keyWindow_}});
  post(app::NotificationCenter::application,
       {std::string(app::kWindowDidResignKey), {{"window", *keyWindow_}}});
  keyWindow_.reset();
  noteShownKey();
  return was;
}

void AppShellFacet::noteShownKey() {
  const auto key = keyWindow_ ? window(*keyWindow_) : nullptr;
  shownKey_.store(key && key->visible ? std::uint64_t{key->number} : kNoShownKey, std::memory_order_release);
}

// ---- Status items -------------------------------------------------------------------------

std::shared_ptr<WindowRecord> AppShellFacet::addStatusItem() {
  auto w = addWindow(app::WindowOptions{.contentRect = {}, .styleMask = app::kStyleBorderless, .panel = false,
                                        .canBecomeKey = false, .canBecomeMain = false});
  if (!w) return nullptr;
  w->level = app::kStatusLevel;
  w->statusButton = std::make_shared<StatusButtonState>();
  desktop().log("status-item-created", {{"window", w->number}});
  if (statusItemDelay_ <= 0) {
    placeStatusItems();
  } else {
    std::weak_ptr<WindowRecord> weak = w;
    mainQueue().asyncAfter(seconds(statusItemDelay_), [weak] {
      auto record = weak.lock();
      if (!record) return;
      withAppShell([&](AppShellFacet& f) {
        record->statusButton->placed = true;
        f.placeStatusItems();
      });
    });
  }
  return w;
}

double AppShellFacet::statusButtonWidth(const StatusButtonState& b) {
  // The button's own margins, its image, and its title as the system face sets it.
  double width = 8;
  if (b.image && b.imagePosition != app::ImagePosition::noImage) width += b.image->size().width;
  // A process that cannot draw cannot set the title either: it takes no room then.
  const auto* drawing = drawingLibrary().drawing;
  if (drawing && !b.title.text.empty() && b.imagePosition != app::ImagePosition::imageOnly) {
    width += 2 + drawing->statusTitleWidth(b.title);
  }
  return std::max(width, 22.0);
}

// Items stand from the right end of the main screen's menu bar leftwards, newest leftmost.
void AppShellFacet::placeStatusItems() {
  const auto screens = currentScreens();
  const Screen* main = screens.main();
  if (!main && !screens.screens.empty()) main = &screens.screens.front();
  if (!main) return;
  const Rect bar = menuBarOf(*main);
  double right = bar.maxX() - kSystemItemsWidth;
  for (const auto& w : windows_) {
    if (!w->statusButton) continue;
    if (statusItemDelay_ <= 0) w->statusButton->placed = true;
    if (!w->statusButton->placed) continue;
    const double width = statusButtonWidth(*w->statusButton);
    right -= width;
    w->frame.set(Rect{right, bar.y, width, bar.height});
    if (!w->visible) {
      w->visible = true;
      noteShownKey();
      desktop().log("status-item-placed", {{"window", w->number}, {"frame", rectToJson(w->frame.to)}});
    }
    publish(*w);
  }
}

SIMDESK_FACET(AppShellFacet);

}  // namespace platform::sim
