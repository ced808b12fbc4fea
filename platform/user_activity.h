#pragma once
// Declaring that a user is active, so that the display wakes and stays on as if someone were
// at the machine. Each declaration is a power assertion the system keeps for a while; one
// declared for a remote user is held until its owner releases it.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

using PowerAssertionId = std::uint32_t;

// None when the system refuses the declaration.
std::optional<PowerAssertionId> declareLocalUserActivity(std::string_view reason);
std::optional<PowerAssertionId> declareRemoteUserActivity(std::string_view reason);
void releasePowerAssertion(PowerAssertionId id);

}  // namespace platform
