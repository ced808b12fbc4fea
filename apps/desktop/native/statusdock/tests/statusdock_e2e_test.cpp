// The real program, driven the way the host drives it: its lines byte for byte and its exit.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <utility>

#include <cairo.h>

#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "testkit/program.h"
#include "testkit/temp_dir.h"

namespace statusdock {
namespace {

using testkit::ExitStatus;
using testkit::Program;

Program launch(std::vector<std::string> args = {}) {
  testkit::LaunchOptions options;
  options.program = testkit::binaryPath("statusdock");
  options.args = std::move(args);
  return Program::start(std::move(options));
}
const std::string kReady = R"({"type":"ready"})";
const std::string kPanelOpened = R"({"open":true,"type":"panel"})";

std::string updateLine() {
  return R"({"type":"update","view":)" + testing::validViewJson().dump() + "}\n";
}

// An "error" line used to mark a point in the output: whatever a line written before it
// produced comes out before it.
const std::string kMarkerLine = "{\"type\":\"marker\"\n";
const std::string kMarkerEvent =
    R"({"message":"Could not decode menu bar update: the line is not valid JSON","type":"error"})";

TEST(StatusdockProgram, AnnouncesReadyAndAppliesUpdateThenOpen) {
  auto program = launch();
  EXPECT_EQ(program.readLine(), kReady);
  program.write(updateLine());
  program.write(R"({"type":"open"})" "\n");
  EXPECT_EQ(program.readLine(), kPanelOpened);
  program.write("{\"type\":\"open\"}\r\n");  // already open: nothing
  program.write(kMarkerLine);
  EXPECT_EQ(program.readLine(), kMarkerEvent);
  program.closeStdin();
  EXPECT_TRUE(program.outputEnds());
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
  EXPECT_EQ(program.readAllErrors(), "");
}

TEST(StatusdockProgram, AnswersUndecodableLinesWithErrorsAndGoesOn) {
  auto program = launch();
  ASSERT_EQ(program.readLine(), kReady);
  program.write("\n");
  program.write("not json\n");
  program.write(R"({"view":null})" "\n");
  program.write(R"({"type":"open","view":{"locale":"en"}})" "\n");  // the bad view: no open
  program.write(R"({"type":"update","view":{"locale":"en","moneySymbol":"$","strings":{"a":1}}})" "\n");
  program.write(R"({"type":"update"})" "\n");            // nothing
  program.write(R"({"type":"update","view":null})" "\n");  // nothing
  program.write(R"({"type":"refresh"})" "\n");           // unknown type: nothing
  program.write(R"({"type":"open"})" "\n");
  const std::vector<std::string> expected = {
      R"({"message":"Could not decode menu bar update: the line is not valid JSON","type":"error"})",
      R"({"message":"Could not decode menu bar update: the line is not valid JSON","type":"error"})",
      R"({"message":"Could not decode menu bar update: type: missing","type":"error"})",
      R"({"message":"Could not decode menu bar update: view: moneySymbol: missing","type":"error"})",
      R"({"message":"Could not decode menu bar update: view: strings: a: expected a string","type":"error"})",
      kPanelOpened,
  };
  for (const auto& line : expected) EXPECT_EQ(program.readLine(), line);
  program.closeStdin();
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
}

TEST(StatusdockProgram, ShutdownEndsWithStatusZeroAndNothingMore) {
  auto program = launch();
  ASSERT_EQ(program.readLine(), kReady);
  program.write(updateLine());
  program.write(R"({"type":"shutdown"})" "\n" R"({"type":"open"})" "\n");
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
  EXPECT_TRUE(program.outputEnds());
}

TEST(StatusdockProgram, ShutdownWithABadViewIsAnErrorNotAShutdown) {
  auto program = launch();
  ASSERT_EQ(program.readLine(), kReady);
  program.write(R"({"type":"shutdown","view":7})" "\n");
  EXPECT_EQ(program.readLine(),
            R"({"message":"Could not decode menu bar update: view: expected an object","type":"error"})");
  program.write(R"({"type":"open"})" "\n");
  EXPECT_EQ(program.readLine(), kPanelOpened);
  program.closeStdin();
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
}

TEST(StatusdockProgram, EndOfInputEndsWithoutAnEventAndReadsTheLastUnterminatedLine) {
  auto program = launch();
  ASSERT_EQ(program.readLine(), kReady);
  program.write(R"({"type":"open"})");
  program.closeStdin();
  EXPECT_EQ(program.readLine(), kPanelOpened);
  EXPECT_TRUE(program.outputEnds());
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
}

TEST(StatusdockProgram, PreviewFlagAsLastArgumentRunsTheNormalMode) {
  auto program = launch({"--preview"});
  EXPECT_EQ(program.readLine(), kReady);
  program.closeStdin();
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
}

TEST(StatusdockProgram, PreviewOfAMissingOrBadFileSaysSoOnStderrAndEnds) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("statusdock-preview-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto bad = dir / "bad.json";
  std::ofstream(bad) << R"({"locale":"en"})";

  struct Case {
    std::string path;
    std::string stderrText;
  };
  for (const Case& c :
       {Case{(dir / "missing.json").string(), "menubar: preview file missing\n"},
        Case{dir.string(), "menubar: preview file missing\n"},
        Case{bad.string(), "menubar: preview decode failed: moneySymbol: missing\n"}}) {
    auto program = launch({"--preview", c.path});
    EXPECT_TRUE(program.outputEnds());  // no "ready" in the preview mode
    EXPECT_EQ(program.readAllErrors(), c.stderrText);
    EXPECT_EQ(program.wait(), ExitStatus::exited(0));
  }
  std::filesystem::remove_all(dir);
}

// The preview mode on the real clock: the panel opens 0.4 s after start and is ready 1.2 s
// later; with no delay the snapshot follows at once and the program ends.
TEST(StatusdockProgram, PreviewWritesThePanelOnItsRoundedBackdropInLightAndDarkThenEnds) {
  testkit::TempDir dir("statusdock-preview");
  const std::string view = dir.file("view.json");
  std::ofstream(view) << testing::validViewJson().dump();
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    double backdropWhite;  // the backdrop's grey
  };
  for (const Case& c : {Case{"light", {}, 0.93}, Case{"dark", {"--appearance", "dark"}, 0.17}}) {
    SCOPED_TRACE(c.name);
    const std::string png = dir.file(std::string(c.name) + ".png");
    std::vector<std::string> args{"--preview", view, "--snapshot", png, "--delay", "0"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    auto program = launch(args);
    EXPECT_EQ(program.readLine(), kPanelOpened);
    EXPECT_TRUE(program.outputEnds()) << "no \"ready\": the host is not there";
    const std::string errors = program.readAllErrors();
    EXPECT_TRUE(std::regex_match(errors, std::regex("menubar: preview window [0-9]+\n"))) << errors;
    EXPECT_EQ(program.wait(), ExitStatus::exited(0));

    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const auto pixel = [&](int x, int y) {
      const auto* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
      return reinterpret_cast<const std::uint32_t*>(row)[x];
    };
    // The panel's width for the view's sources, at the default screen's backing scale of 2.
    EXPECT_GE(width, 2 * 300);
    EXPECT_LE(width, 2 * 368);
    EXPECT_GT(height, 2 * 200);
    // Rounded corners: the corners, outside the 20-point radius, stay all but clear while the
    // middles of the edges are covered.
    for (const auto& [x, y] : {std::pair{0, 0}, {width - 1, 0}, {0, height - 1}, {width - 1, height - 1}}) {
      EXPECT_LT(pixel(x, y) >> 24, 0x20u) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{width / 2, 0}, {width / 2, height - 1}, {0, height / 2}, {width - 1, height / 2}}) {
      EXPECT_GE(pixel(x, y) >> 24, 0xf0u) << x << "," << y;
    }
    // The backdrop's grey shows through most of the panel: mostly light pixels on the light
    // backdrop, mostly dark ones on the dark.
    int light = 0;
    int dark = 0;
    for (int y = 0; y < height; y += 4) {
      for (int x = 0; x < width; x += 4) {
        const std::uint32_t p = pixel(x, y);
        if ((p >> 24) < 0xff) continue;
        const double green = static_cast<double>((p >> 8) & 0xff) / 255;
        if (green > 0.7) ++light;
        if (green < 0.3) ++dark;
      }
    }
    const int opaque = light + dark;
    ASSERT_GT(opaque, 0);
    if (c.backdropWhite > 0.5) {
      EXPECT_GT(light, 4 * dark);
    } else {
      EXPECT_GT(dark, 4 * light);
    }
    cairo_surface_destroy(image);
  }
}

// The preview's waits are the platform clock's: on a virtual clock nothing happens until the
// clock passes the opening, the settling and the delay, however long they are, and then the
// snapshot follows at once, so a test or the demo on that clock sleeps for none of them.
TEST(StatusdockProgram, PreviewSnapshotWaitsOnThePlatformClock) {
  testkit::TempDir dir("statusdock-preview-clock");
  const std::string view = dir.file("view.json");
  std::ofstream(view) << testing::validViewJson().dump();
  const std::string png = dir.file("panel.png");
  testkit::LaunchOptions options;
  options.program = testkit::binaryPath("statusdock");
  options.args = {"--preview", view, "--snapshot", png, "--delay", "3600"};
  options.scenario = base::Json{{"clock", {{"virtual", true}}}};
  auto program = Program::start(std::move(options));
  auto& control = program.control();

  control.sync();
  EXPECT_EQ(program.readLine(testkit::Timeout(200)), std::nullopt) << "the panel opened before its time";
  control.advance(0.4);
  EXPECT_EQ(program.readLine(), kPanelOpened);
  control.advance(1.2);  // the panel settles and is ready: the delay starts
  control.advance(3599.9);
  control.sync();
  EXPECT_FALSE(std::filesystem::exists(png)) << "written before the delay ended";
  EXPECT_EQ(program.wait(testkit::Timeout(0)), std::nullopt);

  // The process may end before the channel answers the advance that ends it.
  try {
    control.advance(0.1);
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(program.wait(), ExitStatus::exited(0));
  EXPECT_TRUE(std::filesystem::exists(png));
  EXPECT_TRUE(std::regex_match(program.readAllErrors(), std::regex("menubar: preview window [0-9]+\n")));
}

}  // namespace
}  // namespace statusdock
