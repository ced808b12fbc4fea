#pragma once
// `deskhand --privacy-input`: the privacy gate in front of the session's keyboard, mouse and
// scroll input while a remote viewer controls this Mac. Standard input carries the host's
// "ping", "confirm" and "resume"; standard output the words "ready", "confirmed",
// "local-input" and "error". The mode ends the process: 0 at end of input, 2 on any failure.

#include "packages/remote-credentials-native/Sources/DesktopNativeCaller/desktop_input_caller.h"
#include "platform/host_stream.h"

namespace deskhand {

inline constexpr std::size_t kPrivacyMaxLineBytes = 16;
inline constexpr double kGateHostSilenceSeconds = 5.0;

[[noreturn]] void privacyInputServe(const native_caller::DesktopInputCaller& caller, platform::LineWriter& out);

}  // namespace deskhand
