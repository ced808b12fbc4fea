#pragma once
// What one line of the host stream asks for, worked out on the reader thread so that the main
// thread only applies decoded values.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "apps/desktop/native/agent-island/records/display_state.h"
#include "apps/desktop/native/agent-island/records/geometry_records.h"
#include "base/json.h"

namespace notchbar {

struct IgnoredLine {};

// The line could not be decoded; `event` is the "error" event to write.
struct UndecodableLine {
  base::Json event;
};

struct ApplyUpdate {
  AgentIslandDisplayState state;
  std::vector<AgentIslandCarrierFrame> frames;  // never empty
  std::optional<std::map<std::string, AgentIslandDisplayState>> statesByDisplayId;
};

struct PlaySoundFile {
  std::string path;
};

struct PlayBuiltinSound {
  std::string soundId;
};

struct CompletionActionResult {
  std::string requestId;
  bool success = false;
};

struct ShutdownRequest {};

using HostCommand = std::variant<IgnoredLine, UndecodableLine, ApplyUpdate, PlaySoundFile, PlayBuiltinSound,
                                 CompletionActionResult, ShutdownRequest>;

HostCommand interpretHostLine(std::string_view line);

// The "error" event for a line that could not be decoded.
base::Json decodeErrorEvent(std::string_view description);

}  // namespace notchbar
