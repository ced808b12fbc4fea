#include "apps/desktop/native/consentcoach/tracking.h"

#include <algorithm>
#include <iterator>

#include "apps/desktop/native/consentcoach/layout.h"

namespace consentcoach {
namespace {

using Ids = std::set<WindowNumber>;

// Adds in place: on a pass where nothing is new, no set node is made.
void add(Ids& to, const Ids& more) { to.insert(more.begin(), more.end()); }

Ids minus(const Ids& a, const Ids& b) {
  Ids out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
  return out;
}

Ids meet(const Ids& a, const Ids& b) {
  Ids out;
  std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
  return out;
}

}  // namespace

bool SheetTracker::update(const SystemSettingsWindowInfo& info, bool authSheetVisible, Presentation presentation,
                          bool isDragging) {
  const Ids& all = info.layerZeroWindowIDs;
  const Ids& candidates = info.attachedSheetCandidateWindowIDs;
  if (info.axHasModalSheet) {
    established_ = true;
    if (*info.axHasModalSheet) {
      modal_ = candidates;
      add(known_, minus(all, candidates));
      return true;
    }
    add(known_, all);
    modal_.clear();
    return false;
  }
  // No accessibility answer: judge from the window list.
  if (authSheetVisible) {
    const bool wasEmpty = modal_.empty();
    if (wasEmpty) modal_ = candidates;
    modal_ = meet(modal_, all);
    return wasEmpty || !modal_.empty();
  }
  if (!established_) {
    established_ = true;
    known_ = all;
    modal_.clear();
    return false;
  }
  if (presentation != Presentation::switchGuide || isDragging) {
    add(known_, all);
    modal_.clear();
    return false;
  }
  add(modal_, minus(candidates, known_));
  modal_ = meet(modal_, all);
  if (modal_.empty()) add(known_, all);
  return !modal_.empty();
}

void SheetTracker::clear() {
  established_ = false;
  known_.clear();
  modal_.clear();
}

base::Point cardOrigin(const base::Rect& f) {
  return base::Point{f.maxX() - kHostSize.width, f.midY() - kCardFrame.midY()};
}

base::Point arrowOrigin(const base::Rect& f, base::Point target, std::optional<base::Size> reported) {
  const auto ratio = [](std::optional<double> reportedLength, double length) {
    if (!reportedLength || !(length > 0)) return 1.0;
    const double r = *reportedLength / length;
    return r > 1.25 ? r : 1.0;
  };
  const double rx = ratio(reported ? std::optional(reported->width) : std::nullopt, f.width);
  const double ry = ratio(reported ? std::optional(reported->height) : std::nullopt, f.height);
  const base::Point anchor{target.x / rx + f.minX(), f.maxY() - target.y / ry};
  return base::Point{anchor.x - kSwitchTargetGap - kSwitchGuideSize.width, anchor.y - kSwitchGuideSize.height / 2};
}

base::Point clampToScreen(base::Point origin, base::Size size, const base::Rect& f,
                          const std::vector<ScreenArea>& screens) {
  for (const auto& screen : screens) {
    if (base::intersection(screen.frame, f).isEmpty()) continue;
    const auto& v = screen.visibleFrame;
    return base::Point{std::min(std::max(origin.x, v.minX()), v.maxX() - size.width),
                       std::min(std::max(origin.y, v.minY()), v.maxY() - size.height)};
  }
  return origin;
}

}  // namespace consentcoach
