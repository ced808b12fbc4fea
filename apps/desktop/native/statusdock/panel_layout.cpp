#include "apps/desktop/native/statusdock/panel_layout.h"

#include <algorithm>
#include <cmath>

#include "apps/desktop/native/statusdock/store.h"

namespace statusdock {
namespace {

constexpr double kMainHeightBeforeReport = 640;
constexpr double kGapUnderMenuBar = 6;
constexpr double kScreenMargin = 12;
constexpr double kMinHeight = 320;
constexpr double kMaxScreenShare = 0.86;

}  // namespace

double wantedPanelHeight(const Page& page, const MenubarStore& store) {
  const double main = store.mainContentHeight.get();
  const double base = main > 0 ? main : kMainHeightBeforeReport;
  const auto reported = [base](double height) { return height > 0 ? height : base; };
  switch (page.kind()) {
    case Page::Kind::main: return base;
    case Page::Kind::usage: return reported(store.usageContentHeight.get());
    case Page::Kind::manage: return reported(store.manageContentHeight.get());
    case Page::Kind::detail: return std::max(store.detailContentHeight.get(), base);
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
