// This application's windows and status items in process: what the window list shows of them,
// frames animated on the virtual clock, input routed to a window's content after the local
// monitors, key status and its loss, the status button's placement and action, the cursor a
// content asks for, and snapshots.

#include <gtest/gtest.h>

#include <cairo.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
#include <string>
#include <vector>

#include "platform/app_window.h"
#include "platform/applications.h"
#include "platform/cursor.h"
#include "platform/embedded_main_loop.h"
#include "platform/event_monitors.h"
#include "platform/runloop.h"
#include "platform/sim/desktop.h"
#include "platform/sim/windows_facet.h"
#include "platform/status_item.h"
#include "platform/tests/world_log.h"
#include "platform/virtual_clock.h"
#include "platform/windows.h"

namespace {

namespace app = platform::app;
using platform::Point;
using platform::Rect;
using platform::sim::Desktop;
using simtest::logSince;

base::Json control(base::Json request) { return Desktop::instance().control(request); }

// The default screen: 1512 × 982 points, its menu bar 38 points high.
constexpr double kScreenHeight = 982;

// A content that records what reaches it and fills itself with one colour.
class RecordingContent final : public app::WindowContent {
 public:
  void setSize(platform::Size size) override { sizes.push_back(size); }
  void setAppearance(app::Appearance appearance) override { appearances.push_back(appearance); }
  base::Json dump() const override {
    (platform::isMainThread() ? dumpsOnMain : dumpsElsewhere).fetch_add(1);
    return {{"kind", "recording"}};
  }
  void draw(const app::PixelBuffer& buffer, double /*scale*/) const override {
    for (int y = 0; y < buffer.height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(buffer.data + y * buffer.stride);
      for (int x = 0; x < buffer.width; ++x) row[x] = 0xff336699;
    }
  }
  const app::HitRegion& hitRegion() const override { return region; }
  void pointer(const app::ContentPointer& event) override { pointers.push_back(event); }
  void scroll(const app::ContentScroll& event) override { scrolls.push_back(event); }
  bool key(const app::InputEvent& event) override {
    keys.push_back(event.keyCode);
    return takesKeys;
  }
  std::optional<platform::cursor::StandardCursor> cursorAt(Point) const override {
    return platform::cursor::StandardCursor::pointingHand;
  }

  std::vector<platform::Size> sizes;
  std::vector<app::Appearance> appearances;
  std::vector<app::ContentPointer> pointers;
  std::vector<app::ContentScroll> scrolls;
  std::vector<std::uint16_t> keys;
  bool takesKeys = true;
  app::HitRegion region;
  mutable std::atomic<int> dumpsOnMain{0};
  mutable std::atomic<int> dumpsElsewhere{0};
};

class AppWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    control({{"cmd", "set"}, {"facet", "applications"}, {"frontmost", 502}});
    mark_ = Desktop::instance().logEntries().size();
  }
  void TearDown() override { control({{"cmd", "set"}, {"facet", "appShell"}, {"statusItemDelay", 0}}); }

  void settle() { ASSERT_TRUE(clock_.advance(platform::Duration::zero())); }
  void advance(double s) { ASSERT_TRUE(clock_.advance(platform::seconds(s))); }
  void inject(base::Json request) {
    request["cmd"] = "inject";
    ASSERT_EQ(control(std::move(request))["delivered"], true);
    settle();
  }

  // A panel at (100, 300)–(400, 700) in the screens' space: from the top, 282 to 682.
  std::unique_ptr<app::Window> panel(std::shared_ptr<RecordingContent> content) {
    auto window = app::Window::create({.contentRect = {100, 300, 300, 400},
                                       .styleMask = app::kStyleNonactivatingPanel | app::kStyleFullSizeContentView,
                                       .panel = true});
    window->setLevel(app::kPopUpMenuLevel);
    window->setContent(std::move(content));
    return window;
  }

  std::optional<platform::WindowInfo> listed(std::uint32_t number) {
    for (const auto& w : platform::windowList({.onScreenOnly = false})) {
      if (w.number == number) return w;
    }
    return std::nullopt;
  }

  platform::VirtualClock clock_;
  std::size_t mark_ = 0;
};

TEST_F(AppWindows, AWindowIsListedAtItsLevelOnlyWhileOrderedInAndGoneWhenClosed) {
  auto content = std::make_shared<RecordingContent>();
  auto window = panel(content);
  const auto number = window->windowNumber();
  ASSERT_TRUE(listed(number));
  EXPECT_FALSE(listed(number)->onScreen);
  EXPECT_EQ(content->sizes.back(), (platform::Size{300, 400})) << "the content takes the window's size";
  window->makeKeyAndOrderFront();
  const auto shown = listed(number);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->onScreen);
  EXPECT_EQ(shown->layer, app::kPopUpMenuLevel);
  EXPECT_EQ(shown->bounds, (Rect{100, kScreenHeight - 700, 300, 400}));
  EXPECT_EQ(platform::windowList().front().number, number) << "the pop-up level lies above every other window";
  EXPECT_EQ(app::applicationWindows(), std::vector<std::uint32_t>{number});
  EXPECT_TRUE(window->isKey());
  window->orderOut();
  EXPECT_FALSE(listed(number)->onScreen);
  EXPECT_FALSE(window->isKey());
  window.reset();
  EXPECT_FALSE(listed(number));
  EXPECT_TRUE(app::applicationWindows().empty());
}

// Minimising takes the window off the screen and
// leaves it open: closing is never announced, and restoring brings it back in front.
TEST_F(AppWindows, AMinimisedWindowLeavesTheScreenStaysOpenAndComesBackWhenRestored) {
  auto content = std::make_shared<RecordingContent>();
  int closes = 0;
  int resigned = 0;
  auto window = app::Window::create(
      {.contentRect = {100, 300, 300, 400}, .styleMask = app::kStyleTitled | app::kStyleClosable | app::kStyleMiniaturizable});
  window->setContent(content);
  window->setDelegate({.didResignKey = [&] { ++resigned; }, .willClose = [&] { ++closes; }});
  const auto number = window->windowNumber();
  const auto expectMinimised = [&](bool minimised) {
    settle();
    EXPECT_EQ(window->isMiniaturized(), minimised);
    EXPECT_EQ(window->isVisible(), !minimised);
    EXPECT_EQ(listed(number)->onScreen, !minimised);
    if (minimised) {
      EXPECT_FALSE(window->isKey());
    }
  };
  window->makeKeyAndOrderFront();
  window->miniaturize();
  expectMinimised(true);
  window->deminiaturize();
  expectMinimised(false);
  // Ordering a minimised window in restores it too.
  window->miniaturize();
  expectMinimised(true);
  window->makeKeyAndOrderFront();
  expectMinimised(false);
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(resigned, 1) << "a minimised key window resigns key, once";
  EXPECT_EQ(logSince(mark_, "window-minimized").size(), 2u);
  EXPECT_EQ(logSince(mark_, "window-restored").size(), 1u);
  EXPECT_EQ(content->sizes.back(), (platform::Size{300, 400}));

  // Restoring what is not minimised, and minimising a window without the button, are refused
  // (the commands that do act wait for the main thread, so the program's end-to-end tests use them).
  EXPECT_TRUE(control({{"cmd", "restore"}, {"window", number}}).contains("error"));
  auto plain = panel(std::make_shared<RecordingContent>());
  plain->orderFront();
  EXPECT_TRUE(control({{"cmd", "minimize"}, {"window", plain->windowNumber()}}).contains("error"));
  plain->miniaturize();
  EXPECT_TRUE(plain->isVisible());
  EXPECT_FALSE(plain->isMiniaturized());
}

// The user drags a resizable window's corner: its top left stays, the content takes the new
// size, and the edges stop at the minimum content size, which the program's own frames ignore.
TEST_F(AppWindows, AResizeByTheUserStopsAtTheMinimumContentSize) {
  auto content = std::make_shared<RecordingContent>();
  auto window = app::Window::create(
      {.contentRect = {100, 300, 300, 400}, .styleMask = app::kStyleTitled | app::kStyleClosable | app::kStyleResizable});
  window->setContent(content);
  window->setContentMinSize({250, 350});
  window->makeKeyAndOrderFront();
  const auto number = window->windowNumber();
  EXPECT_EQ(window->contentMinSize(), (platform::Size{250, 350}));
  const auto dumped = control({{"cmd", "dump"}, {"facet", "appShell"}})["world"]["appShell"]["windows"];
  ASSERT_EQ(dumped.size(), 1u);
  EXPECT_EQ(dumped[0]["contentMinSize"], (base::Json{{"width", 250}, {"height", 350}}));

  // The command waits for the main thread, which this test plays: ask from another thread and
  // let the main queue run until the answer comes.
  const auto resize = [&](std::uint32_t which, double width, double height) {
    auto reply = std::async(std::launch::async, [=] {
      return control({{"cmd", "resize"}, {"window", which}, {"width", width}, {"height", height}});
    });
    while (reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) settle();
    return reply.get();
  };
  struct Case {
    double width, height;
    Rect frame;  // top left stays at (100, 700)
  };
  const Case cases[] = {{200, 300, {100, 350, 250, 350}},
                        {500, 200, {100, 350, 500, 350}},
                        {240, 600, {100, 100, 250, 600}},
                        {640, 480, {100, 220, 640, 480}}};
  for (const auto& c : cases) {
    const auto reply = resize(number, c.width, c.height);
    EXPECT_EQ(reply["frame"], (base::Json{{"x", c.frame.x}, {"y", c.frame.y}, {"width", c.frame.width}, {"height", c.frame.height}}))
        << reply.dump();
    EXPECT_EQ(window->frame(), c.frame) << c.width << " x " << c.height;
    EXPECT_EQ(content->sizes.back(), c.frame.size());
  }
  EXPECT_EQ(logSince(mark_, "window-resized").size(), std::size(cases));

  window->setFrame({100, 300, 120, 90});
  EXPECT_EQ(window->frame(), (Rect{100, 300, 120, 90})) << "the program's own frame is not held to it";

  auto plain = panel(std::make_shared<RecordingContent>());
  plain->orderFront();
  EXPECT_TRUE(resize(plain->windowNumber(), 500, 500).contains("error")) << "a window without resizable edges";
}

// Hosts order their window front on every update, so ordering front a window that is already
// in front takes a short way; these are the cases where it must not.
TEST_F(AppWindows, OrderingFrontAgainBringsTheWindowOverAnotherOfItsLevelAndListsItWhereTheScreensNowPutIt) {
  const auto frontmost = [] { return platform::windowList({.onScreenOnly = false}).front().number; };
  auto first = panel(std::make_shared<RecordingContent>());
  first->orderFront();
  auto second = panel(std::make_shared<RecordingContent>());
  ASSERT_EQ(frontmost(), second->windowNumber()) << "a new window is listed in front of its level, not yet shown";
  first->orderFront();
  EXPECT_EQ(frontmost(), first->windowNumber()) << "the first is still this application's front window";
  second->orderFront();
  ASSERT_EQ(frontmost(), second->windowNumber());
  first->orderFront();
  EXPECT_EQ(frontmost(), first->windowNumber()) << "a window of the same level covered it";
  first->orderFront();
  EXPECT_EQ(frontmost(), first->windowNumber());
  EXPECT_EQ(logSince(mark_, "window-ordered-in").size(), 2u) << "each window is ordered in once";

  // The list the compositor and screen capture read keeps bounds as listed; a taller screen
  // moves the window down from the top although its frame stays.
  const auto listedBounds = [&] {
    auto lock = Desktop::instance().lock();
    return Desktop::instance().facet<platform::sim::WindowsFacet>().find(first->windowNumber())->info.bounds;
  };
  EXPECT_EQ(listedBounds(), (Rect{100, kScreenHeight - 700, 300, 400}));
  const base::Json before = control({{"cmd", "dump"}, {"facet", "screens"}})["world"]["screens"];
  base::Json taller = before;
  taller["screens"][0]["frame"]["height"] = kScreenHeight + 100;
  ASSERT_NE(control({{"cmd", "set"}, {"facet", "screens"}, {"screens", taller["screens"]}, {"main", taller["main"]}})["ok"], false);
  first->orderFront();
  EXPECT_EQ(listedBounds(), (Rect{100, kScreenHeight + 100 - 700, 300, 400}));
  control({{"cmd", "set"}, {"facet", "screens"}, {"screens", before["screens"]}, {"main", before["main"]}});
}

TEST_F(AppWindows, AnAnimationGroupMovesAlphaAndFrameOnTheClockAndCompletesOnTheMainQueue) {
  auto content = std::make_shared<RecordingContent>();
  auto window = panel(content);
  window->setAlpha(0);
  bool completed = false;
  window->animate({.duration = platform::seconds(0.2), .curve = app::kLinear}, 1.0, Rect{100, 294, 300, 400},
                  [&] { completed = true; });
  EXPECT_DOUBLE_EQ(window->alpha(), 0);
  advance(0.1);
  EXPECT_NEAR(window->alpha(), 0.5, 1e-6);
  EXPECT_NEAR(window->frame().y, 297, 1e-6);
  EXPECT_FALSE(completed);
  advance(0.1);
  EXPECT_TRUE(completed);
  EXPECT_DOUBLE_EQ(window->alpha(), 1);
  EXPECT_EQ(window->frame(), (Rect{100, 294, 300, 400}));
  // A change in the middle of an animation takes over from where it is.
  window->animate({.duration = platform::seconds(0.2), .curve = app::kLinear}, 0.0, std::nullopt);
  advance(0.1);
  window->setAlpha(0.8);
  EXPECT_DOUBLE_EQ(window->alpha(), 0.8);
}

TEST_F(AppWindows, PointerInputReachesTheContentInItsOwnSpaceAfterTheLocalMonitors) {
  auto content = std::make_shared<RecordingContent>();
  auto window = panel(content);
  window->orderFront();
  bool consume = false;
  auto monitor = app::addLocalMonitor(app::kLeftMouseDownMask, [&](const app::InputEvent& e) -> std::optional<app::InputEvent> {
    if (consume) return std::nullopt;
    return e;
  });
  // 10 points right of the window's left edge and 30 below its top (282 from the screen's top).
  inject({{"type", "leftMouseDown"}, {"x", 110}, {"y", 312}});
  inject({{"type", "leftMouseDragged"}, {"x", 600}, {"y", 312}});
  inject({{"type", "leftMouseUp"}, {"x", 600}, {"y", 312}});
  ASSERT_EQ(content->pointers.size(), 3u) << "a press keeps its window while the button is down";
  EXPECT_EQ(content->pointers[0].phase, app::PointerPhase::down);
  EXPECT_EQ(content->pointers[0].location, (Point{10, 30}));
  EXPECT_EQ(content->pointers[1].phase, app::PointerPhase::dragged);
  EXPECT_EQ(content->pointers[2].phase, app::PointerPhase::up);
  EXPECT_EQ(content->pointers[2].location, (Point{500, 30}));
  consume = true;
  inject({{"type", "leftMouseDown"}, {"x", 110}, {"y", 312}});
  EXPECT_EQ(content->pointers.size(), 3u) << "a consumed event does not reach the window";
}

TEST_F(AppWindows, ScrollsReachTheContentWithTheirTrackpadPhases) {
  auto content = std::make_shared<RecordingContent>();
  auto window = panel(content);
  window->orderFront();
  inject({{"type", "scrollWheel"}, {"x", 110}, {"y", 312}, {"dx", 4}, {"phase", "began"}});
  inject({{"type", "scrollWheel"}, {"x", 110}, {"y", 312}, {"dx", 6}, {"phase", "ended"}});
  inject({{"type", "scrollWheel"}, {"x", 110}, {"y", 312}, {"dx", 3}, {"momentumPhase", "changed"}});
  inject({{"type", "scrollWheel"}, {"x", 110}, {"y", 312}, {"dy", -2}});
  ASSERT_EQ(content->scrolls.size(), 4u);
  using Phase = platform::events::ScrollPhase;
  const std::vector<std::pair<Phase, Phase>> phases = {
      {Phase::began, Phase::none}, {Phase::ended, Phase::none}, {Phase::none, Phase::changed}, {Phase::none, Phase::none}};
  for (std::size_t i = 0; i < phases.size(); ++i) {
    EXPECT_EQ(content->scrolls[i].phase, phases[i].first) << i;
    EXPECT_EQ(content->scrolls[i].momentumPhase, phases[i].second) << i;
    EXPECT_EQ(content->scrolls[i].location, (Point{10, 30})) << i;
  }
  EXPECT_EQ(content->scrolls[1].dx, 6);
  EXPECT_EQ(content->scrolls[3].dy, -2);
}

TEST_F(AppWindows, TheKeyWindowTakesKeysAndResignsWhenThePointerPressesElsewhere) {
  auto content = std::make_shared<RecordingContent>();
  auto window = panel(content);
  int resigned = 0;
  window->setDelegate({.didResignKey = [&] { ++resigned; }});
  window->makeKeyAndOrderFront();
  inject({{"type", "keyDown"}, {"key", 53}});
  EXPECT_EQ(content->keys, std::vector<std::uint16_t>{53}) << "a key panel takes keys while another application is frontmost";
  // A press on another application's window (Notes, at 220..1120 × 140..760 from the top).
  inject({{"type", "leftMouseDown"}, {"x", 1000}, {"y", 700}});
  EXPECT_EQ(resigned, 1);
  EXPECT_FALSE(window->isKey());
  inject({{"type", "keyDown"}, {"key", 53}});
  EXPECT_EQ(content->keys.size(), 1u);
}

// Command-W typed into the key window closes it as its close button does, when it has one and
// its views do not take the keys themselves; any other modifier makes it another command.
TEST_F(AppWindows, TheStandardCloseCommandClosesTheKeyWindowThatHasACloseButton) {
  namespace ev = platform::events;
  constexpr int kW = 13;
  constexpr auto kTitledClosable = app::kStyleTitled | app::kStyleClosable;
  struct Case {
    const char* what;
    std::uint64_t style;
    std::uint64_t flags;
    bool contentTakesKeys;
    bool delegateKeepsOpen;
    bool closes;
  };
  const Case cases[] = {
      {"Command-W", kTitledClosable, ev::kFlagCommand, false, false, true},
      {"Command-W with Caps Lock on", kTitledClosable, ev::kFlagCommand | ev::kFlagAlphaShift, false, false, true},
      {"the delegate keeps it open", kTitledClosable, ev::kFlagCommand, false, true, false},
      {"its views take the key first", kTitledClosable, ev::kFlagCommand, true, false, false},
      {"no close button", app::kStyleTitled | app::kStyleMiniaturizable, ev::kFlagCommand, false, false, false},
      {"no title bar", app::kStyleClosable, ev::kFlagCommand, false, false, false},
      {"W alone", kTitledClosable, 0, false, false, false},
      {"Shift-Command-W", kTitledClosable, ev::kFlagCommand | ev::kFlagShift, false, false, false},
      {"Option-Command-W", kTitledClosable, ev::kFlagCommand | ev::kFlagAlternate, false, false, false},
      {"Control-Command-W", kTitledClosable, ev::kFlagCommand | ev::kFlagControl, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto mark = Desktop::instance().logEntries().size();
    auto content = std::make_shared<RecordingContent>();
    content->takesKeys = c.contentTakesKeys;
    int asked = 0, closes = 0, resigned = 0;
    auto window = app::Window::create({.contentRect = {100, 300, 300, 400}, .styleMask = c.style});
    window->setContent(content);
    window->setDelegate({.didResignKey = [&] { ++resigned; },
                         .shouldClose = [&] { ++asked; return !c.delegateKeepsOpen; },
                         .willClose = [&] { ++closes; }});
    window->makeKeyAndOrderFront();
    inject({{"type", "keyDown"}, {"key", kW}, {"flags", c.flags}});
    EXPECT_EQ(content->keys, std::vector<std::uint16_t>{kW}) << "the views are offered the key first";
    EXPECT_EQ(window->isVisible(), !c.closes);
    EXPECT_EQ(window->isKey(), !c.closes);
    EXPECT_EQ(closes, c.closes ? 1 : 0);
    EXPECT_EQ(resigned, c.closes ? 1 : 0);
    const bool closeCommand = c.closes || c.delegateKeepsOpen;
    EXPECT_EQ(asked, closeCommand ? 1 : 0);
    const auto logged = logSince(mark, "window-close-command");
    ASSERT_EQ(logged.size(), closeCommand ? 1u : 0u);
    if (closeCommand) {
      EXPECT_EQ(logged[0].at("closed"), c.closes);
    }
    window.reset();
    EXPECT_EQ(closes, 1) << "destroyed, the window closes once, however it was closed before";
  }
}

TEST_F(AppWindows, MovingOverAContentShowsTheCursorItAsksForAndLeavingItEndsTheHover) {
  auto content = std::make_shared<RecordingContent>();
  auto window = panel(content);
  window->orderFront();
  inject({{"type", "mouseMoved"}, {"x", 150}, {"y", 400}});
  EXPECT_EQ(platform::cursor::currentSystemCursor(),
            platform::cursor::standardCursor(platform::cursor::StandardCursor::pointingHand));
  inject({{"type", "mouseMoved"}, {"x", 1000}, {"y", 700}});
  ASSERT_FALSE(content->pointers.empty());
  EXPECT_EQ(content->pointers.back().phase, app::PointerPhase::exited);
}

TEST_F(AppWindows, TheStatusButtonStandsNearTheRightEndOfTheMenuBarAndActsOnTheMouseUpsOfItsMask) {
  auto item = app::StatusItem::create();
  ASSERT_TRUE(item);
  item->setAutosaveName("test.primary");
  auto& button = item->button();
  const auto frame = button.frameInScreen();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->maxY(), kScreenHeight) << "in the menu bar";
  EXPECT_EQ(frame->height, 38);
  EXPECT_GT(frame->minX(), 1512 - 400);
  EXPECT_LT(frame->maxX(), 1512);
  std::vector<std::string> actions;
  button.setAction([&] { actions.push_back(app::currentEvent() ? std::string(platform::events::eventTypeName(app::currentEvent()->type)) : ""); },
                   app::kLeftMouseUpMask | app::kRightMouseUpMask);
  const double x = frame->midX();
  const double y = kScreenHeight - frame->midY();
  for (const char* type : {"leftMouseDown", "leftMouseUp", "rightMouseDown", "rightMouseUp"}) {
    inject({{"type", type}, {"x", x}, {"y", y}});
  }
  EXPECT_EQ(actions, (std::vector<std::string>{"leftMouseUp", "rightMouseUp"}));
  // A longer title widens the button leftwards; its right edge stays.
  button.setAttributedTitle({.text = "\u2009$12.40"});
  EXPECT_LT(button.frameInScreen()->minX(), frame->minX());
  EXPECT_EQ(button.frameInScreen()->maxX(), frame->maxX());
}

TEST_F(AppWindows, AStatusItemTheSystemHasNotPlacedYetHasNoWindowAndNoFrame) {
  control({{"cmd", "set"}, {"facet", "appShell"}, {"statusItemDelay", 0.3}});
  auto item = app::StatusItem::create();
  EXPECT_FALSE(item->button().frameInScreen());
  EXPECT_FALSE(item->button().windowNumber());
  advance(0.3);
  EXPECT_TRUE(item->button().frameInScreen());
  EXPECT_TRUE(item->button().windowNumber());
}

TEST_F(AppWindows, ASnapshotOfAWindowHoldsWhatItsContentDrawsAtTheScreensScale) {
  auto content = std::make_shared<RecordingContent>();
  auto window = panel(content);
  window->orderFront();
  const auto path = (std::filesystem::temp_directory_path() / ("app-window-" + std::to_string(::getpid()) + ".png")).string();
  // The control channel's snapshot waits for the main thread, which the test plays: it runs on
  // a thread of its own while the test turns the main queue.
  base::Json reply;
  std::thread snapper([&] { reply = control({{"cmd", "snapshot"}, {"window", window->windowNumber()}, {"path", path}}); });
  while (reply.is_null()) settle();
  snapper.join();
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  EXPECT_EQ(reply["width"], 600) << "the default screen's backing scale is 2";
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_height(png), 800);
  const auto* pixel = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(png));
  EXPECT_EQ(*pixel, 0xff336699u);
  cairo_surface_destroy(png);
  std::filesystem::remove(path);
  EXPECT_EQ(control({{"cmd", "snapshot"}, {"window", 424242}, {"path", path}})["ok"], false);
}

// The main thread rebuilds what a content shows at any moment: the control channel's thread
// must never read it there, or a dump races the rebuild.
TEST_F(AppWindows, ADumpFromTheControlChannelReadsTheContentOnTheMainThread) {
  auto content = std::make_shared<RecordingContent>();
  auto window = panel(content);
  window->orderFront();
  std::atomic<bool> answered{false};
  base::Json world;
  std::thread channel([&] {
    world = control({{"cmd", "dump"}, {"facet", "appShell"}})["world"]["appShell"];
    answered = true;
  });
  while (!answered) settle();
  channel.join();
  EXPECT_EQ(content->dumpsElsewhere.load(), 0);
  EXPECT_EQ(content->dumpsOnMain.load(), 1);
  ASSERT_EQ(world["windows"].size(), 1u) << world.dump();
  EXPECT_EQ(world["windows"][0]["content"], (base::Json{{"kind", "recording"}}));
  // Asked on the main thread itself (a test holding the desktop), it answers at once.
  EXPECT_EQ(control({{"cmd", "dump"}, {"facet", "appShell"}})["world"]["appShell"]["windows"][0]["content"]["kind"],
            "recording");
}

TEST_F(AppWindows, TheWindowListShowsAnAnimatedWindowWhereItIsOnTheClock) {
  auto window = panel(std::make_shared<RecordingContent>());
  window->setAlpha(0);
  window->orderFront();
  const auto number = window->windowNumber();
  // From 282 to 482 points below the screen's top (the frame's top in the screens' space goes
  // from 700 down to 500), and from transparent to opaque.
  window->animate({.duration = platform::seconds(0.2), .curve = app::kLinear}, 1.0, Rect{100, 100, 300, 400});
  struct Step {
    double advanceBy;
    double top;
    double alpha;
  };
  for (const Step& step : {Step{0, 282, 0}, Step{0.05, 332, 0.25}, Step{0.1, 432, 0.75}, Step{0.05, 482, 1}}) {
    advance(step.advanceBy);
    const auto shown = listed(number);
    ASSERT_TRUE(shown);
    EXPECT_NEAR(shown->bounds.y, step.top, 1e-6) << "after " << step.advanceBy;
    EXPECT_NEAR(shown->alpha, step.alpha, 1e-6);
    EXPECT_EQ(shown->bounds.size(), (platform::Size{300, 400}));
  }
  // Mid-way to the top of the screen the window covers 282..682 points from the top, the
  // target 82..482: the window server finds it where it is then.
  window->animate({.duration = platform::seconds(0.2), .curve = app::kLinear}, std::nullopt, Rect{100, 500, 300, 400});
  advance(0.1);
  EXPECT_EQ(platform::windowNumberAtPoint(Point{150, kScreenHeight - 600}), number);
  EXPECT_NE(platform::windowNumberAtPoint(Point{150, kScreenHeight - 150}), number);
}

TEST_F(AppWindows, APressOnANonActivatingPanelOrTheStatusButtonLeavesTheFrontApplicationInFront) {
  const auto self = platform::currentProcessId();
  struct Case {
    const char* name;
    std::uint64_t styleMask;
    bool panel;
    platform::ProcessId frontAfter;
  };
  for (const Case& c : {Case{"non-activating panel", app::kStyleNonactivatingPanel, true, 502},
                        Case{"titled window", app::kStyleTitled, false, self},
                        Case{"activating panel", app::kStyleBorderless, true, self}}) {
    SCOPED_TRACE(c.name);
    control({{"cmd", "set"}, {"facet", "applications"}, {"frontmost", 502}});
    auto window = app::Window::create({.contentRect = {100, 300, 300, 400}, .styleMask = c.styleMask, .panel = c.panel});
    window->setContent(std::make_shared<RecordingContent>());
    window->orderFront();
    inject({{"type", "leftMouseDown"}, {"x", 150}, {"y", 400}});
    inject({{"type", "leftMouseUp"}, {"x", 150}, {"y", 400}});
    ASSERT_TRUE(platform::frontmostApplication());
    EXPECT_EQ(platform::frontmostApplication()->pid, c.frontAfter);
    EXPECT_TRUE(window->isKey()) << "it takes key status either way";
  }
  control({{"cmd", "set"}, {"facet", "applications"}, {"frontmost", 502}});
  auto item = app::StatusItem::create();
  int actions = 0;
  item->button().setAction([&] { ++actions; });
  const auto frame = item->button().frameInScreen();
  ASSERT_TRUE(frame);
  inject({{"type", "leftMouseDown"}, {"x", frame->midX()}, {"y", kScreenHeight - frame->midY()}});
  inject({{"type", "leftMouseUp"}, {"x", frame->midX()}, {"y", kScreenHeight - frame->midY()}});
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(platform::frontmostApplication()->pid, 502);
}

// The status bar sets a title in the system face: its width is the text's, not a width per
// character, and monospaced digits give every figure one width.
TEST_F(AppWindows, TheStatusButtonIsAsWideAsItsTitleSetInTheSystemFace) {
  auto item = app::StatusItem::create();
  auto& button = item->button();
  const auto widthWith = [&](std::string text, bool tabular, app::ImagePosition position = app::ImagePosition::noImage) {
    button.setImagePosition(position);
    button.setAttributedTitle({.text = std::move(text),
                               .attributes = app::TitleAttributes{.fontSize = 13, .monospacedDigits = tabular}});
    return button.frameInScreen()->width;
  };
  EXPECT_LT(widthWith("iiiiii", false), widthWith("WWWWWW", false)) << "narrow letters take less room than wide ones";
  EXPECT_DOUBLE_EQ(widthWith("$1.11", true), widthWith("$8.80", true)) << "tabular figures";
  EXPECT_LT(widthWith("$1.11", false), widthWith("$8.80", false)) << "proportional figures";
  EXPECT_LT(widthWith("$4.20", true), widthWith("$1,234.20", true));
  EXPECT_DOUBLE_EQ(widthWith("WWWWWW", false, app::ImagePosition::imageOnly), widthWith("", false))
      << "an image-only button shows no title";
  // Twice the size, about twice the text's width (the button adds 8 points of margins and 2
  // before the title).
  const double small = widthWith("Tavik status", false) - 10;
  button.setAttributedTitle({.text = "Tavik status", .attributes = app::TitleAttributes{.fontSize = 26}});
  const double large = button.frameInScreen()->width - 10;
  EXPECT_NEAR(large, 2 * small, 2);
}

}  // namespace
