#include "apps/desktop/native/deskhand/away_guard.h"

#include <csignal>
#include <cmath>
#include <string>
#include <vector>

#include "apps/desktop/native/deskhand/entry.h"
#include "apps/desktop/native/deskhand/gate_events.h"
#include "apps/desktop/native/deskhand/process_end.h"
#include "apps/desktop/native/deskhand/session_lock.h"
#include "platform/clock.h"
#include "platform/runloop.h"

namespace deskhand {
namespace {

namespace ev = platform::events;

double uptimeSeconds() { return platform::toSeconds(platform::monotonicNow().time_since_epoch()); }

}  // namespace

AwayGuard::AwayGuard(std::function<bool()> lockSession, platform::LineWriter& out)
    : lockSession_(std::move(lockSession)), out_(out) {}

void AwayGuard::finish(bool lock, std::string_view reason) {
  if (ended_) return;
  ended_ = true;
  if (lock) out_.writeLine("reason " + std::string(reason));
  // The lock waits up to seconds for the session; the main thread keeps swallowing meanwhile.
  platform::globalQueue().async([this, lock] {
    if (!lock) {
      out_.writeLine("released");
      endProcess(kExitOk);
    }
    if (!lockSession_()) {
      out_.writeLine("lock-failed");
      endProcess(kExitSystemChangeFailed);
    }
    platform::mainQueue().sync([this] {
      if (tap_) tap_->enable(false);
    });
    out_.writeLine("locked");
    endProcess(kExitOk);
  });
}

std::optional<ev::Event> AwayGuard::onEvent(ev::Event event) {
  if (!isPhysical(event)) return event;
  const double scroll = std::fabs(static_cast<double>(event.integerField(ev::EventField::scrollWheelEventPointDeltaAxis1))) +
                        std::fabs(static_cast<double>(event.integerField(ev::EventField::scrollWheelEventPointDeltaAxis2)));
  if (gate_.isPresence(event.type(), event.flags(), scroll, uptimeSeconds())) finish(true, presenceReason(event.type()));
  return std::nullopt;
}

void awayGuardServe(StreamState& stream, const native_caller::DesktopInputCaller& caller, platform::LineWriter& out) {
  // The guard locks without asking for the caller: a caller that has gone is a reason to lock.
  auto guard = std::make_unique<AwayGuard>([&stream, &caller] { return lockOwnedSession(stream, false, caller); }, out);

  std::vector<std::unique_ptr<platform::SignalWatch>> signals;
  for (const int signo : {SIGTERM, SIGHUP, SIGINT}) {
    signals.push_back(platform::watchSignal(signo, platform::mainQueue(), [&guard = *guard] { guard.finish(true, "terminated"); }));
  }
  auto lastSeen = platform::monotonicNow();

  ev::TapCallbacks callbacks;
  callbacks.onEvent = [&guard = *guard](ev::Event event) { return guard.onEvent(std::move(event)); };
  callbacks.onDisabled = [&guard = *guard](ev::TapDisabled) { guard.finish(true, "tap-disabled"); };
  auto tap = createGateTap(std::move(callbacks));
  if (!tap) {
    out.writeLine("error");
    endProcess(kExitRefused);
  }
  guard->setTap(std::move(tap));
  out.writeLine("ready");

  platform::LineReader reader(
      0, {.maxLineBytes = kAwayMaxLineBytes}, "away-guard stdin",
      [&guard = *guard, &lastSeen](const platform::Line& line) -> platform::Block {
        return [&guard, &lastSeen, overlong = line.overlong, text = std::string(line.text)] {
          lastSeen = platform::monotonicNow();
          if (overlong) {
            guard.finish(true, "command");
          } else if (text == "release") {
            guard.finish(false, "");
          } else if (text == "lock") {
            guard.finish(true, "requested");
          } else if (text != "ping") {
            guard.finish(true, "command");
          }
        };
      },
      [&guard = *guard] { guard.finish(true, "main-closed"); });

  const auto timer = platform::scheduleTimer(platform::mainQueue(), platform::seconds(1), true, [&guard = *guard, &lastSeen, &caller] {
    if (platform::toSeconds(platform::monotonicNow() - lastSeen) > kAwayHostSilenceSeconds) guard.finish(true, "heartbeat");
    if (!caller.code()) guard.finish(true, "main-gone");
  });

  platform::runMain();
  endProcess(kExitOk);
}

}  // namespace deskhand
