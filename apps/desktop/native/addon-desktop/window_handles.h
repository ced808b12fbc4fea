#pragma once
// Window handles from JavaScript: 8-byte buffers holding the address of a window's content
// view, as the host's own window interface hands them out. A handle is only ever compared with
// the content views of this application's open windows, never used as an address.

#include <cstddef>
#include <cstdint>
#include <array>
#include <memory>
#include <span>

#include "platform/window_objects.h"

namespace addon {

inline constexpr std::size_t kWindowHandleSize = 8;

// The open window whose content view the handle names, in the window list's order; none for a
// buffer of another length, an unknown address, or a closed window, and off the main thread.
std::shared_ptr<platform::app::WindowObject> windowOfHandle(std::span<const std::uint8_t> handle);

// The handle of a view, as the host hands it to JavaScript.
std::array<std::uint8_t, kWindowHandleSize> handleOf(const platform::app::View& view);

}  // namespace addon
