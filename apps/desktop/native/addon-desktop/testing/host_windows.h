#pragma once
// Host windows for tests and the demo, made the way the host application's window class makes
// them: a content view (the one whose address is the window's handle), a visual effect view
// behind the content that the class hands out through its "vibrantView" method, a page view
// that takes key input, and a side panel beside it. What the content draws stands in for the
// host's page: rows of text-like bars, light or dark.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/app_window.h"
#include "platform/visual_effect_view.h"
#include "platform/window_objects.h"

namespace addon::testing {

struct HostWindowOptions {
  platform::Rect frame{200, 200, 800, 500};  // the screens' space
  bool flipped = true;                         // the content view counts y downwards
  // What the class's "vibrantView" answers: "effect" (a visual effect view), "plain" (a plain
  // view), "none" (no view), or "absent" (the class has no such method).
  std::string vibrant = "effect";
  platform::app::Color background = platform::app::kClearColor;
  double sidePanelWidth = 120;  // a view beside the page, at the right edge; 0 for none
};

class HostWindow {
 public:
  static std::unique_ptr<HostWindow> create(const HostWindowOptions& options);
  ~HostWindow();

  std::uint32_t number() const { return window_->windowNumber(); }
  std::array<std::uint8_t, 8> handle() const;
  platform::app::WindowObject& object() { return *object_; }
  platform::app::Window& window() { return *window_; }

 private:
  HostWindow() = default;
  std::unique_ptr<platform::app::Window> window_;
  std::shared_ptr<platform::app::WindowObject> object_;
};

}  // namespace addon::testing
