#pragma once
// statusdock's panel as the program shows it, opened on the virtual clock over one source whose
// tube ripples (or lies still), with as many sources as asked below it: the real store,
// controller and panel window, driven a period at a time.

#include <cairo.h>

#include <memory>

#include "apps/desktop/native/statusdock/bridge.h"
#include "apps/desktop/native/statusdock/fmt.h"
#include "apps/desktop/native/statusdock/status_controller.h"
#include "apps/desktop/native/statusdock/store.h"
#include "base/json.h"
#include "platform/virtual_clock.h"
#include "graphics/gobject_handles.h"
#include "ui/geometry.h"

namespace statusdock::bench {

inline constexpr double kFrameScale = 2;
// How often a rippling tube builds its surface again.
inline constexpr double kTubePeriod = 1.0 / 30;
// The panel's size as it opens over the one source, the task overview's usage tab and the month
// card.
inline constexpr ui::Size kPanelSize{320, 485};
// When the panel has opened and its opening wave has settled, on the virtual clock.
inline constexpr platform::WallTime kSettledAt = platform::VirtualClock::kDefaultStart + std::chrono::seconds(10);

// A surface of `size` at the frame scale.
graphics::SurfacePtr frameSurface(ui::Size size);

// What the panel shows: the first source's cell, rippling or still, and after it `sources` - 1
// more, every other one measured (a cell in the row, which shows as many as fit) and the rest
// unmeasured (a row each in the list under the cells, below the fold beyond a dozen or so).
struct PanelScene {
  int sources = 1;
  bool rippling = true;
};

class LivePanel {
 public:
  // Opens the panel and lets its opening wave settle.
  explicit LivePanel(PanelScene scene = {});
  ~LivePanel();
  LivePanel(const LivePanel&) = delete;
  LivePanel& operator=(const LivePanel&) = delete;

  // One period of the tube's timeline passes; what it asks for is built and laid out.
  void nextPeriod();
  // Draws the frame shown now onto `cr`'s image surface, as the panel's window draws it.
  void draw(cairo_t* cr) const;
  ui::Size size() const;
  base::Json dump() const;
  graphics::SurfacePtr surface() const { return frameSurface(size()); }

 private:
  platform::VirtualClock clock_;
  Bridge bridge_;
  Fmt fmt_;
  std::unique_ptr<MenubarStore> store_;
  std::unique_ptr<StatusController> controller_;
};

}  // namespace statusdock::bench
