#include "apps/desktop/native/deskhand/privacy_input.h"

#include <memory>
#include <optional>
#include <string>

#include "apps/desktop/native/deskhand/entry.h"
#include "apps/desktop/native/deskhand/gate_events.h"
#include "apps/desktop/native/deskhand/privacy_gate.h"
#include "apps/desktop/native/deskhand/process_end.h"
#include "platform/applications.h"
#include "platform/clock.h"
#include "platform/permissions.h"
#include "platform/runloop.h"

namespace deskhand {
namespace {

namespace ev = platform::events;

[[noreturn]] void fail(platform::LineWriter& out) {
  out.writeLine("error");
  endProcess(kExitRefused);
}

// Lives until the process ends; touched only on the main thread.
struct PrivacyMode {
  PrivacyInputGate gate;
  platform::MonoTime lastSeen = platform::monotonicNow();
  std::optional<platform::ProcessId> saved;
};

void handleLine(PrivacyMode& mode, const std::string& line, platform::LineWriter& out) {
  mode.lastSeen = platform::monotonicNow();
  if (line == "ping") return;
  if (line == "confirm") {
    const auto front = platform::frontmostApplication();
    mode.saved = front ? std::optional(front->pid) : std::nullopt;
    mode.gate.phase = PrivacyInputGate::Phase::confirmed;
    out.writeLine("confirmed");
    return;
  }
  if (line == "resume") {
    if (mode.saved) platform::activateApplication(*mode.saved, {.ignoringOtherApps = true});
    mode.saved.reset();
    mode.gate.phase = PrivacyInputGate::Phase::idle;
    out.writeLine("ready");
    return;
  }
  endProcess(kExitRefused);
}

}  // namespace

void privacyInputServe(const native_caller::DesktopInputCaller& caller, platform::LineWriter& out) {
  auto mode = std::make_unique<PrivacyMode>();

  ev::TapCallbacks callbacks;
  callbacks.onEvent = [&mode = *mode, &out](ev::Event event) -> std::optional<ev::Event> {
    const auto decision = mode.gate.consume(gateInput(event));
    if (decision.announce) out.writeLine("local-input");
    if (decision.swallow) return std::nullopt;
    return event;
  };
  // The tap is never switched back on: input would have reached the machine unguarded.
  callbacks.onDisabled = [&out](ev::TapDisabled) { fail(out); };
  const auto tap = createGateTap(std::move(callbacks));
  if (!tap) fail(out);
  out.writeLine("ready");

  platform::LineReader reader(
      0, {.maxLineBytes = kPrivacyMaxLineBytes}, "privacy-input stdin",
      [&mode = *mode, &out](const platform::Line& line) -> platform::Block {
        if (line.overlong) endProcess(kExitRefused);
        return [&mode, &out, text = std::string(line.text)] { handleLine(mode, text, out); };
      },
      [] { endProcess(kExitOk); });

  const auto watchdog = platform::scheduleTimer(platform::mainQueue(), platform::seconds(1), true, [&mode = *mode, &caller] {
    const bool silent = platform::toSeconds(platform::monotonicNow() - mode.lastSeen) > kGateHostSilenceSeconds;
    if (silent || !caller.code() || !platform::permissions::isProcessTrusted()) endProcess(kExitRefused);
  });

  platform::runMain();
  endProcess(kExitOk);
}

}  // namespace deskhand
