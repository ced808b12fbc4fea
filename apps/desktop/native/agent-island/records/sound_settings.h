#pragma once
// The user's sound settings as the host sends them: the switch and one choice per occasion.

#include <map>
#include <optional>
#include <string>
#include <variant>

#include "base/json.h"

namespace notchbar {

struct BuiltinSound {
  std::string id;
  bool operator==(const BuiltinSound&) const = default;
};

struct CustomSound {
  std::string path;
  std::string name;
  bool operator==(const CustomSound&) const = default;
};

// A bare string or {"type":"builtin","id"} for a built-in sound; {"type":"custom","path"[,"name"]}
// for a file of the user's.
struct AgentIslandSoundChoice {
  std::variant<BuiltinSound, CustomSound> value;

  static std::optional<AgentIslandSoundChoice> fromJson(const base::Json& json, std::string& error);
};

struct AgentIslandSoundSettings {
  bool enabled = true;
  std::map<std::string, AgentIslandSoundChoice> sounds;

  static const AgentIslandSoundSettings& fallback();
  static std::optional<AgentIslandSoundSettings> fromJson(const base::Json& json, std::string& error);
};

// The last component of a file path, as the file system reads it ("/a/b.mp3" gives "b.mp3",
// "/a/b/" gives "b").
std::string lastPathComponent(const std::string& path);

}  // namespace notchbar
