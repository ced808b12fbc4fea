#pragma once
// Window server functions that are not published: looked up at run time by name
// (platform/runtime_symbols.h), and the system may lack them.

#include <cstdint>
#include <string_view>

namespace platform {

// The window server connection of this process.
using MainConnectionIdFunction = std::int32_t (*)();
inline constexpr std::string_view kMainConnectionIdName = "CGSMainConnectionID";

// Blurs what lies behind a window of the connection by `radius` points (0: no blur); 0 when the
// window server took it.
using SetWindowBackgroundBlurRadiusFunction = std::int32_t (*)(std::int32_t connection, std::uint32_t window,
                                                               std::int32_t radius);
inline constexpr std::string_view kSetWindowBackgroundBlurRadiusName = "CGSSetWindowBackgroundBlurRadius";

}  // namespace platform
