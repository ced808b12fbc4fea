// The real consentcoach against the simulated desktop: System Settings runs, moves, hides,
// shows sheets and quits as the control channel says, on the virtual clock; the host's lines
// go in on standard input and the guide's events come out on standard output.

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "testkit/case_name.h"
#include "testkit/program.h"
#include "testkit/temp_dir.h"

namespace {

using testkit::ExitStatus;
using testkit::PrintTo;

constexpr int kSettingsPid = 730;
constexpr int kSettingsWindow = 4100;
// System Settings' window in the window list (top-left space of the 1512 × 982 built-in
// screen): its frame in screen space is (160, 222, 900, 640), and the card's 500 × 226 host
// view goes on its right edge, centred on it: (560, 454).
const base::Json kSettingsBounds = {{"x", 160}, {"y", 120}, {"width", 900}, {"height", 640}};
const std::string kAttached =
    R"({"type":"attached","systemX":160,"systemY":222,"systemWidth":900,"systemHeight":640,"panelX":560,"panelY":454})";

base::Json scenario(bool settingsRunning = true, bool trusted = true, std::string appearance = "light") {
  return {{"clock", {{"virtual", true}}},
          {"systemSettings", {{"running", settingsRunning}, {"pid", kSettingsPid}, {"window", kSettingsWindow}, {"bounds", kSettingsBounds}}},
          {"applications", {{"running", base::Json::array({{{"pid", 502}, {"name", "Notes"}, {"bundleId", "com.apple.Notes"}}})},
                            {"frontmost", 502}}},
          {"permissions", {{"grants", {{"accessibility", trusted}, {"screenRecording", true}}}}},
          {"appShell", {{"appearance", appearance}}}};
}

std::string attached(double sx, double sy, double sw, double sh, double px, double py) {
  const auto n = [](double v) {
    std::string s = base::writeJson(base::Json(v)).value();
    return s;
  };
  return R"({"type":"attached","systemX":)" + n(sx) + R"(,"systemY":)" + n(sy) + R"(,"systemWidth":)" + n(sw) +
         R"(,"systemHeight":)" + n(sh) + R"(,"panelX":)" + n(px) + R"(,"panelY":)" + n(py) + "}";
}

std::string dismissed(std::string_view reason) { return R"({"type":"dismissed","reason":")" + std::string(reason) + "\"}"; }

class Consentcoach : public testing::Test {
 protected:
  Consentcoach() {
    bundle_ = dir_.path() + "/Operilo.app";
    std::filesystem::create_directories(bundle_ + "/Contents");
  }

  void launch(base::Json world, std::vector<std::string> args) {
    testkit::LaunchOptions options;
    options.program = testkit::binaryPath("consentcoach");
    options.args = std::move(args);
    options.scenario = std::move(world);
    program_.emplace(testkit::Program::start(std::move(options)));
  }
  // Started with the bundle: attached to System Settings before "ready".
  void start(base::Json world = scenario(), std::string locale = "en") {
    launch(std::move(world), {bundle_, locale});
  }
  // Until the host's first update the guide shows nothing; that one shows the card.
  void startAttached(base::Json world = scenario()) {
    start(std::move(world));
    ASSERT_EQ(next(), R"({"type":"ready"})");
    send("{\"type\":\"update\"}\n");
    ASSERT_EQ(next(), kAttached);
  }
  testkit::ControlChannel& control() { return program_->control(); }
  void send(std::string_view bytes) {
    program_->write(bytes);
    control().sync();
  }
  void advance(double seconds) { control().advance(seconds); }
  std::optional<std::string> next() { return program_->readLine(); }
  // Nothing more was written by now.
  void quiet() {
    control().sync();
    EXPECT_EQ(program_->readLine(testkit::Timeout(200)), std::nullopt);
  }
  void endsWith(std::vector<std::string> lines) {
    for (const auto& line : lines) EXPECT_EQ(next(), line);
    EXPECT_TRUE(program_->outputEnds());
    EXPECT_EQ(program_->wait(), ExitStatus::exited(0));
  }
  // This application's windows in the window list, front to back, by number.
  std::vector<base::Json> windowList() {
    std::vector<base::Json> out;
    for (const auto& w : control().dump("windows")) out.push_back(w);
    return out;
  }
  std::optional<base::Json> listed(std::int64_t number) {
    for (const auto& w : windowList()) {
      if (w["number"] == number) return w;
    }
    return std::nullopt;
  }
  // The panels by size: the card's host view is 500 wide, the arrow 196.
  std::optional<base::Json> panel(double width) {
    for (const auto& w : windowList()) {
      if (w["ownerPid"] == program_->pid() && w["bounds"]["width"] == width) return w;
    }
    return std::nullopt;
  }
  bool shown(double width) {
    const auto p = panel(width);
    return p && (*p)["onScreen"] == true;
  }
  // Whether the panel stands directly in front of System Settings' window.
  bool directlyAboveSettings(double width) {
    const auto list = windowList();
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
      if (list[i]["ownerPid"] == program_->pid() && list[i]["bounds"]["width"] == width) {
        return list[i + 1]["number"] == kSettingsWindow;
      }
    }
    return false;
  }

  // The render tree of the panel `width` wide, as it shows at this moment of the clock.
  base::Json content(double width) {
    const auto p = panel(width);
    if (!p) return nullptr;
    const auto shell = control().dump("appShell");
    for (const auto& w : shell["windows"]) {
      if (w["number"] == (*p)["number"]) return w["content"];
    }
    return nullptr;
  }
  // How the layer moving in the panel stands now ([dx, dy], scale); null when nothing moves.
  static base::Json layerPose(const base::Json& node) {
    if (node.is_object() && node.contains("layerTranslation")) {
      return {node["layerTranslation"], node["layerScale"]};
    }
    if (node.is_object() || node.is_array()) {
      for (const auto& child : node) {
        if (auto found = layerPose(child); !found.is_null()) return found;
      }
    }
    return nullptr;
  }
  std::uint64_t wakes() { return control().dump("clock")["fired"].get<std::uint64_t>(); }

  testkit::TempDir dir_;
  std::string bundle_;
  std::optional<testkit::Program> program_;
};

// ---- Start and end ---------------------------------------------------------------------------

struct LaunchFailure {
  std::string name;
  std::vector<std::string> args;
  std::string error;
};

TEST_F(Consentcoach, LaunchFailuresWriteOneErrorAndEndWithoutDismissed) {
  const LaunchFailure cases[] = {
      {"NoArgument", {}, R"({"type":"error","message":"Missing Operilo.app path."})"},
      {"NoFileAtThePath", {dir_.path() + "/Missing.app", "en"}, R"({"type":"error","message":"Operilo.app is unavailable."})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    launch(scenario(), c.args);
    endsWith({c.error});
    EXPECT_TRUE(control().logOf("window-ordered-in").empty());
  }
}

struct EndCase {
  std::string name;
  std::string input;  // written, then standard input is closed
  std::vector<std::string> events;
};

TEST_F(Consentcoach, EndsAsTheHostAsks) {
  const EndCase cases[] = {
      {"EndOfInput", "", {dismissed("terminated")}},
      {"DismissLine", "{\"type\":\"dismiss\"}\n", {dismissed("electron-dismissed"), dismissed("terminated")}},
      // Bytes after the last newline were never a whole line.
      {"DismissWithoutNewlineAtTheEnd", "{\"type\":\"dismiss\"}", {dismissed("terminated")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    startAttached();
    // Written without a sync after it: a program asked to end may be gone before it would reply.
    program_->write(c.input);
    program_->closeStdin();
    endsWith(c.events);
  }
}

TEST_F(Consentcoach, LinesAreFramedByNewlinesAndThoseThatAskNothingAreIgnored) {
  startAttached();
  // Split across writes, two in one write, an empty line, wrong types, unknown types, not JSON.
  send(R"({"type":"upd)");
  send("ate\",\"draggedAccessibility\":true,\"switchTargetX\":600,\"switchTargetY\":300}\n\n"
       R"({"type":"update","accessibilityGranted":"yes"})"
       "\n"
       R"({"type":"refresh","accessibilityGranted":true,"screenRecordingGranted":true})"
       "\nnot json\n[1,2]\n"
       R"({"accessibilityGranted":true,"screenRecordingGranted":true})"
       "\n");
  // Only the first line counted: the arrow guide stands at the switch; the card is gone.
  EXPECT_EQ(next(), attached(160, 222, 900, 640, 160 + 600 - 224, 862 - 300 - 22));
  EXPECT_FALSE(shown(500));
  EXPECT_TRUE(shown(196));
  advance(2);  // no completion was armed
  quiet();
  program_->closeStdin();
  endsWith({dismissed("terminated")});
}

// ---- Following System Settings ---------------------------------------------------------------

TEST_F(Consentcoach, ShowsNothingBeforeTheFirstUpdateThenTheCardJustAboveSystemSettings) {
  start();
  EXPECT_EQ(next(), R"({"type":"ready"})");
  // The first pass brought System Settings forward already.
  EXPECT_EQ(control().dump("applications")["frontmost"], kSettingsPid);
  advance(0.5);
  EXPECT_FALSE(shown(500));
  quiet();
  send("{\"type\":\"update\"}\n");
  EXPECT_EQ(next(), kAttached);
  EXPECT_EQ(control().logOf("activation-requested").size(), 1u);
  EXPECT_EQ(control().dump("applications")["frontmost"], kSettingsPid);
  EXPECT_TRUE(directlyAboveSettings(500));
  const auto card = panel(500);
  ASSERT_TRUE(card);
  EXPECT_EQ((*card)["bounds"], (base::Json{{"x", 560}, {"y", 302}, {"width", 500}, {"height", 226}}));
  advance(1);
  EXPECT_EQ(control().logOf("activation-requested").size(), 1u);
}

TEST_F(Consentcoach, FollowsAMoveAndResizeOnTheTrackingTimer) {
  startAttached();
  // Over 0.5 s to (300, 200), 700 × 500: the screen frame becomes (300, 282, 700, 500).
  control().set("systemSettings", {{"bounds", {{"x", 300}, {"y", 200}, {"width", 700}, {"height", 500}}}, {"seconds", 0.5}});
  advance(0.16);
  const auto midway = panel(500);
  ASSERT_TRUE(midway);
  EXPECT_GT((*midway)["bounds"]["x"].get<double>(), 500.0);
  EXPECT_LT((*midway)["bounds"]["x"].get<double>(), 560.0);
  advance(0.5);
  const auto card = panel(500);
  ASSERT_TRUE(card);
  // Right edge on 1000, centred on 532: origin (500, 444) in screen space, top 312 in the list.
  EXPECT_EQ((*card)["bounds"], (base::Json{{"x", 500}, {"y", 312}, {"width", 500}, {"height", 226}}));
  EXPECT_TRUE(directlyAboveSettings(500));
  // A panel already shown is moved without a new "attached".
  quiet();
}

TEST_F(Consentcoach, HidesWhileAnotherApplicationIsInFrontAndAttachesAgainWhenItComesBack) {
  startAttached();
  control().set("applications", {{"frontmost", 502}});
  advance(0.16);
  EXPECT_FALSE(shown(500));
  control().set("applications", {{"frontmost", kSettingsPid}});
  advance(0.16);
  EXPECT_EQ(next(), kAttached);
  EXPECT_TRUE(shown(500));
}

TEST_F(Consentcoach, AskToCloseOnceSystemSettingsHasBeenGoneForAFullSixTenths) {
  startAttached();
  control().set("systemSettings", {{"running", false}});
  advance(0.32);
  EXPECT_FALSE(shown(500));
  // Back within 0.6 s: the wait starts over.
  control().set("systemSettings", {{"running", true}});
  advance(0.16);
  EXPECT_EQ(next(), kAttached);
  control().set("systemSettings", {{"running", false}});
  advance(0.48);
  quiet();
  control().advanceMayEnd(0.32);
  endsWith({R"({"type":"close-requested"})", dismissed("terminated")});
}

TEST_F(Consentcoach, NeverAsksToCloseBeforeSystemSettingsWasFound) {
  start(scenario(false));
  EXPECT_EQ(next(), R"({"type":"ready"})");
  send("{\"type\":\"update\"}\n");
  advance(5);
  quiet();
  control().set("systemSettings", {{"running", true}});
  advance(0.16);
  EXPECT_EQ(next(), kAttached);
}

struct SheetCase {
  std::string name;
  bool trusted;       // accessibility answers, or the window list alone is read
  std::string cover;  // what hangs on System Settings
  bool arrowGuide;    // the arrow is up (the window list only counts a sheet then)
};

class SheetCover : public Consentcoach, public testing::WithParamInterface<SheetCase> {};

TEST_P(SheetCover, HidesTheGuideUntilTheSheetGoes) {
  const auto& c = GetParam();
  startAttached(scenario(true, c.trusted));
  double width = 500;
  std::string shownAgain = kAttached;
  if (c.arrowGuide) {
    send(R"({"type":"update","draggedAccessibility":true,"switchTargetX":600,"switchTargetY":300})"
         "\n");
    shownAgain = attached(160, 222, 900, 640, 536, 540);
    EXPECT_EQ(next(), shownAgain);
    width = 196;
  }
  control().set("systemSettings", {{"cover", c.cover}});
  advance(0.16);
  EXPECT_FALSE(shown(width));
  advance(1);
  control().set("systemSettings", {{"cover", "none"}});
  advance(0.16);
  EXPECT_EQ(next(), R"({"type":"auth-sheet-dismissed"})");
  EXPECT_EQ(next(), shownAgain);
  EXPECT_TRUE(shown(width));
}

INSTANTIATE_TEST_SUITE_P(Consentcoach, SheetCover,
                         testing::Values(SheetCase{"AccessibilitySheet", true, "sheet", false},
                                         SheetCase{"AccessibilityModalWindow", true, "modal", false},
                                         SheetCase{"WindowListSheetUnderTheArrow", false, "window", true}),
                         testkit::CaseName());

TEST_F(Consentcoach, WithoutAccessibilityASheetDuringTheDragStepDoesNotHideTheCard) {
  startAttached(scenario(true, false));
  control().set("systemSettings", {{"cover", "window"}});
  advance(0.32);
  EXPECT_TRUE(shown(500));
  quiet();
}

// ---- The host's steps ------------------------------------------------------------------------

TEST_F(Consentcoach, BothPermissionsGrantedCompleteAfterOnePointOneSeconds) {
  startAttached();
  send(R"({"type":"update","accessibilityGranted":true,"screenRecordingGranted":true})"
       "\n");
  EXPECT_FALSE(shown(500));
  advance(1.0);
  quiet();
  control().advanceMayEnd(0.1);
  endsWith({dismissed("permissions-complete"), R"({"type":"completed"})", dismissed("terminated")});
}

TEST_F(Consentcoach, TheArrowUsesTheHostsPixelsWhenItMeasuredATwiceLargerWindow) {
  startAttached();
  send(R"({"type":"update","draggedAccessibility":true,"switchTargetX":1200,"switchTargetY":600,)"
       R"("switchWindowWidth":1800,"switchWindowHeight":1280})"
       "\n");
  EXPECT_EQ(next(), attached(160, 222, 900, 640, 536, 540));
  EXPECT_TRUE(directlyAboveSettings(196));
  // Back to the drag step without a switch: the card again.
  send(R"({"type":"update","accessibilityGranted":true})"
       "\n");
  EXPECT_EQ(next(), kAttached);
  EXPECT_FALSE(shown(196));
}

TEST_F(Consentcoach, ClosingTheArrowDismissesButKeepsRunning) {
  startAttached();
  send(R"({"type":"update","draggedAccessibility":true,"switchTargetX":600,"switchTargetY":300})"
       "\n");
  ASSERT_EQ(next(), attached(160, 222, 900, 640, 536, 540));
  control().requestOk({{"cmd", "click"}, {"label", "Close"}});
  control().sync();
  EXPECT_EQ(next(), dismissed("close-requested"));
  EXPECT_EQ(next(), R"({"type":"close-requested"})");
  // System Settings stays in front: the non-activating panel took the click.
  EXPECT_EQ(control().dump("applications")["frontmost"], kSettingsPid);
  EXPECT_FALSE(shown(196));
  // Tracking stopped, but an update still runs a pass.
  advance(1);
  quiet();
  send(R"({"type":"update","draggedAccessibility":true,"switchTargetX":600,"switchTargetY":300})"
       "\n");
  EXPECT_EQ(next(), attached(160, 222, 900, 640, 536, 540));
  program_->closeStdin();
  endsWith({dismissed("terminated")});
}

struct DropCase {
  std::string name;
  int offered;                  // what the target would take
  int operation;                // what the drop reports
  bool switchGuideAfterwards;   // with a switch target known, the arrow replaces the card
};

class Drop : public Consentcoach, public testing::WithParamInterface<DropCase> {};

TEST_P(Drop, TheRowsDragReportsItsBeginningAndItsOutcome) {
  const auto& c = GetParam();
  startAttached();
  // The switch target is known, the step is still the drag.
  send(R"({"type":"update","switchTargetX":600,"switchTargetY":300})"
       "\n");
  control().requestOk({{"cmd", "drag"}, {"from", {{"label", "Velonix"}}}, {"to", {{"x", 500}, {"y", 400}}}});
  control().sync();
  EXPECT_EQ(next(), R"({"type":"drag-began","permission":"accessibility"})");
  const auto began = control().logOf("drag-session-began");
  ASSERT_EQ(began.size(), 1u);
  EXPECT_EQ(began[0]["fileUrl"], "file://" + bundle_ + "/");
  // The card stays put while the drag is in the air, also with another application in front.
  control().set("applications", {{"frontmost", 502}});
  advance(0.32);
  EXPECT_TRUE(shown(500));
  control().set("applications", {{"frontmost", kSettingsPid}});
  const auto reply = control().requestOk({{"cmd", "drop"}, {"operation", c.offered}});
  EXPECT_EQ(reply["operation"], c.operation);
  control().sync();
  EXPECT_EQ(next(), R"({"type":"drag-ended","permission":"accessibility","operation":)" + std::to_string(c.operation) + "}");
  if (c.switchGuideAfterwards) {
    EXPECT_EQ(next(), attached(160, 222, 900, 640, 536, 540));
    EXPECT_TRUE(shown(196));
  } else {
    EXPECT_TRUE(shown(500));
    quiet();
  }
  EXPECT_FALSE(shown(c.switchGuideAfterwards ? 500 : 196));
}

INSTANTIATE_TEST_SUITE_P(Consentcoach, Drop,
                         testing::Values(DropCase{"CopiedIntoTheList", 1, 1, true},
                                         DropCase{"NothingTookIt", 0, 0, false},
                                         DropCase{"OnlyAMoveWasOfferedSoNothing", 16, 0, false}),
                         testkit::CaseName());

TEST_F(Consentcoach, AShortPressStartsNoDrag) {
  startAttached();
  control().requestOk({{"cmd", "click"}, {"label", "Velonix"}});
  control().sync();
  EXPECT_TRUE(control().logOf("drag-session-began").empty());
  quiet();
}

// ---- Motion ----------------------------------------------------------------------------------

// Sampled on the virtual clock: the coach from when the card first showed, the arrow from when
// its panel came in (y downwards: the coach moves up and to the left).
TEST_F(Consentcoach, TheCoachAndTheArrowMoveOnTheClock) {
  startAttached();
  EXPECT_EQ(layerPose(content(500)), base::Json::parse("[[0, 0], 1]"));
  advance(0.92);
  EXPECT_EQ(layerPose(content(500)), base::Json::parse("[[-32, -62], 1.05]"));
  advance(1.08);  // a whole cycle: back at rest, and off again
  EXPECT_EQ(layerPose(content(500)), base::Json::parse("[[0, 0], 1]"));

  send(R"({"type":"update","draggedAccessibility":true,"switchTargetX":600,"switchTargetY":300})"
       "\n");
  ASSERT_TRUE(next());  // attached
  EXPECT_TRUE(shown(196));
  EXPECT_EQ(layerPose(content(196)), base::Json::parse("[[0, 0], 1]"));
  advance(0.384);
  EXPECT_EQ(layerPose(content(196)), base::Json::parse("[[6, 0], 1]"));
  advance(0.384);
  EXPECT_EQ(layerPose(content(196)), base::Json::parse("[[0, 0], 1]"));
  // Hidden behind another application its motion is taken off; back, it moves again.
  control().set("applications", {{"frontmost", 502}});
  advance(0.16);
  EXPECT_FALSE(shown(196));
  EXPECT_TRUE(layerPose(content(196)).is_null());
  control().set("applications", {{"frontmost", kSettingsPid}});
  advance(0.16);
  ASSERT_TRUE(next());  // attached again
  EXPECT_FALSE(layerPose(content(196)).is_null());
  program_->closeStdin();
  endsWith({dismissed("terminated")});
}

TEST_F(Consentcoach, WithReducedMotionTheCoachAndTheArrowStandStill) {
  auto world = scenario();
  world["appShell"]["reduceMotion"] = true;
  startAttached(world);
  advance(0.92);
  EXPECT_TRUE(layerPose(content(500)).is_null());
  EXPECT_NE(content(500).dump().find("Drag"), std::string::npos);  // the coach is there
  send(R"({"type":"update","draggedAccessibility":true,"switchTargetX":600,"switchTargetY":300})"
       "\n");
  ASSERT_TRUE(next());
  advance(0.384);
  EXPECT_TRUE(layerPose(content(196)).is_null());
}

// ---- The application's icon ----------------------------------------------------------------------

// A solid red icon of 128 points, as the bundle's icon file holds it: an Apple icon image with
// one PNG rendering.
std::string redIconFile() {
  std::string png;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 128, 128);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png_stream(
      surface,
      [](void* out, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(surface);
  const auto be32 = [](std::size_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  return "icns" + be32(16 + png.size()) + "ic07" + be32(8 + png.size()) + png;
}

struct IconCase {
  std::string name;
  std::string iconFileEntry;  // CFBundleIconFile, none when empty
  bool ownIcon;               // the red icon shows, else the system's generic one
};

class AppIcon : public Consentcoach, public testing::WithParamInterface<IconCase> {};

// The icon's middle in the card snapshot: red for the bundle's own icon, grey for the generic.
TEST_P(AppIcon, TheRowShowsTheBundlesIconOrTheGenericOne) {
  const auto& c = GetParam();
  std::filesystem::create_directories(bundle_ + "/Contents/Resources");
  std::ofstream(bundle_ + "/Contents/Resources/AppIcon.icns", std::ios::binary) << redIconFile();
  if (!c.iconFileEntry.empty()) {
    std::ofstream(bundle_ + "/Contents/Info.plist")
        << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>CFBundleIconFile</key><string>)"
        << c.iconFileEntry << "</string></dict></plist>";
  }
  startAttached();
  const std::string path = dir_.path() + "/card.png";
  const auto reply =
      control().requestOk({{"cmd", "snapshot"}, {"window", (*panel(500))["number"]}, {"path", path}});
  const double scale = reply["scale"].get<double>();
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  // The row lies at (84, 82) in the host view, the 44-point icon 12 points into it, centred.
  const int x = static_cast<int>((84 + 12 + 22) * scale);
  const int y = static_cast<int>((82 + 32) * scale);
  const auto* row = cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png);
  const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
  cairo_surface_destroy(png);
  const int red = (pixel >> 16) & 0xff;
  const int green = (pixel >> 8) & 0xff;
  if (c.ownIcon) {
    EXPECT_GT(red, 200) << std::hex << pixel;
    EXPECT_LT(green, 40) << std::hex << pixel;
  } else {
    EXPECT_LT(std::abs(red - green), 30) << std::hex << pixel;
  }
  // The drag carries the same icon, 64 points square, centred on the pointer.
  control().requestOk({{"cmd", "drag"}, {"from", {{"label", "Velonix"}}}, {"to", {{"x", 500}, {"y", 400}}}});
  control().sync();
  const auto began = control().logOf("drag-session-began");
  ASSERT_EQ(began.size(), 1u);
  EXPECT_EQ(began[0]["image"], base::Json::parse(R"({"width":64,"height":64,"description":"Velonix"})"));
  EXPECT_EQ(began[0]["frame"]["width"], 64);
}

INSTANTIATE_TEST_SUITE_P(Consentcoach, AppIcon,
                         testing::Values(IconCase{"NamedWithoutItsExtension", "AppIcon", true},
                                         IconCase{"NamedWithItsExtension", "AppIcon.icns", true},
                                         IconCase{"NoneNamed", "", false},
                                         // Only a name inside the bundle's resources is read.
                                         IconCase{"APathOutOfTheBundle", "../Resources/AppIcon.icns", false}),
                         testkit::CaseName());

// ---- At rest ---------------------------------------------------------------------------------

// The coach keeps moving meanwhile, played by the window server: the guide is not woken for it.
TEST_F(Consentcoach, AtRestOnlyTheTrackingTimerRunsAndNothingChanges) {
  startAttached();
  control().sync();
  const auto before = control().log().size();
  const auto woken = wakes();
  advance(3.2);  // twenty passes
  EXPECT_EQ(wakes() - woken, 20u);
  control().collect();
  std::vector<std::string> kinds;
  for (std::size_t i = before; i < control().log().size(); ++i) kinds.push_back(control().log()[i]["log"].get<std::string>());
  EXPECT_TRUE(kinds.empty()) << testing::PrintToString(kinds);
  quiet();
}

// ---- Pictures --------------------------------------------------------------------------------

// Written where CONSENTCOACH_SNAPSHOT_DIR points (scripts/demo), else into the test's folder:
// the guide as a person sees it over System Settings (the screen around its window), and the
// panels alone.
TEST_F(Consentcoach, SnapshotsOfTheCardAndTheArrowInLightAndDark) {
  const char* env = std::getenv("CONSENTCOACH_SNAPSHOT_DIR");
  const std::string out = env != nullptr && *env != '\0' ? env : dir_.path();
  const base::Json around = {{"x", 130}, {"y", 90}, {"width", 960}, {"height", 700}};
  for (const std::string appearance : {"light", "dark"}) {
    SCOPED_TRACE(appearance);
    startAttached(scenario(true, true, appearance));
    const auto snapshot = [&](base::Json what, const std::string& name) {
      const auto path = out + "/consentcoach-" + name + "-" + appearance + ".png";
      what["cmd"] = "snapshot";
      what["path"] = path;
      control().requestOk(what);
      EXPECT_TRUE(std::filesystem::exists(path));
    };
    snapshot({{"window", kSettingsWindow}}, "system-settings");
    snapshot({{"window", (*panel(500))["number"]}}, "card-panel");
    snapshot({{"area", around}}, "card");
    // The switch of the list's last row, Velonix, as the host measures it in the window.
    send(R"({"type":"update","accessibilityGranted":true,"draggedScreenRecording":true,"switchTargetX":842,"switchTargetY":330})"
         "\n");
    ASSERT_TRUE(next());
    advance(0.384);  // the arrow at the height of its nudge
    snapshot({{"area", around}}, "arrow");
    snapshot({{"window", (*panel(196))["number"]}}, "arrow-panel");
    send(R"({"type":"update","accessibilityGranted":true,"draggedScreenRecording":true})"
         "\n");
    ASSERT_TRUE(next());
    snapshot({{"area", around}}, "card-waiting");
    program_->closeStdin();
    endsWith({dismissed("terminated")});
  }
}

}  // namespace
