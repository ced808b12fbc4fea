// The tooltip the window server shows over this application's windows and its status button:
// on the virtual clock, after the pointer has rested over a view with help for the hover
// delay, moved to another such view, hidden when the pointer leaves, on a press and when the
// window goes; recorded in the world's log and drawn over the screen in an area snapshot.

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/app_window.h"
#include "platform/applications.h"
#include "platform/runloop.h"
#include "platform/sim/desktop.h"
#include "platform/sim/tooltip_text.h"
#include "platform/status_item.h"
#include "platform/tests/world_log.h"
#include "platform/virtual_clock.h"

namespace {

namespace app = platform::app;
using platform::Point;
using platform::Rect;
using platform::sim::Desktop;
using simtest::logSince;

base::Json control(base::Json request) { return Desktop::instance().control(request); }

// Two views with help side by side near the top of the content; none elsewhere.
const app::ContentHelp kRefresh{"Refresh \u2318R", Rect{10, 10, 40, 20}};
const app::ContentHelp kSettings{"Settings \u2318,", Rect{60, 10, 40, 20}};

class HelpContent final : public app::WindowContent {
 public:
  // `refresh`: the help of the view where kRefresh stands.
  explicit HelpContent(std::string refresh = kRefresh.text) : refresh_{std::move(refresh), kRefresh.frame} {}
  void setSize(platform::Size) override {}
  void setAppearance(app::Appearance) override {}
  base::Json dump() const override { return {{"kind", "help"}}; }
  void draw(const app::PixelBuffer& buffer, double) const override {
    for (int y = 0; y < buffer.height; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(buffer.data + y * buffer.stride);
      for (int x = 0; x < buffer.width; ++x) row[x] = 0xff336699;
    }
  }
  const app::HitRegion& hitRegion() const override { return region_; }
  void pointer(const app::ContentPointer&) override {}
  void scroll(const app::ContentScroll&) override {}
  bool key(const app::InputEvent&) override { return false; }
  std::optional<platform::cursor::StandardCursor> cursorAt(Point) const override { return std::nullopt; }
  std::optional<app::ContentHelp> helpAt(Point p) const override {
    for (const auto& help : {refresh_, kSettings}) {
      if (help.frame.contains(p)) return help;
    }
    return std::nullopt;
  }

 private:
  app::ContentHelp refresh_;
  app::HitRegion region_;
};

// The panel's content starts at (100, 282) from the screen's top left.
constexpr Point kOrigin{100, 282};
constexpr Point kOnRefresh{kOrigin.x + 30, kOrigin.y + 20};
constexpr Point kOnRefreshToo{kOrigin.x + 40, kOrigin.y + 25};
constexpr Point kOnSettings{kOrigin.x + 80, kOrigin.y + 20};
constexpr Point kOnNoHelp{kOrigin.x + 150, kOrigin.y + 200};
constexpr Point kElsewhere{1000, 700};  // over another application's window

class Tooltips : public ::testing::Test {
 protected:
  void SetUp() override {
    control({{"cmd", "set"}, {"facet", "applications"}, {"frontmost", 502}});
    mark_ = Desktop::instance().logEntries().size();
    window_ = app::Window::create({.contentRect = {100, 300, 300, 400},
                                   .styleMask = app::kStyleNonactivatingPanel | app::kStyleFullSizeContentView,
                                   .panel = true});
    window_->setLevel(app::kPopUpMenuLevel);
    window_->setContent(std::make_shared<HelpContent>());
    window_->orderFront();
  }
  void TearDown() override { window_.reset(); }

 public:
  // The steps of the tables below act on the fixture.
  void settle() { ASSERT_TRUE(clock_.advance(platform::Duration::zero())); }
  void advance(double s) { ASSERT_TRUE(clock_.advance(platform::seconds(s))); }
  void inject(const std::string& type, Point at) {
    ASSERT_EQ(control({{"cmd", "inject"}, {"type", type}, {"x", at.x}, {"y", at.y}})["delivered"], true);
    settle();
  }
  void move(Point at) { inject("mouseMoved", at); }
  void click(Point at) {
    inject("leftMouseDown", at);
    inject("leftMouseUp", at);
  }
  // The tooltip on screen, as the desktop's dump shows it; null when none shows.
  base::Json shown() { return control({{"cmd", "dump"}, {"facet", "tooltip"}})["world"]["tooltip"]["shown"]; }

  platform::VirtualClock clock_;
  std::size_t mark_ = 0;
  std::unique_ptr<app::Window> window_;
};

struct Step {
  std::function<void(Tooltips&)> act;
  std::optional<std::string> text;  // the tooltip shown after the step; none: no tooltip
  std::optional<Point> at{};        // the top left of its box, when it matters
};

struct Case {
  const char* name;
  std::vector<Step> steps;
};

TEST_F(Tooltips, ShowAfterTheRestMoveBetweenViewsAndHideOnLeavingPressingAndClosing) {
  const auto moveTo = [](Point p) { return [p](Tooltips& t) { t.move(p); }; };
  const auto wait = [](double s) { return [s](Tooltips& t) { t.advance(s); }; };
  const auto clickAt = [](Point p) { return [p](Tooltips& t) { t.click(p); }; };
  const auto orderOut = [](Tooltips& t) {
    t.window_->orderOut();
    t.settle();
  };
  const std::string refresh = kRefresh.text;
  const std::string settings = kSettings.text;
  // The box's top left stands 18 points below the pointer where it came to rest.
  const auto below = [](Point p) { return Point{p.x, p.y + 18}; };
  const std::vector<Case> cases{
      {"not before the delay, then below the pointer",
       {{moveTo(kOnRefresh), std::nullopt}, {wait(0.999), std::nullopt}, {wait(0.001), refresh, below(kOnRefresh)}}},
      {"a move over the same view starts the rest again and the tooltip appears where the pointer rests",
       {{moveTo(kOnRefresh), std::nullopt},
        {wait(0.6), std::nullopt},
        {moveTo(kOnRefreshToo), std::nullopt},
        {wait(0.6), std::nullopt},
        {wait(0.4), refresh, below(kOnRefreshToo)}}},
      {"stays put while the pointer stays over its view",
       {{moveTo(kOnRefresh), std::nullopt}, {wait(1), refresh}, {moveTo(kOnRefreshToo), refresh, below(kOnRefresh)}}},
      {"moves to another view with help at once, with its text",
       {{moveTo(kOnRefresh), std::nullopt}, {wait(1), refresh}, {moveTo(kOnSettings), settings, below(kOnSettings)}}},
      {"hides when the pointer moves off views with help",
       {{moveTo(kOnRefresh), std::nullopt}, {wait(1), refresh}, {moveTo(kOnNoHelp), std::nullopt}, {wait(5), std::nullopt}}},
      {"hides when the pointer leaves the window",
       {{moveTo(kOnRefresh), std::nullopt}, {wait(1), refresh}, {moveTo(kElsewhere), std::nullopt}}},
      {"hides on a press, and a rest on the same view brings it back only after leaving it",
       {{moveTo(kOnRefresh), std::nullopt},
        {wait(1), refresh},
        {clickAt(kOnRefresh), std::nullopt},
        {moveTo(kOnRefreshToo), std::nullopt},
        {wait(5), std::nullopt},
        {moveTo(kOnSettings), std::nullopt},
        {wait(1), settings}}},
      {"a press elsewhere hides it too",
       {{moveTo(kOnRefresh), std::nullopt}, {wait(1), refresh}, {clickAt(kElsewhere), std::nullopt}}},
      {"a press before the delay keeps it from showing",
       {{moveTo(kOnRefresh), std::nullopt}, {clickAt(kOnRefresh), std::nullopt}, {wait(5), std::nullopt}}},
      {"hides when its window leaves the screen",
       {{moveTo(kOnRefresh), std::nullopt}, {wait(1), refresh}, {orderOut, std::nullopt}}},
      {"a view without help shows none", {{moveTo(kOnNoHelp), std::nullopt}, {wait(5), std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window_->orderFront();
    move(kElsewhere);
    advance(5);
    ASSERT_TRUE(shown().is_null());
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      step.act(*this);
      const base::Json now = shown();
      if (!step.text) {
        EXPECT_TRUE(now.is_null()) << "step " << i << ": " << now.dump();
        continue;
      }
      ASSERT_FALSE(now.is_null()) << "step " << i;
      EXPECT_EQ(now["text"], *step.text) << "step " << i;
      EXPECT_EQ(now["window"], window_->windowNumber());
      EXPECT_GT(now["frame"]["width"].get<double>(), 20);
      EXPECT_GT(now["frame"]["height"].get<double>(), 10);
      if (step.at) {
        EXPECT_EQ(now["frame"]["x"], step.at->x) << "step " << i;
        EXPECT_EQ(now["frame"]["y"], step.at->y) << "step " << i;
      }
    }
  }
}

TEST_F(Tooltips, TheLogTellsEachShowingAndWhyItHid) {
  struct HideCase {
    const char* name;
    std::function<void(Tooltips&)> hide;
    const char* reason;
  };
  const std::vector<HideCase> cases{
      {"left", [](Tooltips& t) { t.move(kOnNoHelp); }, "left"},
      {"press", [](Tooltips& t) { t.click(kOnRefresh); }, "press"},
      {"closed",
       [](Tooltips& t) {
         t.window_->orderOut();
         t.settle();
       },
       "closed"},
  };
  for (const HideCase& c : cases) {
    SCOPED_TRACE(c.name);
    window_->orderFront();
    move(kElsewhere);
    advance(5);
    const auto mark = Desktop::instance().logEntries().size();
    move(kOnRefresh);
    advance(1);
    move(kOnSettings);
    c.hide(*this);
    const auto shownLog = logSince(mark, "tooltip-shown");
    ASSERT_EQ(shownLog.size(), 2u);
    EXPECT_EQ(shownLog[0]["text"], kRefresh.text);
    EXPECT_EQ(shownLog[1]["text"], kSettings.text);
    EXPECT_EQ(shownLog[1]["frame"]["x"], kOnSettings.x);
    const auto hidden = logSince(mark, "tooltip-hidden");
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0]["reason"], c.reason);
    EXPECT_EQ(hidden[0]["window"], window_->windowNumber());
  }
}

TEST_F(Tooltips, TheStatusButtonShowsItsToolTipUnderThePointer) {
  auto item = app::StatusItem::create();
  ASSERT_TRUE(item);
  auto& button = item->button();
  const auto frame = button.frameInScreen();
  ASSERT_TRUE(frame);
  constexpr double kScreenHeight = 982;
  const Point over{frame->midX(), kScreenHeight - frame->midY()};
  move(over);
  advance(1);
  EXPECT_TRUE(shown().is_null()) << "a button without a tooltip shows none";
  button.setToolTip("All good");
  move(kElsewhere);
  move(over);
  advance(1);
  ASSERT_FALSE(shown().is_null());
  EXPECT_EQ(shown()["text"], "All good");
  EXPECT_EQ(shown()["frame"]["y"], over.y + 18) << "below the menu bar, under the pointer";
  move(kElsewhere);
  EXPECT_TRUE(shown().is_null());
}

TEST_F(Tooltips, AnAreaSnapshotDrawsTheTooltipOverTheWindows) {
  move(kOnRefresh);
  advance(1);
  const base::Json tip = shown();
  ASSERT_FALSE(tip.is_null());
  const auto path = (std::filesystem::temp_directory_path() / ("tooltip-" + std::to_string(::getpid()) + ".png")).string();
  // The snapshot waits for the main thread, which the test plays.
  const Rect area{kOrigin.x, kOrigin.y, 200, 100};
  base::Json reply;
  std::thread snapper([&] {
    reply = control({{"cmd", "snapshot"},
                     {"area", {{"x", area.x}, {"y", area.y}, {"width", area.width}, {"height", area.height}}},
                     {"path", path},
                     {"scale", 1}});
  });
  while (reply.is_null()) settle();
  snapper.join();
  ASSERT_EQ(reply["ok"], true) << reply.dump();
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  const auto pixel = [&](double x, double y) {
    const auto* data = cairo_image_surface_get_data(png);
    const int stride = cairo_image_surface_get_stride(png);
    return *reinterpret_cast<const std::uint32_t*>(data + static_cast<int>(y - area.y) * stride +
                                                   static_cast<int>(x - area.x) * 4);
  };
  const double inside = tip["frame"]["y"].get<double>() + 1.5;
  EXPECT_EQ(pixel(kOrigin.x + 150, kOrigin.y + 90), 0xff336699u) << "the content away from the tooltip";
  // Inside the box, left of its text: the tooltip's pale fill over the content's blue.
  const std::uint32_t fill = pixel(tip["frame"]["x"].get<double>() + 2, inside);
  EXPECT_GT((fill >> 16) & 0xff, 0xe0u);
  EXPECT_GT(fill & 0xff, 0xe0u);
  cairo_surface_destroy(png);
  std::filesystem::remove(path);
}

// "line 1" to "line <n>", one after another with `separator` between them.
std::string lines(int n, std::string_view separator) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    if (i > 1) text += separator;
    text += "line " + std::to_string(i);
  }
  return text;
}

std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(TooltipText, KeepsTheLinesAndCharactersAScreenCanHold) {
  const std::string family = "\U0001F469\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";  // 25 bytes, one character
  const std::string accent = "\u0301";
  struct CutCase {
    const char* name;
    std::string text;
    std::string shown;
  };
  const std::vector<CutCase> cases{
      {"an ordinary help as it is", "Refresh \u2318R", "Refresh \u2318R"},
      {"as many lines as it keeps", lines(256, "\n"), lines(256, "\n")},
      {"the first lines of more, without the break after the last", lines(300, "\n"), lines(256, "\n")},
      {"CR LF is one break", lines(300, "\r\n"), lines(256, "\r\n")},
      {"a lone CR and the line and paragraph separators break too", lines(100, "\r") + "\u2028" + lines(100, "\u2029") + "\n" + lines(100, "\n"),
       lines(100, "\r") + "\u2028" + lines(100, "\u2029") + "\n" + lines(56, "\n")},
      {"a long line to the bound", std::string(100000, 'a'), std::string(32768, 'a')},
      {"between two characters, not within one", repeated(family, 2000), repeated(family, 32768 / family.size())},
      {"a character longer than the bound between its code points", "e" + repeated(accent, 20000), "e" + repeated(accent, 16383)},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string shown = platform::sim::tooltipTextThatCanShow(c.text);
    EXPECT_EQ(shown.size(), c.shown.size());
    EXPECT_TRUE(shown == c.shown);
  }
}

// A help of thousands of short lines is cut to what the tallest screen holds before the
// tooltip is set, so it shows at once; the box stays as tall as its lines.
TEST_F(Tooltips, AHelpOfManyLinesShowsTheLinesAScreenCanHold) {
  const std::string help = lines(20000, "\n");
  window_->setContent(std::make_shared<HelpContent>(help));
  move(kElsewhere);
  advance(5);
  move(kOnSettings);
  advance(1);
  ASSERT_FALSE(shown().is_null());
  const double oneLine = shown()["frame"]["height"].get<double>();
  move(kOnRefresh);
  settle();
  const base::Json tip = shown();
  ASSERT_FALSE(tip.is_null());
  const std::string text = tip["text"];
  EXPECT_TRUE(text == lines(256, "\n")) << text.size() << " bytes";
  const double height = tip["frame"]["height"].get<double>();
  const double inset = 6;  // above and below the text
  EXPECT_NEAR(height - inset, 256 * (oneLine - inset), 256) << "as tall as its lines";
  const auto logged = logSince(mark_, "tooltip-shown");
  ASSERT_FALSE(logged.empty());
  EXPECT_TRUE(logged.back()["text"] == text) << "the log tells the text shown";
}

}  // namespace
