#include "apps/desktop/native/keywatch/events_out.h"

namespace keywatch {

EventWriter::EventWriter() = default;

void EventWriter::permission(bool granted) {
  emit({{"type", "permission"}, {"permission", "input-monitoring"}, {"granted", granted}});
}

void EventWriter::ready() { emit({{"type", "ready"}}); }

void EventWriter::keys(const std::vector<std::string>& names) { emit({{"type", "keys"}, {"keys", names}}); }

void EventWriter::tapUnavailable() {
  emit({{"type", "error"}, {"message", "Could not listen for modifier shortcuts. Enable Input Monitoring for Tavik."}});
}

void EventWriter::emit(const base::Json& event) {
  if (!out_.writeJson(event)) errors_.writeLine(R"({"type":"error","message":"Could not encode listener event."})");
}

}  // namespace keywatch
