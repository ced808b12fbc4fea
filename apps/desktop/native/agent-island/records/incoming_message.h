#pragma once
// One line of the host stream.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/desktop/native/agent-island/records/display_state.h"
#include "apps/desktop/native/agent-island/records/geometry_records.h"
#include "base/json.h"

namespace notchbar {

struct IncomingMessage {
  std::string type;
  std::optional<std::string> requestId;
  std::optional<bool> success;
  std::optional<AgentIslandDisplayState> state;
  std::optional<AgentIslandCarrierFrame> frame;
  std::optional<std::vector<AgentIslandCarrierFrame>> frames;
  // Keyed by the display id in plain decimal.
  std::optional<std::map<std::string, AgentIslandDisplayState>> statesByDisplayId;
  std::optional<std::string> soundId;
  std::optional<std::string> soundPath;

  // The displays an update names: `frames` when present, even empty; else `frame`; else none.
  std::vector<AgentIslandCarrierFrame> frameList() const;

  static std::optional<IncomingMessage> fromJson(const base::Json& json, std::string& error);
};

struct DecodedLine {
  std::optional<IncomingMessage> message;
  std::string error;  // why the line could not be decoded, when `message` is none
};

// Decodes one line (without its terminator) as UTF-8 JSON.
DecodedLine decodeIncomingLine(std::string_view line);

}  // namespace notchbar
