#pragma once
// deskhand's default mode: a remote viewer's keyboard, mouse, scroll and text input arrives as
// one JSON array of events per line and is replayed on this Mac; each accepted line is
// answered "ok". Whatever the stream holds is released whenever it stops: at end of input,
// on SIGTERM, when the caller goes, when Accessibility trust is lost, and (without stopping)
// after 5 seconds without an accepted line.

#include "apps/desktop/native/deskhand/run_state.h"
#include "packages/remote-credentials-native/Sources/DesktopNativeCaller/desktop_input_caller.h"
#include "platform/host_stream.h"

namespace deskhand {

inline constexpr double kIdleReleaseSeconds = 5.0;

// Serves standard input until the process ends; never returns.
[[noreturn]] void inputStreamServe(RunState& state, const native_caller::DesktopInputCaller& caller,
                                   platform::LineWriter& out);

}  // namespace deskhand
