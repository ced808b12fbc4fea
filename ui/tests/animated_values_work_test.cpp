// A frame of an animation works out, for each view on its way, the values that move: a row that
// only moves down works out its place alone, not its size, opacity, scale or colours besides.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "ui/internal/animator.h"
#include "ui/render.h"
#include "ui/shape_view.h"

namespace ui {
namespace {

constexpr double kRowHeight = 20.3;

TEST(AnimatedValuesWork, AFrameWorksOutOnlyTheValuesThatMove) {
  // Three rows below a strip that grows by `above` points: each row moves down, its size, opacity
  // and colours stay; the stack holding them grows.
  const auto laidOut = [](double above) {
    std::vector<View> rows{fillRect(Color::rgb(0.5, 0.5, 0.5)).frame(100, above)};
    for (int i = 0; i < 3; ++i) rows.push_back(fillRect(Color::rgb(0.2, 0.3, 0.1 * i)).frame(100, kRowHeight).id("row " + std::to_string(i)));
    return std::make_shared<const RenderTree>(RenderTree::layout(
        vStack(std::move(rows), HorizontalAlignment::leading(), 0).frame(100, 200, Alignment::topLeading()), {100, 200}));
  };
  Animator animator;
  const platform::MonoTime start = platform::monotonicNow();
  animator.retarget(laidOut(1), {}, start);
  animator.present(start);
  animator.retarget(laidOut(kRowHeight), Transaction{Animation::spring(0.5, 0.8)}, start);
  animator.present(start + std::chrono::milliseconds(50));
  ASSERT_TRUE(animator.isMoving());
  const Animator::Stats& stats = animator.stats();
  // The strip's height and the stack's, and each row's place (each of its views'): worked out
  // where they stand and whether they settled, twice each at most.
  EXPECT_GT(stats.valuesWorkedOut, 0);
  EXPECT_LE(stats.valuesWorkedOut, 2 * stats.viewsPresented);
}

}  // namespace
}  // namespace ui
