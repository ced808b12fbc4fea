// The status item and its panel in the real program, driven through the control channel as a
// user would: clicks on the button and elsewhere, keys, the menu bar's appearance, and the
// panel's timing on the virtual clock.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/tests/host_lines.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "platform/key_codes.h"
#include "testkit/program.h"
#include "testkit/temp_dir.h"
#include "ui/tests/dump_queries.h"

namespace statusdock::status_item_e2e_test {
namespace {

using testkit::Program;
using testing::kClosed;
using testing::kMarkerEvent;
using testing::kMarkerLine;
using testing::kOpened;

const std::string kLabel = "Tavik, $4.20";

using platform::keys::kComma;
using platform::keys::kEscape;
using platform::keys::kO;
using platform::keys::kQ;
using platform::keys::kR;
using platform::keys::kW;
constexpr std::uint64_t kCommand = 0x100000, kShift = 0x20000;

// The colour at one pixel of a PNG file, as 0xAARRGGBB premultiplied.
std::uint32_t pixelOf(const std::string& path, int x, int y) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  std::uint32_t pixel = 0;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
  }
  cairo_surface_destroy(surface);
  return pixel;
}

// How many pixels between columns x0 and x1 of a PNG file show the menu bar's ink: near black
// on the light bar, near white on the dark one.
int inkPixels(const std::string& path, int x0, int x1, bool dark) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  int count = 0;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    const int width = cairo_image_surface_get_width(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                                               y * cairo_image_surface_get_stride(surface));
      for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
        const std::uint32_t alpha = row[x] >> 24, red = (row[x] >> 16) & 0xff;
        if (alpha >= 0x80 && (dark ? red >= 0xb0 : red <= 0x40)) ++count;
      }
    }
  }
  cairo_surface_destroy(surface);
  return count;
}

class StatusItem : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::LaunchOptions options;
    options.program = testkit::binaryPath("statusdock");
    options.scenario = base::Json{{"clock", {{"virtual", true}}}};
    program_.emplace(Program::start(std::move(options)));
    ASSERT_EQ(program_->readLine(), R"({"type":"ready"})");
    send(R"({"type":"update","view":)" + testing::validViewJson().dump() + "}\n");
  }

  Program& program() { return *program_; }
  testkit::ControlChannel& control() { return program_->control(); }

  // Writes the bytes and waits until the program has taken them in and is idle.
  void send(const std::string& bytes) {
    program_->write(bytes);
    control().sync();
  }
  void click(base::Json where) {
    where["cmd"] = "click";
    control().requestOk(std::move(where));
    control().sync();
  }
  void clickButton(const std::string& button = "left") { click({{"label", kLabel}, {"button", button}}); }
  void key(std::uint16_t code, std::uint64_t flags = 0) {
    control().requestOk({{"cmd", "key"}, {"key", code}, {"flags", flags}});
    control().sync();
  }
  void advance(double seconds) {
    control().advance(seconds);
    control().sync();
  }
  // Nothing was written since the last line read.
  void expectNothingWritten() {
    program_->write(kMarkerLine);
    EXPECT_EQ(program_->readLine(), kMarkerEvent);
  }

  // This application's first window for which `matches` holds, as the world dumps it.
  base::Json windowWhere(const std::function<bool(const base::Json&)>& matches) {
    const base::Json windows = control().dump("appShell")["windows"];
    for (const auto& w : windows) {
      if (matches(w)) return w;
    }
    return nullptr;
  }
  base::Json button() {
    return windowWhere([](const base::Json& w) { return w.contains("statusButton"); });
  }
  base::Json panel() {
    return windowWhere([](const base::Json& w) { return w["panel"] == true; });
  }

  std::optional<Program> program_;
};

TEST_F(StatusItem, ShowsTheHostsTitleAndIconInLightAndDark) {
  const base::Json b = button();
  ASSERT_TRUE(b.is_object());
  const base::Json& s = b["statusButton"];
  EXPECT_EQ(s["autosaveName"], "tavik.menubar.primary");
  EXPECT_EQ(s["accessibilityLabel"], kLabel);
  EXPECT_EQ(s["title"]["text"], "\u2009$4.20");
  EXPECT_EQ(s["title"]["attributes"]["monospacedDigits"], true);
  EXPECT_EQ(s["imagePosition"], "imageLeading");
  EXPECT_EQ(s["toolTip"], "All good");
  EXPECT_EQ(s["image"], (base::Json{{"width", 18}, {"height", 18}, {"template", false}, {"description", "Tavik"}}));

  // The mark is black on the light menu bar and white on the dark one, without a new view.
  testkit::TempDir dir("status-item");
  const auto snapshot = [&](const std::string& name) {
    const std::string path = dir.file(name);
    control().requestOk({{"cmd", "snapshot"}, {"window", b["number"]}, {"path", path}, {"scale", 2}});
    return path;
  };
  // The icon stands 4 points in, centred in the bar's height; this point lies inside its mark.
  const int y = static_cast<int>(b["frame"]["height"].get<double>() - 18) + 10;
  const std::string light = snapshot("light.png");
  EXPECT_EQ(pixelOf(light, 8 + 18, y), 0xFF000000u);
  // The title follows the icon, 24 points in, in the bar's ink.
  const int titleLeft = 2 * 24;
  const int buttonRight = static_cast<int>(2 * b["frame"]["width"].get<double>());
  EXPECT_GT(inkPixels(light, titleLeft, buttonRight, false), 40);
  control().set("appShell", {{"appearance", "dark"}});
  control().sync();
  EXPECT_EQ(button()["statusButton"]["image"]["description"], "Tavik");
  const std::string dark = snapshot("dark.png");
  EXPECT_EQ(pixelOf(dark, 8 + 18, y), 0xFFFFFFFFu);
  EXPECT_GT(inkPixels(dark, titleLeft, buttonRight, true), 40);
  EXPECT_EQ(inkPixels(dark, titleLeft, buttonRight, false), 0) << "no dark ink on the dark bar";
}

TEST_F(StatusItem, AClickOpensThePanelUnderTheButtonAndASecondClickClosesIt) {
  clickButton();
  EXPECT_EQ(program().readLine(), kOpened);
  base::Json p = panel();
  ASSERT_TRUE(p.is_object());
  EXPECT_EQ(p["visible"], true);
  EXPECT_EQ(p["key"], true);
  EXPECT_EQ(p["alpha"], 0);
  EXPECT_EQ(p["level"], 101);
  EXPECT_EQ(button()["statusButton"]["highlighted"], true);
  const base::Json b = button()["frame"];
  const double buttonMidX = b["x"].get<double>() + b["width"].get<double>() / 2;

  advance(0.22);
  p = panel();
  EXPECT_EQ(p["alpha"], 1);
  const base::Json& f = p["frame"];
  // Hanging 6 points under the menu bar, centred under the button unless that would come
  // closer than 12 points to the screen's right edge.
  EXPECT_EQ(f["y"].get<double>() + f["height"].get<double>(), b["y"].get<double>() - 6);
  const double right = f["x"].get<double>() + f["width"].get<double>();
  EXPECT_EQ(right, std::min(buttonMidX + f["width"].get<double>() / 2, 1512.0 - 12));

  clickButton();
  EXPECT_EQ(program().readLine(), kClosed);
  EXPECT_EQ(button()["statusButton"]["highlighted"], false);
  advance(0.08);
  EXPECT_EQ(panel()["visible"], true);  // still fading
  advance(0.08);
  EXPECT_EQ(panel()["visible"], false);
  EXPECT_EQ(panel()["alpha"], 0);

  clickButton("right");  // the right button toggles too
  EXPECT_EQ(program().readLine(), kOpened);
  clickButton("right");
  EXPECT_EQ(program().readLine(), kClosed);
}

TEST_F(StatusItem, AClickElsewhereClosesThePanel) {
  clickButton();
  ASSERT_EQ(program().readLine(), kOpened);
  advance(0.5);
  click({{"x", 200}, {"y", 500}});
  EXPECT_EQ(program().readLine(), kClosed);
  expectNothingWritten();
  advance(0.16);
  EXPECT_EQ(panel()["visible"], false);
}

// The panel's window is not opaque: a press on a corner its rounded backdrop leaves bare goes
// to whatever lies below, so it is a click elsewhere; a press on the backdrop stays the panel's.
TEST_F(StatusItem, APressOnACornerThePanelLeavesBareIsAClickElsewhere) {
  clickButton();
  ASSERT_EQ(program().readLine(), kOpened);
  advance(0.5);
  const base::Json f = panel()["frame"];
  constexpr double kScreenHeight = 982;  // the default screen's
  const double left = f["x"].get<double>();
  const double top = kScreenHeight - f["y"].get<double>() - f["height"].get<double>();
  click({{"x", left + 2}, {"y", top + f["height"].get<double>() / 2}});
  expectNothingWritten();
  EXPECT_EQ(panel()["visible"], true);
  click({{"x", left + 2}, {"y", top + 2}});
  EXPECT_EQ(program().readLine(), kClosed);
  expectNothingWritten();
}

TEST_F(StatusItem, EscapeGoesBackToTheMainPageThenCloses) {
  clickButton();
  ASSERT_EQ(program().readLine(), kOpened);
  key(kEscape);
  EXPECT_EQ(program().readLine(), kClosed);

  clickButton();
  ASSERT_EQ(program().readLine(), kOpened);
  key(kComma, kCommand);  // the manage page
  key(kEscape);           // back to main, still open
  expectNothingWritten();
  key(kEscape);
  EXPECT_EQ(program().readLine(), kClosed);
}

TEST_F(StatusItem, CommandKeysRefreshOpenTheAppAndClose) {
  clickButton();
  ASSERT_EQ(program().readLine(), kOpened);
  key(kR, kCommand);
  EXPECT_EQ(program().readLine(), R"({"type":"refresh"})");
  key(kQ, kCommand);  // not the panel's
  key(kR, 0);
  expectNothingWritten();
  key(kO, kCommand);
  EXPECT_EQ(program().readLine(), R"({"type":"open-app"})");
  EXPECT_EQ(program().readLine(), kClosed);

  clickButton();
  ASSERT_EQ(program().readLine(), kOpened);
  advance(4);  // the earlier refresh has timed out
  key(kR, kCommand | kShift);
  EXPECT_EQ(program().readLine(), R"({"type":"refresh"})");
  key(kW, kCommand);
  EXPECT_EQ(program().readLine(), kClosed);
  key(kW, kCommand);  // closed: the keys are no longer watched
  expectNothingWritten();
}

// The panel's views take the person's Reduce Motion setting as it stands each time the panel
// opens, not as it stood when the panel was first made: the figures (two task costs and the
// month's total) roll up from $0.00 with the setting off and show at once with it on.
TEST_F(StatusItem, ThePanelsFiguresFollowReduceMotionAsItChanges) {
  // The money texts drawn, top to bottom; a rolling figure's final text is there but invisible.
  const auto figures = [this] {
    std::vector<std::string> out;
    for (const auto& n : ui::testing::ofKind(panel()["content"], "text")) {
      const std::string text = n["text"];
      if (n["opacity"].get<double>() > 0 && text.starts_with("$")) out.push_back(text);
    }
    return out;
  };
  const std::vector<std::string> rolling{"$0.00", "$0.00", "$0.00"}, settled{"$1.50", "$1.50", "$6.00"};
  struct Opening {
    bool reduceMotion;
    std::vector<std::string> atOnce;
  };
  // The panel is made on the first opening; the setting changes between the later ones.
  for (const Opening& o : {Opening{false, rolling}, Opening{true, settled}, Opening{false, rolling}}) {
    SCOPED_TRACE(o.reduceMotion ? "Reduce Motion on" : "Reduce Motion off");
    control().set("appShell", {{"reduceMotion", o.reduceMotion}});
    control().sync();
    clickButton();
    ASSERT_EQ(program().readLine(), kOpened);
    EXPECT_EQ(figures(), o.atOnce);
    advance(2);
    EXPECT_EQ(figures(), settled);
    clickButton();
    ASSERT_EQ(program().readLine(), kClosed);
    advance(1);
  }
}

}  // namespace
}  // namespace statusdock::status_item_e2e_test
