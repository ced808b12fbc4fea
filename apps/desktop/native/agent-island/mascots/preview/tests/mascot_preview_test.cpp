// `notchbar --mascot-preview` run as a program on the simulated desktop: its window, its
// toolbar driven by clicks, the grid following, its animations on the virtual clock, and how
// closing and minimising end it or not.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "apps/desktop/native/agent-island/tests/started_notchbar.h"
#include "base/json.h"
#include "testkit/program.h"

namespace notchbar {
namespace {

namespace fs = std::filesystem;
using testkit::ExitStatus;
using testkit::Program;

constexpr std::uint64_t kClosable = 1u << 1;
constexpr std::uint64_t kMiniaturizable = 1u << 2;
constexpr std::uint64_t kResizable = 1u << 3;
constexpr int kKeyW = 13;
constexpr std::uint64_t kFlagCommand = 0x100000;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MascotPreview : public ::testing::Test {
 protected:
  void SetUp() override {
    pictures_ = fs::temp_directory_path() / ("notchbar-preview-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(pictures_);
    fs::create_directories(pictures_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(pictures_, ignored);
  }

  void start(bool dark = false, bool reduceMotion = false) {
    testkit::LaunchOptions options;
    options.program = testkit::binaryPath("notchbar");
    options.args = {"--mascot-preview"};
    options.scenario = testing::twoDisplays(dark);
    (*options.scenario)["appShell"]["reduceMotion"] = reduceMotion;
    program_.emplace(Program::start(std::move(options)));
    ASSERT_TRUE(program_->control().waitForLog("window-ordered-in"));
    program_->control().sync();
  }

  // The preview's window as the application shell lists it.
  base::Json window() {
    const auto shell = program_->control().dump("appShell");
    for (const auto& w : shell.at("windows")) {
      if (w.at("title") == "Agent Island — 角色动画预览") return w;
    }
    ADD_FAILURE() << "no preview window";
    return base::Json::object();
  }
  std::uint32_t windowNumber() { return window().at("number").get<std::uint32_t>(); }
  // What the window offers assistive technology, as text: every label and value shown.
  std::string shown() { return window().at("accessibility").dump(); }

  // Sends what may end the program, which may then be gone before the channel answers: then
  // the channel's end is the answer, and the exit status tells the rest.
  std::optional<base::Json> requestThatMayEnd(base::Json request) {
    try {
      return program_->control().request(std::move(request));
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string_view(e.what()).find("ended before replying"), std::string_view::npos) << e.what();
      return std::nullopt;
    }
  }
  // Presses the window's close button.
  void pressCloseButtonToEnd(std::uint32_t number) {
    if (const auto reply = requestThatMayEnd({{"cmd", "closeButton"}, {"window", number}})) {
      EXPECT_EQ(reply->value("closed", false), true) << reply->dump();
    }
  }
  // Types Command-W, the standard close command.
  void typeCloseCommand() {
    if (const auto reply = requestThatMayEnd({{"cmd", "key"}, {"key", kKeyW}, {"flags", kFlagCommand}})) {
      EXPECT_EQ(reply->value("delivered", false), true) << reply->dump();
    }
  }

  void click(const std::string& label) {
    program_->control().requestOk({{"cmd", "click"}, {"label", label}});
    program_->control().sync();
  }
  // The window drawn into a PNG under the test's folder; its bytes. With
  // NOTCHBAR_PREVIEW_PICTURES set (scripts/demo sets it) the picture is kept there too.
  std::string snapshot(const std::string& name) {
    const auto path = pictures_ / (name + ".png");
    program_->control().requestOk({{"cmd", "snapshot"}, {"window", windowNumber()}, {"path", path.string()}});
    if (const char* keep = std::getenv("NOTCHBAR_PREVIEW_PICTURES")) {
      fs::copy_file(path, fs::path(keep) / path.filename(), fs::copy_options::overwrite_existing);
    }
    return readFile(path);
  }

  fs::path pictures_;
  std::optional<Program> program_;
};

// The tiles of one background in the window's drawn tree: their count and, for the first, its
// frame. A dark tile is filled with white 0.06, a light one with white 0.97.
struct Tiles {
  int count = 0;
  std::optional<base::Json> first;
};

void findTiles(const base::Json& node, const std::string& fill, Tiles& tiles) {
  if (node.is_object()) {
    if (node.value("kind", "") == "shape" && node.value("fill", "") == fill) {
      ++tiles.count;
      if (!tiles.first) tiles.first = node.at("frame");
    }
    if (node.contains("children")) findTiles(node.at("children"), fill, tiles);
  } else if (node.is_array()) {
    for (const auto& child : node) findTiles(child, fill, tiles);
  }
}

constexpr const char* kDarkTile = "#0F0F0FFF";
constexpr const char* kLightTile = "#F7F7F7FF";

// The labels of the toolbar's segments shown selected.
std::vector<std::string> selected(const base::Json& accessibility) {
  std::vector<std::string> labels;
  for (const auto& e : accessibility) {
    const auto traits = e.value("traits", base::Json::array());
    for (const auto& t : traits) {
      if (t == "selected") labels.push_back(e.at("label").get<std::string>());
    }
  }
  return labels;
}

std::optional<base::Json> element(const base::Json& accessibility, const std::string& label) {
  for (const auto& e : accessibility) {
    if (e.value("label", "") == label) return e;
  }
  return std::nullopt;
}

TEST_F(MascotPreview, OpensItsTitledFloatingWindowInFrontAndStartsNoIsland) {
  ASSERT_NO_FATAL_FAILURE(start());
  const auto w = window();
  const auto style = w.at("styleMask").get<std::uint64_t>();
  EXPECT_EQ(style & (kClosable | kMiniaturizable | kResizable), kClosable | kMiniaturizable | kResizable);
  EXPECT_EQ(w.at("level"), 3);
  EXPECT_EQ(w.at("key"), true);
  EXPECT_EQ(w.at("frame").at("width"), 1120);
  EXPECT_EQ(w.at("frame").at("height"), 780);
  // Centred across the main screen.
  EXPECT_DOUBLE_EQ(w.at("frame").at("x").get<double>(), (1512 - 1120) / 2.0);
  // The program launched as an accessory; the preview makes it a regular application.
  EXPECT_EQ(program_->control().dump("appShell").at("activationPolicy"), "regular");
  const auto launched = program_->control().logOf("app-launched");
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].at("policy"), "accessory");
  // Only the preview's window: no island panels.
  EXPECT_EQ(program_->control().dump("appShell").at("windows").size(), 1u);
  // The toolbar, in order, with its starting choices.
  std::vector<std::string> labels;
  const auto opened = window();
  for (const auto& e : opened.at("accessibility")) labels.push_back(e.at("label").get<std::string>());
  const std::vector<std::string> toolbar{"Dark", "Light", "两种模式", "真实尺寸", "16 收起", "18 紧凑", "20 展开",
                                         "40 设置页", "放大", "1×", "2×", "3×", "4×", "6×", "8×", "播放", "暂停",
                                         "重新播放", "10 角色 × 4 状态 · 渲染 20pt"};
  ASSERT_GE(labels.size(), toolbar.size());
  EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + toolbar.size()), toolbar);
  snapshot("preview-start");
  pressCloseButtonToEnd(windowNumber());
  EXPECT_EQ(program_->wait(), ExitStatus::exited(0));
  // Nothing for a host: no screen metrics, no "ready".
  EXPECT_EQ(program_->readAllOutput(), "");
}

// Each click of the toolbar changes one choice; the grid and the status follow.
TEST_F(MascotPreview, TheGridFollowsTheToolbarsChoices) {
  struct Step {
    const char* click;  // nothing: as opened
    std::vector<std::string> selected;
    int darkTiles, lightTiles;
    double side;       // of a tile: size × zoom + 24
    double nameDrop;   // of a row's name below its tiles' top
    const char* status;
  };
  const std::vector<Step> steps{
      {nullptr, {"Dark", "20 展开", "1×", "播放"}, 40, 0, 44, 2, "渲染 20pt"},
      {"Light", {"Light", "20 展开", "1×", "播放"}, 0, 40, 44, 2, "渲染 20pt"},
      {"两种模式", {"两种模式", "20 展开", "1×", "播放"}, 40, 40, 44, 2, "渲染 20pt"},
      {"40 设置页", {"两种模式", "40 设置页", "1×", "播放"}, 40, 40, 64, 12, "渲染 40pt"},
      {"8×", {"两种模式", "40 设置页", "8×", "播放"}, 40, 40, 344, 152, "渲染 40pt"},
      {"16 收起", {"两种模式", "16 收起", "8×", "播放"}, 40, 40, 152, 56, "渲染 16pt"},
      {"Dark", {"Dark", "16 收起", "8×", "播放"}, 40, 0, 152, 56, "渲染 16pt"},
  };
  ASSERT_NO_FATAL_FAILURE(start(true));
  for (const auto& step : steps) {
    SCOPED_TRACE(step.click ? step.click : "as opened");
    if (step.click) click(step.click);
    const auto w = window();
    const auto& accessibility = w.at("accessibility");
    EXPECT_EQ(selected(accessibility), step.selected);
    Tiles dark, light;
    findTiles(w.at("content"), kDarkTile, dark);
    findTiles(w.at("content"), kLightTile, light);
    EXPECT_EQ(dark.count, step.darkTiles);
    EXPECT_EQ(light.count, step.lightTiles);
    const auto& first = step.darkTiles ? dark.first : light.first;
    ASSERT_TRUE(first);
    EXPECT_NEAR((*first)[2].get<double>(), step.side, 0.01);
    EXPECT_NEAR((*first)[3].get<double>(), step.side, 0.01);
    const auto name = element(accessibility, "tavik");
    ASSERT_TRUE(name);
    EXPECT_NEAR(name->at("frame")[1].get<double>() - (*first)[1].get<double>(), step.nameDrop, 0.01);
    const auto status = accessibility.dump();
    EXPECT_NE(status.find(step.status), std::string::npos);
    const bool both = step.darkTiles && step.lightTiles;
    EXPECT_EQ(element(accessibility, "Dark").has_value(), true);
    // With both backgrounds each grid has its title; "Dark" and "Light" then appear twice.
    int titles = 0;
    for (const auto& e : accessibility) titles += e.value("role", "") == "AXStaticText" && (e.value("label", "") == "Dark" || e.value("label", "") == "Light");
    EXPECT_EQ(titles, both ? 2 : 0);
    snapshot(std::string("grid-") + (step.click ? step.click : "start"));
  }
}

// The user resizes the window by its corner: it follows down to 720 × 480 and stops there, in
// each direction apart; the grid keeps filling it.
TEST_F(MascotPreview, AResizeStopsAtTheMinimumSize) {
  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_EQ(window().at("contentMinSize"), (base::Json{{"width", 720}, {"height", 480}}));
  struct Case {
    double width, height;
    double shownWidth, shownHeight;
  };
  const Case cases[] = {{500, 300, 720, 480}, {900, 400, 900, 480}, {600, 700, 720, 700}, {1000, 600, 1000, 600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    program_->control().requestOk({{"cmd", "resize"}, {"window", windowNumber()}, {"width", c.width}, {"height", c.height}});
    program_->control().sync();
    const auto w = window();
    EXPECT_EQ(w.at("frame").at("width"), c.shownWidth);
    EXPECT_EQ(w.at("frame").at("height"), c.shownHeight);
    // The root view is laid out in what the window gives it.
    const auto& root = w.at("content").at("frame");
    EXPECT_EQ(root[2], c.shownWidth);
    EXPECT_EQ(root[3], c.shownHeight);
  }
}

// At 40 points and 8× the grid is far larger than the window; a wheel moves it both ways.
TEST_F(MascotPreview, TheLargeGridScrollsBothWays) {
  ASSERT_NO_FATAL_FAILURE(start());
  click("40 设置页");
  click("8×");
  const auto frameOfFirstTile = [&] {
    Tiles tiles;
    findTiles(window().at("content"), kDarkTile, tiles);
    return tiles.first.value_or(base::Json::array({0, 0, 0, 0}));
  };
  const auto before = frameOfFirstTile();
  const auto w = window().at("frame");
  const double x = w.at("x").get<double>() + 600;
  const double y = 982 - w.at("y").get<double>() - 780 + 500;  // top-left display space
  program_->control().requestOk({{"cmd", "scroll"}, {"x", x}, {"y", y}, {"dy", -120}});
  program_->control().sync();
  const auto down = frameOfFirstTile();
  EXPECT_LT(down[1].get<double>(), before[1].get<double>());
  EXPECT_DOUBLE_EQ(down[0].get<double>(), before[0].get<double>());
  program_->control().requestOk({{"cmd", "scroll"}, {"x", x}, {"y", y}, {"dx", -120}});
  program_->control().sync();
  const auto across = frameOfFirstTile();
  EXPECT_LT(across[0].get<double>(), before[0].get<double>());
}

// On the virtual clock: running mascots move, paused ones hold still, and the replay button
// starts every animation again from its start.
TEST_F(MascotPreview, PauseHoldsTheMascotsAndReplayRestartsThem) {
  ASSERT_NO_FATAL_FAILURE(start());
  click("40 设置页");
  const auto a = snapshot("running-a");
  program_->control().advance(0.35);
  program_->control().sync();
  EXPECT_FALSE(snapshot("running-b") == a) << "running mascots did not move";

  // Switching off lets the alert glow fade out; from then on nothing moves.
  click("暂停");
  program_->control().advance(1);
  program_->control().sync();
  const auto still = snapshot("paused-a");
  program_->control().advance(0.7);
  program_->control().sync();
  EXPECT_TRUE(snapshot("paused-b") == still) << "paused mascots moved";

  // Replay at a moment the mascots are mid-scene puts them back at their start at once: the
  // picture changes with no time passing. Twice in a row it is a new start each time.
  click("播放");
  program_->control().advance(1.3);
  program_->control().sync();
  const auto midScene = snapshot("replay-before");
  click("重新播放");
  const auto restarted = snapshot("replay-after");
  EXPECT_FALSE(restarted == midScene) << "replay left the animations where they were";
  program_->control().advance(0.35);
  program_->control().sync();
  const auto later = snapshot("replay-later");
  EXPECT_FALSE(later == restarted);
  click("重新播放");
  EXPECT_FALSE(snapshot("replay-again") == later) << "a second replay did not restart the animations";
}

// Under the person's Reduce Motion setting, from the start or turned on while the mascots run,
// every mascot stands still (the glow of those waiting too) and the process wakes zero times,
// whatever the toolbar's play choice says.
TEST_F(MascotPreview, UnderReduceMotionEveryMascotStandsStill) {
  for (const bool turnedOnWhileShown : {false, true}) {
    SCOPED_TRACE(turnedOnWhileShown ? "turned on while shown" : "on from the start");
    ASSERT_NO_FATAL_FAILURE(start(false, !turnedOnWhileShown));
    click("40 设置页");
    program_->control().advance(1.3);
    program_->control().sync();
    if (turnedOnWhileShown) {
      program_->control().set("appShell", {{"reduceMotion", true}});
      program_->control().sync();
    }
    const auto before = program_->control().dump("clock")["fired"].get<std::uint64_t>();
    const auto a = snapshot("reduced-a");
    program_->control().advance(0.7);
    program_->control().sync();
    EXPECT_TRUE(snapshot("reduced-b") == a) << "a mascot moved";
    program_->control().advance(5);
    EXPECT_EQ(program_->control().dump("clock")["fired"].get<std::uint64_t>(), before) << "the still preview woke";
    click("重新播放");
    const auto replayed = snapshot("reduced-replayed");
    program_->control().advance(1.1);
    program_->control().sync();
    EXPECT_TRUE(snapshot("reduced-replayed-later") == replayed) << "a replayed mascot moved";
    program_.reset();
  }
}

// Two replays pressed at different moments of the running scenes (the alert glow part-way
// through different pulses, the timelines between frames) show the same pictures at the same
// times after each press.
TEST_F(MascotPreview, EveryReplayShowsTheSameFramesAtTheSameTimesAfterThePress) {
  const double offsets[] = {0, 0.03, 0.05, 0.35, 1.01};
  ASSERT_NO_FATAL_FAILURE(start());
  click("40 设置页");
  const double waits[] = {1.31, 0.77};  // before each press
  std::vector<std::vector<std::string>> replays;
  for (const double wait : waits) {
    program_->control().advance(wait);
    program_->control().sync();
    click("重新播放");
    auto& pictures = replays.emplace_back();
    double now = 0;
    for (const double offset : offsets) {
      if (offset > now) program_->control().advance(offset - now);
      now = offset;
      program_->control().sync();
      pictures.push_back(snapshot("replay-" + std::to_string(replays.size()) + "-at-" + std::to_string(offset)));
    }
  }
  for (std::size_t i = 0; i < std::size(offsets); ++i) {
    EXPECT_TRUE(replays[0][i] == replays[1][i]) << "the replays differ " << offsets[i] << " s after the press";
  }
}

TEST_F(MascotPreview, ClosingEndsTheProgramAndMinimisingDoesNot) {
  ASSERT_NO_FATAL_FAILURE(start());
  const auto number = windowNumber();
  EXPECT_EQ(program_->control().requestOk({{"cmd", "minimize"}, {"window", number}}).at("minimized"), true);
  EXPECT_TRUE(program_->control().waitForLog("window-minimized"));
  // A second of the grid's frames is enough to show the program runs on; every frame of it is
  // drawn, so more would only make the test slow on a busy machine.
  program_->control().advance(1);
  program_->control().sync();
  EXPECT_FALSE(program_->wait(std::chrono::milliseconds(300)));
  auto w = window();
  EXPECT_EQ(w.value("minimized", false), true);
  EXPECT_EQ(w.at("visible"), false);
  // A minimised window has nothing on screen to close.
  EXPECT_TRUE(program_->control().request({{"cmd", "closeButton"}, {"window", number}}).contains("error"));

  program_->control().requestOk({{"cmd", "restore"}, {"window", number}});
  program_->control().sync();
  w = window();
  EXPECT_EQ(w.value("minimized", false), false);
  EXPECT_EQ(w.at("visible"), true);

  pressCloseButtonToEnd(number);
  EXPECT_EQ(program_->wait(), ExitStatus::exited(0));
}

// Command-W closes the key window as its close button does, which ends the program. A window
// that is not key is not the command's to close: minimised, or behind another application
// that took the key by a click on its window (where the keys then go), it stays open and the
// program runs on until the window is closed.
TEST_F(MascotPreview, TheStandardCloseCommandEndsTheProgramOnlyFromTheKeyWindow) {
  struct Case {
    const char* what;
    std::function<void(testkit::ControlChannel&, std::uint32_t window)> before;
    bool ends;
    bool minimised = false;
  };
  const std::vector<Case> cases{
      {"the preview's window is key", [](testkit::ControlChannel&, std::uint32_t) {}, true},
      {"minimised",
       [](testkit::ControlChannel& c, std::uint32_t window) {
         c.requestOk({{"cmd", "minimize"}, {"window", window}});
       },
       false, true},
      {"another application took the key",
       [](testkit::ControlChannel& c, std::uint32_t) {
         // Safari's window, left of the preview's.
         c.requestOk({{"cmd", "click"}, {"x", 150}, {"y", 400}});
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(start());
    const auto number = windowNumber();
    c.before(program_->control(), number);
    program_->control().sync();
    typeCloseCommand();
    if (c.ends) {
      EXPECT_EQ(program_->wait(), ExitStatus::exited(0));
      continue;
    }
    program_->control().sync();
    EXPECT_FALSE(program_->wait(std::chrono::milliseconds(300))) << "the program ended";
    EXPECT_TRUE(program_->control().logOf("window-close-command").empty());
    const auto w = window();
    EXPECT_EQ(w.at("key"), false);
    EXPECT_EQ(w.value("minimized", false), c.minimised);
    EXPECT_EQ(w.at("visible"), !c.minimised);
    if (c.minimised) program_->control().requestOk({{"cmd", "restore"}, {"window", number}});
    pressCloseButtonToEnd(number);
    EXPECT_EQ(program_->wait(), ExitStatus::exited(0));
  }
}

}  // namespace
}  // namespace notchbar
