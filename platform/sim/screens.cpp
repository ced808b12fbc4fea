// The screens facet: the displays of the simulated machine, described in the scenario's
// "screens" section and changed by {"cmd":"set","facet":"screens",...}.

#include <mutex>

#include "platform/screens.h"
#include "platform/sim/app_shell_facet.h"
#include "platform/sim/desktop.h"
#include "platform/sim/screens_json.h"

namespace platform::sim {
namespace {

DeviceDescriptionValue displayNumberFromJson(const base::Json& json, const std::string& key) {
  auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::monostate{};
  if (auto whole = base::jsonInteger<std::int64_t>(*it); whole && it->is_number_integer()) return *whole;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) return it->get<std::string>();
  return it->dump();
}

base::Json displayNumberToJson(const DeviceDescriptionValue& value) {
  return std::visit(
      [](const auto& v) -> base::Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else {
          return v;
        }
      },
      value);
}

std::optional<Screen> screenFromJson(const base::Json& json, std::string& error) {
  base::FieldReader reader(json);
  Screen screen;
  screen.frame = reader.required<Rect>("frame");
  screen.visibleFrame = reader.optionalOr<Rect>("visibleFrame", screen.frame);
  screen.builtIn = reader.optionalOr<bool>("builtIn", false);
  screen.name = reader.optionalOr<std::string>("name", "");
  screen.backingScale = reader.optionalOr<double>("backingScale", 1.0);
  screen.safeAreaTop = reader.optionalOr<double>("safeAreaTop", 0.0);
  screen.auxiliaryTopLeftArea = reader.optional<Rect>("auxiliaryTopLeftArea");
  screen.auxiliaryTopRightArea = reader.optional<Rect>("auxiliaryTopRightArea");
  screen.centerHudDefaultFrame = reader.optional<Rect>("centerHudDefaultFrame");
  screen.touchCapabilities = reader.optional<std::uint64_t>("touchCapabilities");
  // "mode": {"pixelWidth", "pixelHeight"}; null: the mode cannot be read; absent: the frame at
  // the backing scale.
  if (const auto mode = json.find("mode"); mode == json.end()) {
    screen.modePixels = Size{screen.frame.width * screen.backingScale, screen.frame.height * screen.backingScale};
  } else if (!mode->is_null()) {
    base::FieldReader modeReader(*mode);
    screen.modePixels = Size{modeReader.required<double>("pixelWidth"), modeReader.required<double>("pixelHeight")};
    if (!modeReader.ok()) reader.fail("mode: " + modeReader.error());
  }
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  screen.displayNumber = displayNumberFromJson(json, "displayNumber");
  return screen;
}

base::Json screenToJson(const Screen& s) {
  base::Json out{{"displayNumber", displayNumberToJson(s.displayNumber)},
                 {"builtIn", s.builtIn},
                 {"name", s.name},
                 {"frame", rectToJson(s.frame)},
                 {"visibleFrame", rectToJson(s.visibleFrame)},
                 {"backingScale", s.backingScale},
                 {"safeAreaTop", s.safeAreaTop}};
  if (s.auxiliaryTopLeftArea) out["auxiliaryTopLeftArea"] = rectToJson(*s.auxiliaryTopLeftArea);
  if (s.auxiliaryTopRightArea) out["auxiliaryTopRightArea"] = rectToJson(*s.auxiliaryTopRightArea);
  if (s.centerHudDefaultFrame) out["centerHudDefaultFrame"] = rectToJson(*s.centerHudDefaultFrame);
  if (s.touchCapabilities) out["touchCapabilities"] = *s.touchCapabilities;
  out["mode"] = s.modePixels ? base::Json{{"pixelWidth", s.modePixels->width}, {"pixelHeight", s.modePixels->height}}
                             : base::Json(nullptr);
  return out;
}

// {"screens": [...], "main": index or null}. Without "main" the first screen is the main one.
std::optional<ScreenConfiguration> configurationFromJson(const base::Json& section, std::string& error) {
  if (!section.is_object()) {
    error = "expected an object";
    return std::nullopt;
  }
  ScreenConfiguration config;
  auto list = section.find("screens");
  if (list == section.end() || !list->is_array()) {
    error = "screens: expected an array";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    auto screen = screenFromJson((*list)[i], error);
    if (!screen) {
      error = "screens: [" + std::to_string(i) + "]: " + error;
      return std::nullopt;
    }
    config.screens.push_back(std::move(*screen));
  }
  if (auto main = section.find("main"); main != section.end()) {
    if (!main->is_null()) {
      auto index = base::jsonInteger<std::size_t>(*main);
      if (!index || *index >= config.screens.size()) {
        error = "main: expected the index of a screen or null";
        return std::nullopt;
      }
      config.mainIndex = *index;
    }
  } else if (!config.screens.empty()) {
    config.mainIndex = 0;
  }
  return config;
}

class ScreensFacet final : public Facet {
 public:
  std::string_view name() const override { return "screens"; }

  // A 14-inch notebook: 1512 x 982 points at scale 2, a camera housing 200 points wide
  // between two auxiliary areas, a 38-point menu bar and a dock at the bottom.
  base::Json defaultScenario() const override {
    return base::Json::parse(R"({
      "screens": [{
        "displayNumber": 1,
        "builtIn": true,
        "name": "Built-in Retina Display",
        "frame": {"x": 0, "y": 0, "width": 1512, "height": 982},
        "visibleFrame": {"x": 0, "y": 74, "width": 1512, "height": 870},
        "backingScale": 2,
        "safeAreaTop": 32,
        "auxiliaryTopLeftArea": {"x": 0, "y": 950, "width": 656, "height": 32},
        "auxiliaryTopRightArea": {"x": 856, "y": 950, "width": 656, "height": 32}
      }],
      "main": 0
    })");
  }

  std::optional<std::string> load(const base::Json& section) override {
    std::string error;
    auto config = configurationFromJson(section, error);
    if (!config) return error;
    config_ = std::move(*config);
    return std::nullopt;
  }

  base::Json dump() const override {
    base::Json list = base::Json::array();
    for (const auto& s : config_.screens) list.push_back(screenToJson(s));
    base::Json main = config_.mainIndex ? base::Json(*config_.mainIndex) : base::Json(nullptr);
    return base::Json{{"screens", std::move(list)}, {"main", std::move(main)}};
  }

  // {"cmd":"set","facet":"screens","screens":[...],"main":n}: replaces the whole screen list.
  base::Json set(const base::Json& request) override {
    std::string error;
    auto config = configurationFromJson(request, error);
    if (!config) return base::Json{{"error", error}};
    config_ = std::move(*config);
    desktop().log("screens-changed", base::Json{{"count", config_.screens.size()}});
    desktop().facet<AppShellFacet>().post(app::NotificationCenter::application,
                                          {std::string(app::kScreenParametersChanged)});
    return base::Json{{"ok", true}};
  }

  const ScreenConfiguration& configuration() const { return config_; }

 private:
  ScreenConfiguration config_;
};

SIMDESK_FACET(ScreensFacet);

}  // namespace

}  // namespace platform::sim

namespace platform {

ScreenConfiguration currentScreens() {
  return sim::withFacet<sim::ScreensFacet>([](sim::ScreensFacet& facet) { return facet.configuration(); });
}

}  // namespace platform
