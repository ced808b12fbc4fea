#pragma once
// Declaring that the local user is active, so that the display wakes and stays on as if
// someone were at the machine. The declaration is an assertion the system keeps for a while.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

using PowerAssertionId = std::uint32_t;

// None when the system refuses the declaration.
std::optional<PowerAssertionId> declareLocalUserActivity(std::string_view reason);

}  // namespace platform
