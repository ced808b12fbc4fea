#pragma once
// This application's windows and panels: style, level, collection behaviour, key and main
// ability, alpha and frame (set at once or animated on the platform clock), ordering and
// visibility, the screen it is on and its backing scale, the content it shows, and its
// delegate. Frames are in the screens' space (origin bottom left of the first screen, y up).
// A window lives until its handle is destroyed. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/cubic_curve.h"
#include "platform/clock.h"
#include "platform/runloop.h"
#include "platform/screens.h"
#include "platform/window_content.h"

namespace platform::app {

// Style mask bits.
inline constexpr std::uint64_t kStyleBorderless = 0;
inline constexpr std::uint64_t kStyleTitled = 1u << 0;
inline constexpr std::uint64_t kStyleClosable = 1u << 1;
inline constexpr std::uint64_t kStyleMiniaturizable = 1u << 2;
inline constexpr std::uint64_t kStyleResizable = 1u << 3;
inline constexpr std::uint64_t kStyleNonactivatingPanel = 1u << 7;
inline constexpr std::uint64_t kStyleFullSizeContentView = 1u << 15;

// Collection behaviour bits.
inline constexpr std::uint64_t kCanJoinAllSpaces = 1u << 0;
inline constexpr std::uint64_t kTransient = 1u << 3;
inline constexpr std::uint64_t kStationary = 1u << 4;
inline constexpr std::uint64_t kIgnoresCycle = 1u << 6;
inline constexpr std::uint64_t kFullScreenAuxiliary = 1u << 8;

// Window levels.
inline constexpr int kNormalLevel = 0;
inline constexpr int kFloatingLevel = 3;
inline constexpr int kStatusLevel = 25;
inline constexpr int kPopUpMenuLevel = 101;

struct WindowOptions {
  Rect contentRect{};
  std::uint64_t styleMask = kStyleTitled;
  bool panel = false;          // a panel rather than a document window
  bool canBecomeKey = true;
  bool canBecomeMain = true;
  // The window takes the size its content prefers (window_content.h), moving as the content's
  // change moves, its top left corner staying where it is. Otherwise only setFrame and animate
  // size it.
  bool followsContentSize = false;
};

struct WindowDelegate {
  std::function<void()> didBecomeKey{};
  std::function<void()> didResignKey{};
  // Asked when the user presses the close button of the title bar, or gives the standard close
  // command (Command-W) while the window is key and its content does not take the key; false
  // keeps the window open. Without it the window closes: willClose runs and it leaves the screen.
  std::function<bool()> shouldClose{};
  std::function<void()> willClose{};
  // The content's preferred size changed; a window that follows it has begun moving to it.
  std::function<void(Size)> contentPrefersSize{};
};

// Timing curves of animation groups: a cubic Bézier from (0, 0) to (1, 1).
using TimingCurve = base::CubicCurve;
inline constexpr TimingCurve kLinear{0, 0, 1, 1};
inline constexpr TimingCurve kEaseIn{0.42, 0, 1, 1};
inline constexpr TimingCurve kEaseOut{0, 0, 0.58, 1};
inline constexpr TimingCurve kEaseInEaseOut{0.42, 0, 0.58, 1};

struct AnimationGroup {
  Duration duration{};
  TimingCurve curve = kLinear;
};

class Window {
 public:
  // None when the window server refuses the window.
  static std::unique_ptr<Window> create(const WindowOptions& options);
  // Closes the window (the delegate's willClose runs, unless its close button closed it and
  // it was not ordered in since) and takes it off the screen.
  virtual ~Window() = default;

  virtual std::uint32_t windowNumber() const = 0;
  virtual std::uint64_t styleMask() const = 0;
  virtual bool isPanel() const = 0;

  virtual void setLevel(int level) = 0;
  virtual int level() const = 0;
  virtual void setCollectionBehavior(std::uint64_t behavior) = 0;
  virtual std::uint64_t collectionBehavior() const = 0;
  virtual void setOpaque(bool opaque) = 0;
  virtual void setHasShadow(bool shadow) = 0;
  virtual void setHidesOnDeactivate(bool hides) = 0;
  virtual void setMovable(bool movable) = 0;
  virtual void setTitle(std::string title) = 0;
  // A hidden title is not drawn in the title bar; the window keeps it as its name.
  virtual void setTitleVisible(bool visible) = 0;
  // A transparent title bar lets the window's background show through it.
  virtual void setTitlebarAppearsTransparent(bool transparent) = 0;

  virtual bool canBecomeKey() const = 0;
  virtual bool canBecomeMain() const = 0;
  virtual bool isKey() const = 0;

  // Alpha and frame as shown now, mid-animation included.
  virtual double alpha() const = 0;
  virtual void setAlpha(double alpha) = 0;
  virtual Rect frame() const = 0;
  virtual void setFrame(Rect frame) = 0;
  // Animates alpha, frame or both from what is shown now to the values given; the completion
  // runs on the main queue once the group has run its duration. A later change of the same
  // property takes over from where the animation is.
  virtual void animate(const AnimationGroup& group, std::optional<double> alpha, std::optional<Rect> frame,
                       Block completion = {}) = 0;
  // The smallest size the user may resize the window's content to (a resizable window's edges
  // stop there); none, zero, by default. Frames the program sets are not held to it.
  virtual void setContentMinSize(Size size) = 0;
  virtual Size contentMinSize() const = 0;

  virtual void orderFront() = 0;
  virtual void makeKeyAndOrderFront() = 0;
  virtual void orderOut() = 0;
  virtual bool isVisible() const = 0;
  // Minimising takes the window off the screen but leaves it open (its content, delegate and
  // frame stay, and willClose does not run); restoring orders it in again. Only a titled,
  // miniaturizable window minimises.
  virtual void miniaturize() = 0;
  virtual void deminiaturize() = 0;
  virtual bool isMiniaturized() const = 0;

  virtual double backingScaleFactor() const = 0;
  // The screen that holds most of the window; none when it lies on no screen.
  virtual std::optional<Screen> screen() const = 0;

  // The content, sized to the window's content area; the window keeps it alive.
  virtual void setContent(std::shared_ptr<WindowContent> content) = 0;
  virtual WindowContent* content() const = 0;
  virtual void setDelegate(WindowDelegate delegate) = 0;
};

// This application's windows, front to back, by window number (status items' windows too).
std::vector<std::uint32_t> applicationWindows();

}  // namespace platform::app
