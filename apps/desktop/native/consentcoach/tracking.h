#pragma once
// The decisions of a tracking pass that need no window: whether a sheet covers System
// Settings, judged from the accessibility answer or, without one, from windows that appear
// lying on System Settings like a sheet; and where each guide panel goes.

#include <optional>
#include <set>
#include <vector>

#include "apps/desktop/native/consentcoach/permission_update.h"
#include "apps/desktop/native/consentcoach/settings_window.h"
#include "base/geometry.h"

namespace consentcoach {

// What the sheet detection remembers from one pass to the next.
class SheetTracker {
 public:
  // Whether a sheet is up now, given this pass's snapshot and what the guide is doing.
  bool update(const SystemSettingsWindowInfo& info, bool authSheetVisible, Presentation presentation, bool isDragging);
  // System Settings went away: the baseline is rebuilt when it comes back.
  void clear();

  bool baselineEstablished() const { return established_; }
  const std::set<WindowNumber>& knownWindows() const { return known_; }
  const std::set<WindowNumber>& modalWindows() const { return modal_; }

 private:
  bool established_ = false;
  std::set<WindowNumber> known_;  // System Settings windows known not to be sheets
  std::set<WindowNumber> modal_;  // windows taken to be the sheet now
};

// A screen as clamping sees it (screen coordinates).
struct ScreenArea {
  base::Rect frame{};
  base::Rect visibleFrame{};
};

// The card panel's origin: its right edge on the window's, its card centred on the window.
base::Point cardOrigin(const base::Rect& settingsFrame);
// The arrow panel's origin, left of the switch the host reported (from the window's top left,
// in points, or in pixels when the reported window size is over 1.25 times the real one).
base::Point arrowOrigin(const base::Rect& settingsFrame, base::Point switchTarget,
                        std::optional<base::Size> reportedWindowSize);
// Keeps a panel of `size` inside the visible frame of the first screen the window touches;
// unchanged when it touches none.
base::Point clampToScreen(base::Point origin, base::Size size, const base::Rect& settingsFrame,
                          const std::vector<ScreenArea>& screens);

}  // namespace consentcoach
