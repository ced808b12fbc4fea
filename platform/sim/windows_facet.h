#pragma once
// The windows facet: the window server's list, front to back. Other facets reach it to raise,
// minimise and restore windows the way applications do; those changes are durable, so the next
// process sees the windows where this one left them.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/desktop.h"
#include "platform/windows.h"

namespace platform::sim {

struct SimWindow {
  WindowInfo info;
  bool desktopElement = false;
  bool minimized = false;  // a minimised window is off screen until it is restored
  bool ownedBySelf = false;  // "self" in the scenario: whichever process reads it
  // What the window shows when the screen is captured: "simple" (flat areas), "detailed"
  // (text-like lines) or "noise" (every pixel different), so captured frames vary in size.
  std::string content = "simple";
  // A window of this process's application shell: it lives with the process and is never kept
  // in the state file.
  bool shell = false;
  // A shell window that may be animating: gives its frame and alpha of this instant, under the
  // world lock, so that the list and clicks follow the animation on the clock.
  std::function<void(WindowInfo&)> liveGeometry{};
  // A shell window that may let the pointer through: whether it takes it at a point of the
  // global display space inside its bounds (a window that is not opaque, where its content
  // shows nothing, gives the point to the window below). Called under the world lock.
  std::function<bool(Point)> takesPointer{};
  // A press on it brings its application to the front (not so for a non-activating panel or a
  // status item's button).
  bool activatesOnClick = true;
  // A window that another process shows (listed from its published record).
  bool peer = false;
  // When its owner last ordered it in front of its level, on the machine's clock: the windows
  // of several processes stand in this order within a level.
  std::int64_t frontStamp = 0;

  // What the window server shows of it now.
  WindowInfo shown() const;
};

class WindowsFacet final : public Facet {
 public:
  std::string_view name() const override { return "windows"; }
  base::Json defaultScenario() const override;
  std::optional<std::string> load(const base::Json& section) override;
  void restore(const base::Json& saved) override;
  base::Json save() const override;
  base::Json dump() const override;
  base::Json set(const base::Json& request) override;

  std::vector<WindowInfo> list(WindowListOptions options) const;
  const SimWindow* find(std::uint32_t number) const;
  // The frontmost visible window under a point of the global display space (desktop elements
  // included) that takes the pointer there: the one a click there lands on.
  std::optional<WindowInfo> topmostAt(Point point) const;
  // Every window, front to back, off-screen ones and desktop elements included.
  const std::vector<SimWindow>& windows() const {
    mergePeers();
    return windows_;
  }
  // This process's application windows, front to back, as its record publishes them.
  std::vector<const SimWindow*> shellWindows() const;

  // Moves the window in front of every other window of its layer, or, for an application that
  // is not in front, only in front of that application's own windows.
  void raise(std::uint32_t number, bool aboveOtherApplications);
  void setMinimized(std::uint32_t number, bool minimized);

  // This process's application windows: placed (in front of the windows of its layer when
  // new or `toFront`), changed in place, and removed.
  void placeShellWindow(SimWindow window, bool toFront);
  // The listing of `number` when it stands in front of every other window of its layer (placing
  // it to the front would leave the order as it is); null otherwise.
  const SimWindow* frontOfItsLayer(std::uint32_t number) const;
  void removeShellWindow(std::uint32_t number);
  // Moves the window directly in front of `relativeTo` (any application's); false, with the
  // list unchanged, when it stands there already, either is not listed or `relativeTo` is off
  // screen.
  bool moveInFrontOf(std::uint32_t number, std::uint32_t relativeTo);

 private:
  // For the state file, a window of "self" stays "self" so that it belongs to the next
  // process that reads it, not to this one.
  base::Json windowsJson(bool forState) const;
  bool raiseInList(std::uint32_t number, bool aboveOtherApplications);
  // Takes the windows that other processes show into the list, where their levels and the
  // order their owners put them in place them, once what the peers publish changed.
  void mergePeers() const;
  // This process's record, after a change of its own windows.
  void publishOwn();
  // Peers' windows are listed among this process's own: merged in as the list is read.
  mutable std::vector<SimWindow> windows_;
  mutable std::optional<std::uint64_t> mergedPeers_;
  bool changedByPrograms_ = false;
};

}  // namespace platform::sim
