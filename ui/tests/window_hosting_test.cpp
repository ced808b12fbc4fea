// A view host as a window's content: the window's events reach the views in the content's
// space, a labelled view is found for the control channel, and the appearance and size the
// window gives are the host's. In real windows on the virtual clock, the pointer passes through
// a content that is not opaque where its views take no pointer, to whatever lies below.

#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app_window.h"
#include "platform/applications.h"
#include "platform/event_monitors.h"
#include "platform/events.h"
#include "platform/key_codes.h"
#include "platform/virtual_clock.h"
#include "platform/windows.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/text_view.h"
#include "ui/window_hosting.h"

namespace ui {
namespace {

namespace app = platform::app;

class WindowHostingTest : public ::testing::Test {
 protected:
  WindowHostingTest() {
    View pad = fill(Shape::rectangle(), Color::hex(0x30d158))
                   .frame(40, 40)
                   .onTap([this] { log.push_back("tap"); })
                   .onHover([this](bool in) { log.push_back(in ? "enter" : "exit"); })
                   .accessibilityLabel("pad");
    View root = vStack({pad, spacer()}, HorizontalAlignment::leading(), 0)
                    .onKey([this](Key key) {
                      log.push_back(key == Key::escape ? "escape" : "other key");
                      return true;
                    });
    hosting = std::make_shared<WindowHosting>(std::make_shared<ViewHost>(root, Size{100, 100}));
  }
  void settle() { ASSERT_TRUE(clock.advance(platform::Duration::zero())); }

  platform::VirtualClock clock;
  std::vector<std::string> log;
  std::shared_ptr<WindowHosting> hosting;
};

TEST_F(WindowHostingTest, PressesHoverAndEscapeReachTheViewsAndALabelledViewIsFoundByItsFrame) {
  const auto frame = hosting->frameOfLabel("pad");
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width, 40);
  EXPECT_FALSE(hosting->frameOfLabel("nothing"));
  const Point inside{frame->midX(), frame->midY()};
  hosting->pointer({.phase = app::PointerPhase::moved, .location = inside});
  hosting->pointer({.phase = app::PointerPhase::down, .location = inside});
  hosting->pointer({.phase = app::PointerPhase::up, .location = inside});
  hosting->pointer({.phase = app::PointerPhase::exited});
  app::InputEvent escape;
  escape.type = platform::events::EventType::keyDown;
  escape.keyCode = platform::keys::kEscape;
  EXPECT_TRUE(hosting->key(escape));
  settle();
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "tap", "exit", "escape"}));
  // A right press is no tap.
  log.clear();
  hosting->pointer({.phase = app::PointerPhase::down, .location = inside, .button = platform::events::MouseButton::right});
  hosting->pointer({.phase = app::PointerPhase::up, .location = inside, .button = platform::events::MouseButton::right});
  settle();
  EXPECT_TRUE(log.empty());
}

TEST_F(WindowHostingTest, TheWindowsSizeAndAppearanceAreTheHostsAndItDrawsIntoTheWindowsPixels) {
  hosting->setSize({300, 200});
  hosting->setAppearance(app::Appearance::dark);
  settle();
  EXPECT_EQ(hosting->host().size(), (Size{300, 200}));
  const auto pad = hosting->frameOfLabel("pad");
  ASSERT_TRUE(pad);
  EXPECT_EQ(pad->midX(), 150) << "the content is laid out in the window's size";
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 600, 400);
  hosting->draw({cairo_image_surface_get_data(surface), 600, 400, cairo_image_surface_get_stride(surface)}, 2);
  cairo_surface_mark_dirty(surface);
  const auto* pixels = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
  const int x = static_cast<int>(pad->midX() * 2);
  const int y = static_cast<int>(pad->midY() * 2);
  EXPECT_EQ(pixels[y * 600 + x], 0xff30d158u) << "the pad, at twice its point size";
  EXPECT_EQ(pixels[y * 600 + x + 50], 0u) << "nothing beside it";
  cairo_surface_destroy(surface);
}

// The window resizes its content at once. A change waiting to be built with an animation
// must not carry the resize along: the content would be shown at a size the window is not,
// its edges cut or short of the window's.
TEST_F(WindowHostingTest, AResizeIsLaidOutAtOnceEvenBesideAnAnimatedChangeWaitingToBeBuilt) {
  // The fixture's tree with a wider pad: the same views, so the pad keeps its identity.
  View wider = fill(Shape::rectangle(), Color::hex(0x30d158))
                   .frame(80, 40)
                   .onTap([] {})
                   .onHover([](bool) {})
                   .accessibilityLabel("pad");
  hosting->host().setRoot(
      vStack({wider, spacer()}, HorizontalAlignment::leading(), 0).onKey([](Key) { return true; }),
      Transaction{Animation::linear(1), false});
  hosting->setSize({300, 200});
  for (const double at : {0.0, 0.5}) {
    SCOPED_TRACE(at);
    ASSERT_TRUE(clock.advance(platform::seconds(at)));
    const auto pad = hosting->frameOfLabel("pad");
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->midX(), 150) << "in the middle of the new size, not of a size on its way there";
  }
  EXPECT_EQ(hosting->frameOfLabel("pad")->width, 80) << "the change itself is made";
}

// Windows of this application over the default desktop (its screen is 982 points high): a panel
// at the pop-up level whose content shows a card with rounded corners, and, where a case asks,
// an opaque window of the same frame below it, filled edge to edge. Events are posted where the
// hardware's enter, so the window server routes them by the pointer's position.
class PassThrough : public ::testing::Test {
 protected:
  static constexpr double kScreenHeight = 982;
  static constexpr double kRadius = 60;

  // A window whose frame's top left corner lies at `topLeft` (points from the screen's top left).
  std::unique_ptr<app::Window> window(View root, Point topLeft, int level, bool opaque) {
    const platform::Rect frame{topLeft.x, kScreenHeight - topLeft.y - kHeight, kWidth, kHeight};
    auto w = app::Window::create({.contentRect = frame, .styleMask = app::kStyleNonactivatingPanel, .panel = true});
    w->setLevel(level);
    w->setOpaque(opaque);
    hosts.push_back(std::make_shared<ViewHost>(std::move(root), Size{kWidth, kHeight}));
    w->setContent(std::make_shared<WindowHosting>(hosts.back()));
    w->orderFront();
    settle();
    return w;
  }
  View card(const std::string& name, Shape shape) {
    return fill(std::move(shape), Color::hex(0x0a84ff))
        .onTap([this, name] { log.push_back(name + " tap"); })
        .onHover([this, name](bool in) { log.push_back(name + (in ? " enter" : " exit")); });
  }
  std::unique_ptr<app::Window> panel(Point topLeft, bool opaque = false) {
    return window(card("panel", Shape::roundedRectangle(kRadius)), topLeft, app::kPopUpMenuLevel, opaque);
  }
  std::unique_ptr<app::Window> below(Point topLeft) {
    return window(card("below", Shape::rectangle()), topLeft, app::kNormalLevel, true);
  }

  void post(platform::events::EventType type, Point p) {
    const auto event = platform::events::Event::mouse(nullptr, type, {p.x, p.y}, platform::events::MouseButton::left);
    ASSERT_TRUE(event);
    platform::events::postAtHidTap(*event);
    settle();
  }
  void click(Point p) {
    post(platform::events::EventType::leftMouseDown, p);
    post(platform::events::EventType::leftMouseUp, p);
  }
  void move(Point p) { post(platform::events::EventType::mouseMoved, p); }
  void settle() { ASSERT_TRUE(clock.advance(platform::Duration::zero())); }
  void advance(double s) { ASSERT_TRUE(clock.advance(platform::seconds(s))); }

  // The frontmost window of another application at a point, as the window list shows it.
  static std::optional<platform::WindowInfo> otherWindowAt(Point p) {
    for (const auto& w : platform::windowList({.onScreenOnly = true, .excludeDesktopElements = false})) {
      if (w.ownerPid != platform::currentProcessId() && w.alpha > 0 && w.bounds.contains(p)) return w;
    }
    return std::nullopt;
  }
  // Counts the events of `mask` that monitors of each kind see.
  struct Seen {
    int local = 0;
    int global = 0;
  };
  std::pair<std::unique_ptr<app::EventMonitor>, std::unique_ptr<app::EventMonitor>> watch(Seen& seen,
                                                                                          app::EventTypeMask mask) {
    return {app::addLocalMonitor(mask,
                                 [&seen](const app::InputEvent& e) -> std::optional<app::InputEvent> {
                                   ++seen.local;
                                   return e;
                                 }),
            app::addGlobalMonitor(mask, [&seen](const app::InputEvent&) { ++seen.global; })};
  }

  static constexpr double kWidth = 300;
  static constexpr double kHeight = 400;
  platform::VirtualClock clock;
  std::vector<std::string> log;
  std::vector<std::shared_ptr<ViewHost>> hosts;
};

TEST_F(PassThrough, APressOnACornerTheCardLeavesBareGoesToWhatLiesBelowUnlessThePanelIsOpaque) {
  enum class Below { ownWindow, otherApplication, desktop };
  struct Case {
    const char* name;
    Point topLeft;
    Below below;
    bool opaque;
  };
  // At (100, 282) the corner lies over the desktop picture alone; at (300, 300) over the
  // windows of other applications.
  for (const Case& c : {Case{"this application's window below", {100, 282}, Below::ownWindow, false},
                        Case{"another application's window below", {300, 300}, Below::otherApplication, false},
                        Case{"the desktop below", {100, 282}, Below::desktop, false},
                        Case{"an opaque panel over this application's window", {100, 282}, Below::ownWindow, true},
                        Case{"an opaque panel over the desktop", {100, 282}, Below::desktop, true}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    auto under = c.below == Below::ownWindow ? below(c.topLeft) : nullptr;
    auto over = panel(c.topLeft, c.opaque);
    Seen seen;
    const auto monitors = watch(seen, app::kLeftMouseDownMask | app::kLeftMouseUpMask);
    // 4 points in from the top left: inside the frame, outside the card's rounded corner.
    const Point corner{c.topLeft.x + 4, c.topLeft.y + 4};
    const auto other = otherWindowAt(corner);
    ASSERT_TRUE(other);
    ASSERT_EQ(other->layer < 0, c.below != Below::otherApplication) << "the desktop picture, or an application's window";
    const auto frontBefore = platform::frontmostApplication();

    const Point centre{c.topLeft.x + kWidth / 2, c.topLeft.y + kHeight / 2};
    click(centre);
    EXPECT_EQ(log, std::vector<std::string>{"panel tap"});
    EXPECT_EQ(seen.local, 2);
    EXPECT_EQ(seen.global, 0);
    log.clear();
    seen = {};

    click(corner);
    if (c.opaque) {
      EXPECT_TRUE(log.empty()) << "the opaque panel takes the press, though no view of it does";
      EXPECT_EQ(seen.local, 2);
      EXPECT_EQ(seen.global, 0);
      ASSERT_TRUE(platform::frontmostApplication());
      EXPECT_EQ(platform::frontmostApplication()->pid, frontBefore->pid);
    } else if (c.below == Below::ownWindow) {
      EXPECT_EQ(log, std::vector<std::string>{"below tap"});
      EXPECT_EQ(seen.local, 2);
      EXPECT_EQ(seen.global, 0);
    } else {
      EXPECT_TRUE(log.empty());
      EXPECT_EQ(seen.local, 0);
      EXPECT_EQ(seen.global, 2) << "another application's press, for the global monitors";
      ASSERT_TRUE(platform::frontmostApplication());
      EXPECT_EQ(platform::frontmostApplication()->pid, other->ownerPid) << "a press brings the owner to the front";
    }
  }
}

TEST_F(PassThrough, ThePointerMovesOverTheCardHoverAndLeavesItThroughTheBareCorner) {
  const Point topLeft{100, 282};
  auto under = below(topLeft);
  auto over = panel(topLeft);
  Seen seen;
  const auto monitors = watch(seen, app::kMouseMovedMask);
  const Point centre{topLeft.x + kWidth / 2, topLeft.y + kHeight / 2};
  const Point corner{topLeft.x + 4, topLeft.y + kHeight - 4};
  move(centre);
  move(corner);
  move(centre);
  EXPECT_EQ(log, (std::vector<std::string>{"panel enter", "panel exit", "below enter", "below exit", "panel enter"}));
  EXPECT_EQ(seen.local, 3);
  EXPECT_EQ(seen.global, 0);
  // With nothing of this application below, a move there is another application's.
  under.reset();
  log.clear();
  move(corner);
  EXPECT_EQ(log, std::vector<std::string>{"panel exit"});
  EXPECT_EQ(seen.local, 3);
  EXPECT_EQ(seen.global, 1);
}

TEST_F(PassThrough, TheBarePartsFollowTheLayoutAndItsAnimationOnTheClock) {
  const Point topLeft{100, 282};
  auto under = below(topLeft);
  // A square card in the middle of the panel: a point 80 points right of the middle lies
  // outside it while it is 100 points wide and inside once it is 250.
  const auto square = [&](double side) { return card("panel", Shape::rectangle()).frame(side, side); };
  auto over = window(square(100), topLeft, app::kPopUpMenuLevel, false);
  const Point aside{topLeft.x + kWidth / 2 + 80, topLeft.y + kHeight / 2};
  const auto pressAside = [&] {
    log.clear();
    click(aside);
    return log.empty() ? std::string() : log.front();
  };
  EXPECT_EQ(pressAside(), "below tap");
  hosts.back()->setRoot(square(250));
  settle();
  EXPECT_EQ(pressAside(), "panel tap") << "the grown card takes the point";
  // Shrinking to 100 over a second, its edge passes 80 points from the middle at 0.6 s.
  hosts.back()->setRoot(square(100), Transaction{Animation::linear(1), false});
  advance(0.5);
  EXPECT_EQ(pressAside(), "panel tap");
  advance(0.2);
  EXPECT_EQ(pressAside(), "below tap");
}

}  // namespace
}  // namespace ui
