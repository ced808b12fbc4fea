#pragma once
// The clipboard modes: the pasteboard's change counter, as a service that answers numbered
// requests or as one answer, and the text selected in the front application.

#include <string>

#include "packages/remote-credentials-native/Sources/DesktopNativeCaller/desktop_input_caller.h"
#include "platform/host_stream.h"

namespace deskhand {

inline constexpr std::size_t kCounterRequestLimit = 32;
inline constexpr std::size_t kCounterIdLimit = 16;
inline constexpr platform::Duration kCounterIdleLimit = std::chrono::seconds(5);
inline constexpr std::size_t kSelectedTextLimit = 16384;

// The change count in decimal; "unavailable" without an unlocked session; "unsupported" when
// the portable answer is asked for and the pasteboard holds more than one item.
std::string clipboardCounter(bool portable);

// Each mode writes its lines (or nothing) and returns the exit status.
int clipboardCounterServe(const native_caller::DesktopInputCaller& caller, int in, platform::LineWriter& out);
int clipboardVersionServe(bool portable, platform::LineWriter& out);
int clipboardSelectionServe(bool content, platform::LineWriter& out);

}  // namespace deskhand
