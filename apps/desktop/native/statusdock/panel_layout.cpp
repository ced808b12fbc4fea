#include "apps/desktop/native/statusdock/panel_layout.h"

#include <algorithm>
#include <cmath>

#include "apps/desktop/native/statusdock/panel_pages.h"

namespace statusdock {
namespace {

constexpr double kMainHeightBeforeReport = 640;
constexpr double kGapUnderMenuBar = 6;
constexpr double kScreenMargin = 12;
constexpr double kMinHeight = 320;
constexpr double kMaxScreenShare = 0.86;

}  // namespace

bool PageHeights::ask(Page::Kind kind, double height) {
  if (!(height > 0)) return false;
  double& kept = heights_[kind];
  if (std::abs(height - kept) <= 0.5) return false;
  kept = height;
  return true;
}

double PageHeights::of(Page::Kind kind) const {
  const auto it = heights_.find(kind);
  return it == heights_.end() ? 0 : it->second;
}

double wantedPanelHeight(const Page& page, const PageHeights& heights) {
  const double main = heights.of(Page::Kind::main);
  const double base = main > 0 ? main : kMainHeightBeforeReport;
  const double own = heights.of(page.kind());
  switch (panelPage(page.kind()).height) {
    case HeightRule::own: return own > 0 ? own : kMainHeightBeforeReport;
    case HeightRule::ownElseMain: return own > 0 ? own : base;
    case HeightRule::atLeastMain: return std::max(own, base);
  }
  return base;
}

platform::Rect panelFrame(std::optional<platform::Rect> anchor, const platform::Rect& visible,
                          const platform::Rect& screenFrame, double narrowWidth, double wantedHeight) {
  const platform::Rect a = anchor.value_or(
      platform::Rect{screenFrame.maxX() - 0.5 * narrowWidth - kScreenMargin, visible.maxY(), 0, 0});
  const double top = std::min(visible.maxY(), a.y) - kGapUnderMenuBar;
  const double available = top - visible.y - kScreenMargin;
  const double maxHeight = std::max(std::min(std::floor(visible.height * kMaxScreenShare), available), kMinHeight);
  const double width = std::min(visible.width - 2 * kScreenMargin, narrowWidth);
  const double right = std::min(a.midX() + narrowWidth / 2, visible.maxX() - kScreenMargin);
  const double x = std::max(right - width, visible.x + kScreenMargin);
  const double height = std::min(wantedHeight, maxHeight);
  return platform::Rect{x, top - height, width, height};
}

}  // namespace statusdock
