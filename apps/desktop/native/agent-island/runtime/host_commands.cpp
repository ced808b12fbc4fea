#include "apps/desktop/native/agent-island/runtime/host_commands.h"

#include "apps/desktop/native/agent-island/records/incoming_message.h"

namespace notchbar {

base::Json decodeErrorEvent(std::string_view description) {
  return base::Json{{"type", "error"},
                    {"message", "Could not decode agent island update: " + std::string(description)}};
}

HostCommand interpretHostLine(std::string_view line) {
  auto decoded = decodeIncomingLine(line);
  if (!decoded.message) return UndecodableLine{decodeErrorEvent(decoded.error)};
  auto& message = *decoded.message;

  if (message.type == "completion-action-result") {
    if (!message.requestId) return IgnoredLine{};
    return CompletionActionResult{*message.requestId, message.success.value_or(false)};
  }
  if (message.type == "shutdown") return ShutdownRequest{};
  if (message.type == "play-sound") {
    // A path wins even when nothing exists there.
    if (message.soundPath) return PlaySoundFile{*message.soundPath};
    if (message.soundId) return PlayBuiltinSound{*message.soundId};
    return IgnoredLine{};
  }
  if (message.type == "update" && message.state) {
    auto frames = message.frameList();
    if (frames.empty()) return IgnoredLine{};
    return ApplyUpdate{std::move(*message.state), std::move(frames), std::move(message.statesByDisplayId)};
  }
  return IgnoredLine{};
}

}  // namespace notchbar
