// The display-modes facet: the modes each display offers, its current mode, and configuration
// transactions that can be refused at any step. A completed switch is durable (except one made
// for this application only), so the next process finds the display in its new mode.
// Documented in docs/simulated-desktop/display-modes.md.

#include <map>

#include "base/decimal.h"
#include "platform/display_modes.h"
#include "platform/sim/desktop.h"

namespace platform::sim {
namespace {

using displays::ConfigError;
using displays::ConfigureOption;
using displays::DisplayId;
using displays::ModeInfo;

struct SimMode {
  ModeInfo info;
  bool lowResolutionDuplicate = false;
};

struct SimDisplay {
  std::optional<std::vector<SimMode>> modes;  // none: the display gives no list
  std::optional<std::int32_t> current;        // none: no current mode
};

std::optional<SimMode> modeFromJson(const base::Json& json, std::string& error) {
  base::FieldReader reader(json);
  SimMode mode;
  mode.info.ioDisplayModeId = reader.required<std::int32_t>("id");
  mode.info.width = reader.required<std::size_t>("width");
  mode.info.height = reader.required<std::size_t>("height");
  mode.info.pixelWidth = reader.optionalOr<std::size_t>("pixelWidth", mode.info.width);
  mode.info.pixelHeight = reader.optionalOr<std::size_t>("pixelHeight", mode.info.height);
  mode.info.refreshRate = reader.optionalOr<double>("refreshRate", 60);
  mode.info.ioFlags = reader.optionalOr<std::uint32_t>("ioFlags", 0);
  mode.info.usableForDesktopGui = reader.optionalOr<bool>("usable", true);
  mode.lowResolutionDuplicate = reader.optionalOr<bool>("lowResolutionDuplicate", false);
  if (!reader.ok()) {
    error = reader.error();
    return std::nullopt;
  }
  return mode;
}

std::string_view optionName(ConfigureOption option) {
  switch (option) {
    case ConfigureOption::forAppOnly: return "forAppOnly";
    case ConfigureOption::forSession: return "forSession";
    case ConfigureOption::permanently: return "permanently";
  }
  return "unknown";
}

class DisplayModesFacet final : public Facet {
 public:
  std::string_view name() const override { return "displayModes"; }

  // The built-in display's scaled resolutions at 120 Hz, the default one current, with the
  // low-resolution duplicate of the default and a mode the desktop cannot use.
  base::Json defaultScenario() const override {
    return base::Json::parse(R"({
      "displays": [{"display": 1, "current": 1, "modes": [
        {"id": 1, "width": 1512, "height": 982, "pixelWidth": 3024, "pixelHeight": 1964, "refreshRate": 120},
        {"id": 2, "width": 1512, "height": 982, "refreshRate": 120, "lowResolutionDuplicate": true},
        {"id": 3, "width": 1800, "height": 1169, "pixelWidth": 3600, "pixelHeight": 2338, "refreshRate": 120},
        {"id": 4, "width": 1352, "height": 878, "pixelWidth": 2704, "pixelHeight": 1756, "refreshRate": 120},
        {"id": 5, "width": 1024, "height": 665, "pixelWidth": 2048, "pixelHeight": 1330, "refreshRate": 120},
        {"id": 6, "width": 3024, "height": 1964, "refreshRate": 120, "ioFlags": 33554432},
        {"id": 7, "width": 640, "height": 480, "refreshRate": 60, "usable": false}]}],
      "refuse": null
    })");
  }

  std::optional<std::string> load(const base::Json& section) override { return apply(section); }

  void restore(const base::Json& saved) override {
    if (!saved.is_object() || !saved.contains("current") || !saved["current"].is_object()) return;
    for (const auto& [key, value] : saved["current"].items()) {
      const auto display = base::parseDecimal<DisplayId>(key);
      const auto mode = base::jsonInteger<std::int32_t>(value);
      if (display && mode) changed_[*display] = *mode;
    }
  }

  base::Json save() const override {
    if (changed_.empty()) return nullptr;
    base::Json current = base::Json::object();
    for (const auto& [display, mode] : changed_) current[std::to_string(display)] = mode;
    return base::Json{{"current", std::move(current)}};
  }

  base::Json dump() const override {
    base::Json list = base::Json::array();
    for (const auto& [display, sim] : displays_) {
      const auto current = currentOf(display);
      list.push_back({{"display", display},
                      {"current", current ? base::Json(*current) : base::Json(nullptr)},
                      {"modes", sim.modes ? base::Json(sim.modes->size()) : base::Json(nullptr)}});
    }
    return {{"displays", std::move(list)}, {"refuse", refuse_ ? base::Json(*refuse_) : base::Json(nullptr)}};
  }

  base::Json set(const base::Json& request) override {
    if (auto error = apply(request)) return {{"error", *error}};
    return base::Json::object();
  }

  std::optional<std::vector<ModeInfo>> allModes(DisplayId display, bool withDuplicates) const {
    const auto it = displays_.find(display);
    if (it == displays_.end() || !it->second.modes) return std::nullopt;
    std::vector<ModeInfo> out;
    for (const auto& mode : *it->second.modes) {
      if (withDuplicates || !mode.lowResolutionDuplicate) out.push_back(mode.info);
    }
    return out;
  }

  std::optional<ModeInfo> currentMode(DisplayId display) {
    refresh();  // another process may have switched the display meanwhile
    const auto it = displays_.find(display);
    const auto current = currentOf(display);
    if (it == displays_.end() || !it->second.modes || !current) return std::nullopt;
    for (const auto& mode : *it->second.modes) {
      if (mode.info.ioDisplayModeId == *current) return mode.info;
    }
    return std::nullopt;
  }

  bool refuses(std::string_view step) const { return refuse_ == step; }

  bool offers(DisplayId display, std::int32_t mode) const {
    const auto it = displays_.find(display);
    if (it == displays_.end() || !it->second.modes) return false;
    for (const auto& m : *it->second.modes) {
      if (m.info.ioDisplayModeId == mode) return true;
    }
    return false;
  }

  void logStep(std::string_view step, ConfigError result, base::Json details = base::Json::object()) {
    details["step"] = step;
    details["result"] = result == ConfigError::success ? "success" : "refused";
    desktop().log("display-configuration", std::move(details));
  }

  void switchModes(const std::vector<std::pair<DisplayId, std::int32_t>>& changes, ConfigureOption option) {
    const bool durable = option != ConfigureOption::forAppOnly;
    auto applyAll = [&] {
      for (const auto& [display, mode] : changes) {
        changed_[display] = mode;
        desktop().log("display-mode-changed", {{"display", display}, {"mode", mode}, {"option", optionName(option)}});
      }
      return !changes.empty();
    };
    if (durable) {
      transact(applyAll);
    } else {
      applyAll();
    }
  }

 private:
  std::optional<std::int32_t> currentOf(DisplayId display) const {
    if (const auto it = changed_.find(display); it != changed_.end()) return it->second;
    const auto it = displays_.find(display);
    return it == displays_.end() ? std::nullopt : it->second.current;
  }

  // Replaces the fields present; nothing changes when one of them is malformed.
  std::optional<std::string> apply(const base::Json& section) {
    if (!section.is_object()) return "expected an object";
    auto displays = displays_;
    auto refuse = refuse_;
    if (const auto it = section.find("displays"); it != section.end()) {
      if (!it->is_array()) return "displays: expected an array";
      displays.clear();
      for (std::size_t i = 0; i < it->size(); ++i) {
        const base::Json& entry = (*it)[i];
        const std::string where = "displays: [" + std::to_string(i) + "]: ";
        if (!entry.is_object()) return where + "expected an object";
        const auto display = entry.contains("display") ? base::jsonInteger<DisplayId>(entry["display"]) : std::nullopt;
        if (!display) return where + "display: expected a display number";
        SimDisplay sim;
        if (const auto modes = entry.find("modes"); modes != entry.end() && !modes->is_null()) {
          if (!modes->is_array()) return where + "modes: expected an array";
          sim.modes.emplace();
          for (std::size_t m = 0; m < modes->size(); ++m) {
            std::string error;
            auto mode = modeFromJson((*modes)[m], error);
            if (!mode) return where + "modes: [" + std::to_string(m) + "]: " + error;
            sim.modes->push_back(std::move(*mode));
          }
        }
        if (const auto current = entry.find("current"); current != entry.end() && !current->is_null()) {
          sim.current = base::jsonInteger<std::int32_t>(*current);
          if (!sim.current) return where + "current: expected a mode id";
        }
        displays[*display] = std::move(sim);
      }
    }
    if (const auto it = section.find("refuse"); it != section.end()) {
      if (it->is_null()) {
        refuse.reset();
      } else if (*it == "begin" || *it == "configure" || *it == "complete") {
        refuse = it->get<std::string>();
      } else {
        return "refuse: expected \"begin\", \"configure\", \"complete\" or null";
      }
    }
    displays_ = std::move(displays);
    refuse_ = std::move(refuse);
    return std::nullopt;
  }

  std::map<DisplayId, SimDisplay> displays_;
  std::optional<std::string> refuse_;
  // Switches made by programs, over the scenario's current modes.
  std::map<DisplayId, std::int32_t> changed_;
};

SIMDESK_FACET(DisplayModesFacet);

class SimConfiguration final : public displays::Configuration {
 public:
  ~SimConfiguration() override {
    if (open_) cancel();
  }

  ConfigError configureMode(DisplayId display, const ModeInfo& mode) override {
    if (!open_) return ConfigError::illegalArgument;
    const bool online = displays::isOnline(display);
    return withFacet<DisplayModesFacet>([&](DisplayModesFacet& facet) {
      ConfigError result = ConfigError::success;
      if (facet.refuses("configure")) {
        result = ConfigError::failure;
      } else if (!online || !facet.offers(display, mode.ioDisplayModeId)) {
        result = ConfigError::illegalArgument;
      }
      facet.logStep("configure", result, {{"display", display}, {"mode", mode.ioDisplayModeId}});
      if (result == ConfigError::success) changes_.emplace_back(display, mode.ioDisplayModeId);
      return result;
    });
  }

  ConfigError complete(ConfigureOption option) override {
    if (!open_) return ConfigError::illegalArgument;
    open_ = false;
    return withFacet<DisplayModesFacet>([&](DisplayModesFacet& facet) {
      const ConfigError result = facet.refuses("complete") ? ConfigError::failure : ConfigError::success;
      facet.logStep("complete", result, {{"option", optionName(option)}});
      if (result == ConfigError::success) facet.switchModes(changes_, option);
      return result;
    });
  }

  void cancel() override {
    if (!open_) return;
    open_ = false;
    withFacet<DisplayModesFacet>([](DisplayModesFacet& facet) { facet.logStep("cancel", ConfigError::success); });
  }

 private:
  bool open_ = true;
  std::vector<std::pair<DisplayId, std::int32_t>> changes_;
};

}  // namespace
}  // namespace platform::sim

namespace platform::displays {

using sim::DisplayModesFacet;

std::optional<std::vector<ModeInfo>> copyAllModes(DisplayId display, ModeListOptions options) {
  if (!isOnline(display)) return std::nullopt;
  return sim::withFacet<DisplayModesFacet>(
      [&](DisplayModesFacet& facet) { return facet.allModes(display, options.showDuplicateLowResolutionModes); });
}

std::optional<ModeInfo> copyCurrentMode(DisplayId display) {
  if (!isOnline(display)) return std::nullopt;
  return sim::withFacet<DisplayModesFacet>([&](DisplayModesFacet& facet) { return facet.currentMode(display); });
}

std::unique_ptr<Configuration> Configuration::begin(ConfigError& error) {
  error = sim::withFacet<DisplayModesFacet>([](DisplayModesFacet& facet) {
    const ConfigError result = facet.refuses("begin") ? ConfigError::failure : ConfigError::success;
    facet.logStep("begin", result);
    return result;
  });
  if (error != ConfigError::success) return nullptr;
  return std::make_unique<sim::SimConfiguration>();
}

}  // namespace platform::displays
