#pragma once
// `deskhand --away-guard`: while the owner is away and the Mac is operated remotely, every
// physical keyboard, mouse and scroll event is swallowed and the remote viewer's input passes.
// The guard ends released by the host, or by locking the session because somebody is at the
// machine, the host asked, went silent or went away, or the process is being terminated. It
// writes the reason, then the outcome, and ends the process.

#include <functional>
#include <memory>
#include <string_view>

#include "apps/desktop/native/deskhand/away_gate.h"
#include "apps/desktop/native/deskhand/run_state.h"
#include "packages/remote-credentials-native/Sources/DesktopNativeCaller/desktop_input_caller.h"
#include "platform/event_taps.h"
#include "platform/host_stream.h"

namespace deskhand {

// The host's longest silence before the guard locks.
inline constexpr double kAwayHostSilenceSeconds = 5.0;
// Lines are read up to this length; a longer one is no command the guard knows, and locks.
inline constexpr std::size_t kAwayMaxLineBytes = 4096;

// One per process, used on the main thread only, except the lock attempt that `finish` starts
// on a global queue.
class AwayGuard {
 public:
  AwayGuard(std::function<bool()> lockSession, platform::LineWriter& out);

  // Ends the guard once: only the first call counts. With `lock` the reason is written and
  // the session locked in the background; the process then ends with "locked" (0) or
  // "lock-failed" (3). Without, it ends with "released" (0).
  void finish(bool lock, std::string_view reason);

  // The tap's answer: every physical event is swallowed, presence or not, and the first sign
  // of presence locks; events a process posted pass untouched.
  std::optional<platform::events::Event> onEvent(platform::events::Event event);

  void setTap(std::unique_ptr<platform::events::EventTap> tap) { tap_ = std::move(tap); }

 private:
  std::unique_ptr<platform::events::EventTap> tap_;
  AwayInputGate gate_;
  bool ended_ = false;
  std::function<bool()> lockSession_;
  platform::LineWriter& out_;
};

[[noreturn]] void awayGuardServe(StreamState& stream, const native_caller::DesktopInputCaller& caller,
                                 platform::LineWriter& out);

}  // namespace deskhand
