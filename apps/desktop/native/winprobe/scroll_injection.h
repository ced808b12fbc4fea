#pragma once
// Scrolling a window of another application without moving the pointer: the window under a
// point ("scroll-target") and one pixel scroll posted straight to its process ("scroll").

#include <optional>

#include "apps/desktop/native/winprobe/context.h"
#include "apps/desktop/native/winprobe/records.h"

namespace winprobe {

// Deltas outside this range are refused: only downward steps of 1 to 120 pixels are posted.
inline constexpr std::int32_t kMinScrollDelta = -120;
inline constexpr std::int32_t kMaxScrollDelta = -1;

// The pointable window (onScreenWindows) under a top-left-origin point that belongs to the
// process the accessibility hit test finds there. The host's own windows are looked past for
// a short while, since the host may be about to move them aside.
std::optional<WindowRecord> scrollInputTarget(const ProbeContext& context, base::Point point);

base::Json scrollTargetOperation(const ProbeContext& context, const base::Json& request);
base::Json scrollOperation(const ProbeContext& context, const base::Json& request);

}  // namespace winprobe
