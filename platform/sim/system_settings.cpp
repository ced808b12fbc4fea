// System Settings as the simulated desktop plays it: an application that runs or not, with its
// main window in the window list (moved and resized by the control channel, at once or over a
// time on the platform clock), an authentication sheet or a modal window that may hang on it,
// and the accessibility tree that shows them. See docs/simulated-desktop/system-settings.md.

#include <algorithm>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/sim/applications_facet.h"
#include "platform/sim/desktop.h"
#include "platform/sim/screens_json.h"
#include "platform/sim/system_processes.h"
#include "platform/sim/windows_facet.h"

namespace platform::sim {
namespace {

constexpr std::string_view kBundleId = "com.apple.systempreferences";
constexpr std::string_view kName = "System Settings";
constexpr std::string_view kWindowTitle = "Privacy & Security";
constexpr std::string_view kWindowIdentity = "w0";
constexpr std::string_view kSheetIdentity = "w0.sheet";

// What hangs on the main window: nothing; an authentication sheet (a window lying on the main
// window and an "AXSheet" child); a modal window ("AXModal" on the main window, no window of
// its own); or only the sheet's window, which the accessibility tree does not show.
enum class Cover { none, sheet, modal, window };

std::optional<Cover> coverNamed(std::string_view name) {
  if (name == "none") return Cover::none;
  if (name == "sheet") return Cover::sheet;
  if (name == "modal") return Cover::modal;
  if (name == "window") return Cover::window;
  return std::nullopt;
}

std::string_view coverName(Cover cover) {
  switch (cover) {
    case Cover::none: return "none";
    case Cover::sheet: return "sheet";
    case Cover::modal: return "modal";
    case Cover::window: return "window";
  }
  return "none";
}

Rect lerp(const Rect& a, const Rect& b, double t) {
  const auto mix = [t](double x, double y) { return x + (y - x) * t; };
  return Rect{mix(a.x, b.x), mix(a.y, b.y), mix(a.width, b.width), mix(a.height, b.height)};
}

// The sheet's window: centred under the main window's top edge, as an attached sheet is.
Rect sheetBounds(const Rect& main) {
  const double width = std::min(420.0, main.width * 0.8);
  const double height = std::min(300.0, main.height * 0.6);
  return Rect{main.midX() - width / 2, main.y + 28, width, height};
}

class SystemSettingsFacet final : public Facet, public PlayedAccessibility {
 public:
  std::string_view name() const override { return "systemSettings"; }
  base::Json defaultScenario() const override {
    return {{"running", false},
            {"pid", 730},
            {"window", 4100},
            {"bounds", {{"x", 160}, {"y", 120}, {"width", 900}, {"height", 640}}},
            {"cover", "none"},
            {"accessibilityReadable", true}};
  }

  std::optional<std::string> load(const base::Json& section) override {
    const auto defaults = defaultScenario();
    base::FieldReader reader(section);
    running_ = reader.optionalOr<bool>("running", false);
    pid_ = reader.optionalOr<ProcessId>("pid", defaults["pid"].get<ProcessId>());
    window_ = reader.optionalOr<std::uint32_t>("window", defaults["window"].get<std::uint32_t>());
    const auto bounds = reader.optionalOr<Rect>("bounds", Rect{160, 120, 900, 640});
    const auto cover = coverNamed(reader.optionalOr<std::string>("cover", "none"));
    if (!cover) reader.fail("cover: expected \"none\", \"sheet\", \"modal\" or \"window\"");
    readable_ = reader.optionalOr<bool>("accessibilityReadable", true);
    if (!reader.ok()) return reader.error();
    from_ = to_ = bounds;
    cover_ = *cover;
    return std::nullopt;
  }

  void started() override { placeWindows(false); }

  base::Json dump() const override {
    return {{"running", running_},
            {"pid", pid_},
            {"window", window_},
            {"bounds", rectToJson(boundsNow())},
            {"cover", coverName(cover_)},
            {"accessibilityReadable", readable_}};
  }

  // {"running": bool, "bounds": rect, "seconds": s, "cover": name, "accessibilityReadable": bool}:
  // every field optional; a malformed request changes nothing.
  base::Json set(const base::Json& request) override {
    base::FieldReader reader(request);
    const auto running = reader.optional<bool>("running");
    const auto bounds = reader.optional<Rect>("bounds");
    const double seconds = reader.optionalOr<double>("seconds", 0.0);
    const auto coverText = reader.optional<std::string>("cover");
    const auto readable = reader.optional<bool>("accessibilityReadable");
    std::optional<Cover> cover;
    if (coverText) {
      cover = coverNamed(*coverText);
      if (!cover) reader.fail("cover: expected \"none\", \"sheet\", \"modal\" or \"window\"");
    }
    if (!(seconds >= 0)) reader.fail("seconds: expected a number >= 0");
    if (!reader.ok()) return {{"error", reader.error()}};

    if (readable) readable_ = *readable;
    if (bounds) {
      const auto now = monotonicNow();
      from_ = boundsNow();
      to_ = *bounds;
      start_ = now;
      duration_ = platform::seconds(seconds);
      desktop().log("settings-moved", {{"bounds", rectToJson(*bounds)}, {"seconds", seconds}});
    }
    if (cover && *cover != cover_) {
      cover_ = *cover;
      desktop().log("settings-cover", {{"cover", coverName(cover_)}});
    }
    if (running && *running != running_) {
      running_ = *running;
      desktop().log(running_ ? "settings-launched" : "settings-quit", {{"pid", pid_}});
    }
    placeWindows(running && *running);
    // A launched application comes to the front, as one the user opens does.
    if (running && *running) desktop().facet<ApplicationsFacet>().bringToFront(pid_, "launched");
    return {{"ok", true}};
  }

  std::vector<SystemProcess> processes() const {
    if (!running_) return {};
    SystemProcess p;
    p.app = RunningApplication{pid_, std::string(kName), std::string(kBundleId),
                               "/System/Applications/System Settings.app/Contents/MacOS/System Settings",
                               ActivationPolicy::regular};
    return {p};
  }

  PlayedAccessibility* accessibilityOf(ProcessId pid) { return running_ && pid == pid_ ? this : nullptr; }

  // ---- Accessibility -----------------------------------------------------------------------

  ax::Error read(const ax::Element& element, std::string_view attribute, ax::Value& value) override {
    if (element.kind() == ax::Element::Kind::application) {
      if (attribute == "AXRole") {
        value = "AXApplication";
      } else if (attribute == "AXTitle") {
        value = std::string(kName);
      } else if (attribute == "AXWindows") {
        if (!readable_) return ax::Error::cannotComplete;
        value = ax::ValueList{ax::Value(node(kWindowIdentity))};
      } else {
        return ax::Error::attributeUnsupported;
      }
      return ax::Error::success;
    }
    if (element.kind() != ax::Element::Kind::node) return ax::Error::invalidElement;
    if (!readable_) return ax::Error::cannotComplete;
    const bool isWindow = element.identity() == kWindowIdentity;
    const bool isSheet = element.identity() == kSheetIdentity && cover_ == Cover::sheet;
    if (!isWindow && !isSheet) return ax::Error::invalidElement;
    const Rect frame = isWindow ? boundsNow() : sheetBounds(boundsNow());
    if (attribute == "AXRole") {
      value = isWindow ? "AXWindow" : "AXSheet";
    } else if (attribute == "AXTitle") {
      value = isWindow ? std::string(kWindowTitle) : std::string("Authenticate");
    } else if (attribute == "AXChildren") {
      ax::ValueList children;
      if (isWindow && cover_ == Cover::sheet) children.emplace_back(node(kSheetIdentity));
      value = std::move(children);
    } else if (attribute == "AXModal") {
      value = isWindow && cover_ == Cover::modal;
    } else if (attribute == "AXPosition") {
      value = ax::Point{frame.x, frame.y};
    } else if (attribute == "AXSize") {
      value = ax::Size{frame.width, frame.height};
    } else if (attribute == "AXParent") {
      value = isWindow ? ax::application(pid_) : node(kWindowIdentity);
    } else {
      return ax::Error::attributeUnsupported;
    }
    return ax::Error::success;
  }
  ax::Error write(const ax::Element&, std::string_view, const ax::Value&) override {
    return ax::Error::attributeUnsupported;
  }
  ax::Error settable(const ax::Element&, std::string_view, bool& settable) override {
    settable = false;
    return ax::Error::success;
  }
  ax::Error attributeNames(const ax::Element& element, std::vector<std::string>& names) override {
    if (element.kind() == ax::Element::Kind::application) {
      names = {"AXRole", "AXTitle", "AXWindows"};
    } else {
      names = {"AXRole", "AXTitle", "AXChildren", "AXModal", "AXPosition", "AXSize", "AXParent"};
    }
    return ax::Error::success;
  }
  ax::Error actionNames(const ax::Element&, std::vector<std::string>& names) override {
    names.clear();
    return ax::Error::success;
  }
  ax::Error perform(const ax::Element&, std::string_view) override { return ax::Error::actionUnsupported; }

 private:
  ax::Element node(std::string_view identity) const {
    return ax::Element::make(ax::Element::Kind::node, pid_, std::string(identity));
  }

  Rect boundsNow() const {
    if (duration_ <= Duration::zero()) return to_;
    const double t = std::clamp(toSeconds(monotonicNow() - start_) / toSeconds(duration_), 0.0, 1.0);
    return lerp(from_, to_, t);
  }

  // The window list shows the main window, and the sheet's window in front of it while one
  // hangs there; nothing while the application is not running.
  void placeWindows(bool toFront) {
    auto& list = desktop().facet<WindowsFacet>();
    list.removeShellWindow(window_ + 1);
    if (!running_) {
      list.removeShellWindow(window_);
      return;
    }
    SimWindow main;
    main.info = WindowInfo{window_, pid_, std::string(kName), std::string(kWindowTitle), 0, to_, 1, true};
    main.content = "systemSettings";
    main.liveGeometry = [this](WindowInfo& shown) { shown.bounds = boundsNow(); };
    list.placeShellWindow(std::move(main), toFront);
    if (cover_ == Cover::sheet || cover_ == Cover::window) {
      SimWindow sheet;
      sheet.info = WindowInfo{window_ + 1, pid_, std::string(kName), "", 0, sheetBounds(to_), 1, true};
      sheet.content = "systemSettingsSheet";
      sheet.liveGeometry = [this](WindowInfo& shown) { shown.bounds = sheetBounds(boundsNow()); };
      list.placeShellWindow(std::move(sheet), true);
      list.moveInFrontOf(window_ + 1, window_);
    }
  }

  bool running_ = false;
  ProcessId pid_ = 730;
  std::uint32_t window_ = 4100;
  Rect from_{};
  Rect to_{};
  MonoTime start_{};
  Duration duration_{};
  Cover cover_ = Cover::none;
  bool readable_ = true;
};

SIMDESK_FACET(SystemSettingsFacet);

[[maybe_unused]] const bool registeredAsPlayed = registerPlayedProcessSource(PlayedProcessSource{
    [](Desktop& desktop) { return desktop.facet<SystemSettingsFacet>().processes(); },
    [](Desktop& desktop, ProcessId pid) -> PlayedAccessibility* {
      return desktop.facet<SystemSettingsFacet>().accessibilityOf(pid);
    }});

}  // namespace
}  // namespace platform::sim
