#include "apps/desktop/native/addon-desktop/window_handles.h"

#include <cstring>

#include "platform/embedded_main_loop.h"

namespace addon {

std::array<std::uint8_t, kWindowHandleSize> handleOf(const platform::app::View& view) {
  static_assert(sizeof(std::uintptr_t) == kWindowHandleSize);
  const auto address = reinterpret_cast<std::uintptr_t>(&view);
  std::array<std::uint8_t, kWindowHandleSize> bytes{};
  std::memcpy(bytes.data(), &address, bytes.size());
  return bytes;
}

std::shared_ptr<platform::app::WindowObject> windowOfHandle(std::span<const std::uint8_t> handle) {
  if (handle.size() != kWindowHandleSize || !platform::isMainThread()) return nullptr;
  for (auto& window : platform::app::windowObjects()) {
    const auto* content = window->contentView();
    if (content == nullptr) continue;
    const auto bytes = handleOf(*content);
    if (std::memcmp(bytes.data(), handle.data(), bytes.size()) == 0) return window;
  }
  return nullptr;
}

}  // namespace addon
