#pragma once
// The login session's lock: whether it is locked, and locking it the way a user does, with
// Control-Command-Q, then watching the session dictionary until it reports the lock.

#include <optional>

#include "apps/desktop/native/deskhand/run_state.h"
#include "base/json.h"
#include "packages/remote-credentials-native/Sources/DesktopNativeCaller/desktop_input_caller.h"
#include "platform/host_stream.h"

namespace deskhand {

// How long the session has to report the lock after the chord, and how often it is asked.
inline constexpr double kLockConfirmSeconds = 3.0;
inline constexpr platform::Duration kLockPollInterval = std::chrono::microseconds(50'000);

// A dictionary key counts as true only when present and the boolean true.
bool sessionFlag(const base::Json& dictionary, std::string_view key);

// The current session dictionary when it belongs to this process's effective user, is on the
// console and has finished login.
std::optional<base::Json> ownedConsoleSession();

// True when the owned console session is, or within the deadline becomes, locked. With
// `requireCaller` the caller must still be there before the chord and at every poll. The
// chord goes through the input stream's key(), under `state.lock`.
bool lockOwnedSession(StreamState& state, bool requireCaller, const native_caller::DesktopInputCaller& caller);

// "locked", "unlocked" or "unavailable", from the current session whoever owns it.
const char* lockStateWord();

// The two modes: they write their one line (or nothing) and return the exit status.
int runLockState(platform::LineWriter& out);
int runLockScreen(StreamState& state, const native_caller::DesktopInputCaller& caller, platform::LineWriter& out);

}  // namespace deskhand
