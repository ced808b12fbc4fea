#pragma once
// A sample island for a developer without a host: with the debug switch set in the
// environment, a mock state of seven sessions in every phase and a carrier frame on the main
// screen. Pure, but for reading the clock in `makeUpdate`.

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/desktop/native/agent-island/records/display_state.h"
#include "apps/desktop/native/agent-island/records/geometry_records.h"
#include "apps/desktop/native/agent-island/screens/screen_metrics_provider.h"

namespace notchbar::AgentIslandDebugHarness {

// The variant words the switch's value may hold; any other value shows the default variant.
inline constexpr std::string_view kIdleMode = "idle";
inline constexpr std::string_view kCompletionMode = "completion";
inline constexpr std::string_view kInteractionMode = "interaction";

struct SampleUpdate {
  AgentIslandDisplayState state;
  AgentIslandCarrierFrame frame;
};

// None when the switch's value is absent or empty.
std::optional<SampleUpdate> makeUpdate(std::optional<std::string_view> mode, const ScreenReading& screens,
                                       double nowMilliseconds);
// The sample state of a variant.
AgentIslandDisplayState debugState(std::string_view mode, double nowMilliseconds);
// A state built from sessions (never empty) with the given current one.
AgentIslandDisplayState displayState(std::string_view displayPolicy, std::string_view displaySurface,
                                     std::string_view currentSessionId, std::vector<AgentIslandSession> sessions,
                                     double nowMilliseconds);

}  // namespace notchbar::AgentIslandDebugHarness
