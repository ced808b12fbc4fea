#include "apps/desktop/native/agent-island/records/sound_settings.h"

#include "apps/desktop/native/agent-island/records/list_bounds.h"
#include "apps/desktop/native/agent-island/records/record_decoding.h"
#include "base/json_bounds.h"

namespace notchbar {

std::string lastPathComponent(const std::string& path) {
  const auto end = path.find_last_not_of('/');
  if (end == std::string::npos) return path.empty() ? path : "/";
  const auto slash = path.find_last_of('/', end);
  const auto begin = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(begin, end + 1 - begin);
}

std::optional<AgentIslandSoundChoice> AgentIslandSoundChoice::fromJson(const base::Json& json, std::string& error) {
  if (json.is_string()) return AgentIslandSoundChoice{BuiltinSound{json.get<std::string>()}};
  return decodeRecord<AgentIslandSoundChoice>(json, error, [](base::FieldReader& r) {
    if (r.required<std::string>("type") == "custom") {
      auto path = r.required<std::string>("path");
      auto name = r.optional<std::string>("name");
      std::string shown = name ? *name : lastPathComponent(path);
      return AgentIslandSoundChoice{CustomSound{std::move(path), std::move(shown)}};
    }
    return AgentIslandSoundChoice{BuiltinSound{r.required<std::string>("id")}};
  });
}

const AgentIslandSoundSettings& AgentIslandSoundSettings::fallback() {
  static const AgentIslandSoundSettings settings{
      true,
      {{"start", {BuiltinSound{"startup-chime"}}},
       {"attention", {BuiltinSound{"secret-chime"}}},
       {"complete", {BuiltinSound{"gem-collect"}}},
       {"error", {BuiltinSound{"error-buzz"}}},
       {"select", {BuiltinSound{"none"}}}}};
  return settings;
}

std::optional<AgentIslandSoundSettings> AgentIslandSoundSettings::fromJson(const base::Json& json,
                                                                           std::string& error) {
  return decodeRecord<AgentIslandSoundSettings>(json, error, [](base::FieldReader& r) {
    return AgentIslandSoundSettings{r.required<bool>("enabled"),
                                    base::requiredAtMost<std::map<std::string, AgentIslandSoundChoice>>(r, "sounds", kMaxHostSoundChoices)};
  });
}

}  // namespace notchbar
