// A window sized by its content: the hosted views' preferred size reaches the window through
// its content, and a window that follows it moves there as the change that brought it moves,
// on the virtual clock, its top left corner staying put.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app_window.h"
#include "platform/virtual_clock.h"
#include "ui/component.h"
#include "ui/observable.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"
#include "ui/window_hosting.h"

namespace ui {
namespace {

namespace app = platform::app;
using platform::Rect;

// Two pages of different sizes; a page is as large as its card.
constexpr Size kPages[] = {{200, 100}, {260, 180}};
// The window starts elsewhere, its top at 600.
constexpr Rect kStart{100, 550, 50, 50};

class WindowSizing : public ::testing::Test {
 protected:
  View pages() {
    return component("Pages", [this](Component& c) {
      c.observe(page);
      const Size s = kPages[page.get()];
      return fill(Shape::rectangle(), Color::hex(0x30d158)).frame(s.width, s.height);
    });
  }
  std::unique_ptr<app::Window> window(bool follows, PreferredSizing sizing, View root, Rect start = kStart) {
    auto w = app::Window::create({.contentRect = start, .followsContentSize = follows});
    w->setDelegate({.contentPrefersSize = [this](platform::Size s) { told.push_back(s); }});
    w->setContent(std::make_shared<WindowHosting>(std::make_shared<ViewHost>(std::move(root), Size{50, 50}),
                                                  Environment{}, sizing));
    return w;
  }
  void settle() { ASSERT_TRUE(clock.advance(platform::Duration::zero())); }
  void advance(double seconds) { ASSERT_TRUE(clock.advance(platform::seconds(seconds))); }

  platform::VirtualClock clock;
  Signal<> changed;
  Published<int> page{0, changed};
  std::vector<platform::Size> told;
};

TEST_F(WindowSizing, AWindowFollowsItsContentAcrossPageChangesAndTheirAnimations) {
  struct Step {
    std::string name;
    std::optional<int> page;  // none: time only passes
    std::optional<Animation> animation;
    double after;  // seconds on the clock after the change
    Rect frame;
  };
  const Step steps[] = {
      {"takes the first page's size at once", std::nullopt, std::nullopt, 0, {100, 500, 200, 100}},
      {"a change of page without animation lands at once", 1, std::nullopt, 0, {100, 420, 260, 180}},
      {"an animated change is halfway at half its time", 0, Animation::linear(0.4), 0.2, {100, 460, 230, 140}},
      {"and there at its end", std::nullopt, std::nullopt, 0.2, {100, 500, 200, 100}},
      {"a delayed change has not set out during its delay", 1, Animation::linear(0.2).delay(0.3), 0.3,
       {100, 500, 200, 100}},
      {"and lands after its delay and duration", std::nullopt, std::nullopt, 0.2, {100, 420, 260, 180}},
      {"a spring is on its way early on", 0, Animation::spring(0.5, 1.0), 0.1, {}},
      {"and settled later", std::nullopt, std::nullopt, 2, {100, 500, 200, 100}},
  };
  auto w = window(true, PreferredSizing::ideal, pages());
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.page) page.set(*step.page, Transaction{step.animation});
    settle();
    advance(step.after);
    const Rect frame = w->frame();
    if (step.frame == Rect{}) {
      // Between the two pages, its top where it was.
      EXPECT_GT(frame.width, 200);
      EXPECT_LT(frame.width, 260);
      EXPECT_DOUBLE_EQ(frame.maxY(), 600);
      continue;
    }
    EXPECT_EQ(frame, step.frame);
    EXPECT_EQ(w->content()->preferredSize(), kPages[page.get()]);
  }
}

TEST_F(WindowSizing, TheContentTakesTheSizeTheWindowMovesTo) {
  auto w = window(true, PreferredSizing::ideal, pages());
  page.set(1, Transaction{Animation::linear(0.4)});
  settle();
  // The views are laid out at once at the size the window is going to.
  auto& hosting = static_cast<WindowHosting&>(*w->content());
  EXPECT_EQ(hosting.host().size(), (Size{260, 180}));
}

// A window that does not follow keeps its frame: only its delegate hears of the change, once per
// change. A height at the window's width answers with the height the text wraps to there.
TEST_F(WindowSizing, AWindowThatDoesNotFollowIsToldEachChangeOnce) {
  View text = component("Text", [this](Component& c) {
    c.observe(page);
    std::string words = page.get() == 0 ? "one line" : "a few more words that wrap over several lines here";
    return ui::text(words).font(Font::system(13)).padding(10);
  });
  auto w = window(false, PreferredSizing::heightAtWidth, std::move(text), {100, 550, 120, 50});
  settle();
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back().width, 120);
  const double oneLine = told.back().height;
  const std::size_t before = told.size();

  page.set(1);
  settle();
  ASSERT_EQ(told.size(), before + 1);
  EXPECT_EQ(told.back().width, 120);
  EXPECT_GT(told.back().height, 2 * oneLine - 20);
  EXPECT_EQ(w->frame(), (Rect{100, 550, 120, 50}));

  // Built again with nothing changed, or set to the same page: nothing to tell.
  auto& hosting = static_cast<WindowHosting&>(*w->content());
  hosting.host().invalidate();
  page.set(1);
  settle();
  EXPECT_EQ(told.size(), before + 1);
}

// A view that states its ideal height prefers it, yet offered a size it is laid out as its
// content: the fill takes the whole window that does not follow it.
TEST_F(WindowSizing, AStatedIdealHeightIsPreferredButLaysOutAsTheContent) {
  FlexibleFrame filling;
  filling.maxWidth = kInfinity;
  filling.maxHeight = kInfinity;
  View stated = fill(Shape::rectangle(), Color::hex(0x30d158)).frame(filling).idealSize(std::nullopt, 120);
  auto w = window(false, PreferredSizing::heightAtWidth, std::move(stated), {100, 550, 300, 200});
  settle();
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), (platform::Size{300, 120}));
  const base::Json shape = w->content()->dump()["children"][0]["children"][0];
  ASSERT_EQ(shape.value("kind", ""), "shape") << w->content()->dump().dump();
  EXPECT_EQ(shape["frame"], (base::Json{0, 0, 300, 200}));
}

}  // namespace
}  // namespace ui
