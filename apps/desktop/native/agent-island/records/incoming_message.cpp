#include "apps/desktop/native/agent-island/records/incoming_message.h"

#include "apps/desktop/native/agent-island/records/list_bounds.h"
#include "apps/desktop/native/agent-island/records/record_decoding.h"
#include "base/json_bounds.h"

namespace notchbar {

std::vector<AgentIslandCarrierFrame> IncomingMessage::frameList() const {
  if (frames) return *frames;
  if (frame) return {*frame};
  return {};
}

std::optional<IncomingMessage> IncomingMessage::fromJson(const base::Json& json, std::string& error) {
  return decodeRecord<IncomingMessage>(json, error, [](base::FieldReader& r) {
    return IncomingMessage{
        r.required<std::string>("type"),
        r.optional<std::string>("requestId"),
        r.optional<bool>("success"),
        r.optional<AgentIslandDisplayState>("state"),
        r.optional<AgentIslandCarrierFrame>("frame"),
        base::optionalAtMost<std::vector<AgentIslandCarrierFrame>>(r, "frames", kMaxHostDisplays),
        base::optionalAtMost<std::map<std::string, AgentIslandDisplayState>>(r, "statesByDisplayId",
                                                                            kMaxHostDisplays),
        r.optional<std::string>("soundId"),
        r.optional<std::string>("soundPath"),
    };
  });
}

DecodedLine decodeIncomingLine(std::string_view line) {
  auto json = base::parseJson(line);
  if (!json) return {std::nullopt, "the data is not valid JSON"};
  std::string error;
  auto message = IncomingMessage::fromJson(*json, error);
  if (!message) return {std::nullopt, error};
  return {std::move(message), {}};
}

}  // namespace notchbar
