#include "apps/desktop/native/deskhand/input_stream.h"

#include <csignal>
#include <mutex>

#include "apps/desktop/native/deskhand/entry.h"
#include "apps/desktop/native/deskhand/input_synthesis.h"
#include "apps/desktop/native/deskhand/process_end.h"
#include "platform/permissions.h"

namespace deskhand {
namespace {

// The three threads of the stream may each end the process; whichever does holds `lock` (or
// has just released everything under it), so nothing is posted after the release.
void watchdogTick(StreamState& state, const native_caller::DesktopInputCaller& caller, platform::LineWriter& out) {
  std::lock_guard guard(state.lock);
  if (!caller.code()) {
    releaseAll(state);
    endProcess(kExitNotAuthenticated);
  }
  if (!platform::permissions::isProcessTrusted()) {
    releaseAll(state);
    out.writeLine("error");
    endProcess(kExitRefused);
  }
  // lastSeen stays as it is, so every later tick repeats the (then empty) release until a
  // line is accepted.
  if (platform::toSeconds(platform::wallNow() - state.lastSeen) > kIdleReleaseSeconds) releaseAll(state);
}

[[noreturn]] void releaseAndEnd(StreamState& state, int status) {
  std::lock_guard guard(state.lock);
  releaseAll(state);
  endProcess(status);
}

}  // namespace

void inputStreamServe(RunState& run, const native_caller::DesktopInputCaller& caller, platform::LineWriter& out) {
  StreamState& state = run.stream;
  out.writeLine("ready");

  state.watchdog = platform::scheduleTimer(platform::globalQueue(), platform::seconds(1), true,
                                           [&state, &caller, &out] { watchdogTick(state, caller, out); });
  // Whichever way the stream is told to stop, nothing it holds may stay held on this Mac.
  for (const int signo : {SIGTERM, SIGINT, SIGHUP}) {
    state.termination.push_back(
        platform::watchSignal(signo, platform::globalQueue(), [&state] { releaseAndEnd(state, kExitOk); }));
  }

  platform::readLines(0, {.maxLineBytes = kMaxLineBytes}, [&](const platform::Line& line) {
    if (!caller.code()) releaseAndEnd(state, kExitNotAuthenticated);
    if (line.overlong) return;
    const auto events = parseInputLine(line.text);
    if (!events) return;
    {
      std::lock_guard guard(state.lock);
      state.lastSeen = platform::wallNow();
      for (const auto& event : *events) apply(run, event);
    }
    out.writeLine("ok");
  });
  releaseAndEnd(state, kExitOk);
}

}  // namespace deskhand
