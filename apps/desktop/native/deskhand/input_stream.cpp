#include "apps/desktop/native/deskhand/input_stream.h"

#include <csignal>
#include <cstdlib>
#include <mutex>

#include "apps/desktop/native/deskhand/bounded_line_reader.h"
#include "apps/desktop/native/deskhand/entry.h"
#include "apps/desktop/native/deskhand/input_synthesis.h"
#include "platform/permissions.h"

namespace deskhand {
namespace {

void writeLine(std::FILE* out, const char* word) {
  std::fputs(word, out);
  std::fputc('\n', out);
  std::fflush(out);
}

// The three threads of the stream may each end the process; whichever does holds `lock` (or
// has just released everything under it), so nothing is posted after the release.
[[noreturn]] void endProcess(std::FILE* out, int status) {
  std::fflush(out);
  std::_Exit(status);
}

void watchdogTick(RunState& state, const native_caller::DesktopInputCaller& caller, std::FILE* out) {
  std::lock_guard guard(state.lock);
  if (!caller.code()) {
    releaseAll(state);
    endProcess(out, kExitNotAuthenticated);
  }
  if (!platform::permissions::isProcessTrusted()) {
    releaseAll(state);
    writeLine(out, "error");
    endProcess(out, kExitRefused);
  }
  // lastSeen stays as it is, so every later tick repeats the (then empty) release until a
  // line is accepted.
  if (platform::toSeconds(platform::wallNow() - state.lastSeen) > kIdleReleaseSeconds) releaseAll(state);
}

[[noreturn]] void releaseAndEnd(RunState& state, std::FILE* out, int status) {
  std::lock_guard guard(state.lock);
  releaseAll(state);
  endProcess(out, status);
}

}  // namespace

void inputStreamServe(RunState& state, const native_caller::DesktopInputCaller& caller, std::FILE* out) {
  // A host that has gone must not kill the stream through a write before it has released
  // what it holds; the write fails and end of input follows.
  std::signal(SIGPIPE, SIG_IGN);
  writeLine(out, "ready");

  state.watchdog = platform::scheduleTimer(platform::globalQueue(), platform::seconds(1), true,
                                           [&state, &caller, out] { watchdogTick(state, caller, out); });
  state.termination = platform::watchSignal(SIGTERM, platform::globalQueue(),
                                            [&state, out] { releaseAndEnd(state, out, kExitOk); });

  BoundedLineReader reader(0, kMaxLineBytes);
  for (;;) {
    const auto line = reader.next();
    if (!line) releaseAndEnd(state, out, kExitOk);
    if (!caller.code()) releaseAndEnd(state, out, kExitNotAuthenticated);
    if (line->overLong) continue;
    const auto events = parseInputLine(line->text);
    if (!events) continue;
    {
      std::lock_guard guard(state.lock);
      state.lastSeen = platform::wallNow();
      for (const auto& event : *events) apply(state, event);
    }
    writeLine(out, "ok");
  }
}

}  // namespace deskhand
