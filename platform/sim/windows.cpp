// The windows facet: the window server's list, front to back, from the scenario's "windows"
// section; {"cmd":"set","facet":"windows","windows":[...]} replaces it.
//
// An entry's "ownerPid" may be the text "self", which stands for the process that reads the
// list, so that a scenario can give the program under test windows of its own.


#include "platform/applications.h"
#include "platform/sim/desktop.h"
#include "platform/sim/screens_json.h"
#include "platform/windows.h"

namespace platform::sim {
namespace {

struct SimWindow {
  WindowInfo info;
  bool desktopElement = false;
};

std::optional<SimWindow> windowFromJson(const base::Json& json, std::string& error) {
  base::FieldReader reader(json);
  SimWindow w;
  w.info.number = reader.required<std::uint32_t>("number");
  if (reader.ok() && json.contains("ownerPid") && json["ownerPid"] == "self") {
    w.info.ownerPid = currentProcessId();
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

class WindowsFacet final : public Facet {
 public:
  std::string_view name() const override { return "windows"; }

  // The desktop picture, the menu bar, and one window each of the default applications.
  base::Json defaultScenario() const override {
    return base::Json::parse(R"({"windows": [
      {"number": 30, "ownerPid": 150, "ownerName": "Window Server", "title": "Menubar",
       "layer": 24, "bounds": {"x": 0, "y": 0, "width": 1512, "height": 38}},
      {"number": 1201, "ownerPid": 502, "ownerName": "Notes", "title": "Notes",
       "bounds": {"x": 220, "y": 140, "width": 900, "height": 620}},
      {"number": 1202, "ownerPid": 503, "ownerName": "Safari", "title": "Start Page",
       "bounds": {"x": 120, "y": 80, "width": 1100, "height": 760}},
      {"number": 1203, "ownerPid": 504, "ownerName": "Terminal", "title": "zsh",
       "bounds": {"x": 600, "y": 300, "width": 720, "height": 460}},
      {"number": 20, "ownerPid": 401, "ownerName": "Finder", "title": "",
       "layer": -2147483603, "desktopElement": true,
       "bounds": {"x": 0, "y": 0, "width": 1512, "height": 982}}
    ]})");
  }

  void load(const base::Json& section) override {
    std::string error;
    auto windows = windowsFromJson(section, error);
    if (!windows) failScenario("windows", error);
    windows_ = std::move(*windows);
  }

  base::Json dump() const override {
    base::Json list = base::Json::array();
    for (const auto& w : windows_) {
      list.push_back(base::Json{{"number", w.info.number},
                                {"ownerPid", w.info.ownerPid},
                                {"ownerName", w.info.ownerName},
                                {"title", w.info.title},
                                {"layer", w.info.layer},
                                {"bounds", rectToJson(w.info.bounds)},
                                {"alpha", w.info.alpha},
                                {"onScreen", w.info.onScreen},
                                {"desktopElement", w.desktopElement}});
    }
    return list;
  }

  std::optional<base::Json> command(std::string_view cmd, const base::Json& request) override {
    if (cmd != "set") return std::nullopt;
    std::string error;
    auto windows = windowsFromJson(request, error);
    if (!windows) return base::Json{{"error", error}};
    windows_ = std::move(*windows);
    return base::Json{{"ok", true}};
  }

  std::vector<WindowInfo> list(WindowListOptions options) const {
    std::vector<WindowInfo> out;
    for (const auto& w : windows_) {
      if (options.onScreenOnly && !w.info.onScreen) continue;
      if (options.excludeDesktopElements && w.desktopElement) continue;
      out.push_back(w.info);
    }
    return out;
  }

 private:
  std::vector<SimWindow> windows_;
};

SIMDESK_FACET(WindowsFacet);

}  // namespace
}  // namespace platform::sim

namespace platform {

std::vector<WindowInfo> windowList(WindowListOptions options) {
  auto& desktop = sim::Desktop::instance();
  auto lock = desktop.lock();
  return desktop.facet<sim::WindowsFacet>().list(options);
}

}  // namespace platform
