// notchbar's sounds and its debug harness on the simulated desktop: what the simulated sound
// output recorded for each "play-sound" (built-in, host file, and every kind of refusal), with
// nothing written back to the host; the asset folders searched in order; and the sample island
// shown without a host.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/runtime/sound_player.h"
#include "apps/desktop/native/agent-island/tests/started_notchbar.h"
#include "platform/sound.h"
#include "testkit/program.h"
#include "testkit/temp_dir.h"

namespace notchbar {
namespace {

using base::Json;
using testkit::Program;
using testing::startNotchbar;
namespace fs = std::filesystem;

Json scenario() {
  return Json::parse(R"({
    "clock": {"virtual": true},
    "screens": {"main": 0, "screens": [
      {"displayNumber": 1, "builtIn": true, "frame": {"x":0,"y":0,"width":1512,"height":982},
       "visibleFrame": {"x":0,"y":0,"width":1512,"height":944}, "safeAreaTop": 32,
       "auxiliaryTopLeftArea": {"x":0,"y":950,"width":656,"height":32},
       "auxiliaryTopRightArea": {"x":856,"y":950,"width":656,"height":32}}]}
  })");
}

std::string builtSound(const std::string& id) {
  return (fs::path(testkit::binaryPath("notchbar")).parent_path() / "sounds" / (id + ".mp3")).string();
}

class NotchbarSounds : public ::testing::Test {
 protected:
  void start(std::vector<std::pair<std::string, std::string>> environment = {}) {
    startNotchbar(program_, scenario(), std::move(environment));
  }
  Program& program() { return *program_; }
  void send(const Json& line) {
    program().writeLine(line.dump());
    program().control().sync();
  }
  std::vector<Json> plays() {
    program().control().sync();
    return program().control().dump("sound")["plays"];
  }
  // The program answers nothing to sounds: the next line is the "error" a broken line causes.
  void expectNothingWritten() {
    program().writeLine("{");
    auto line = program().readJsonLine();
    ASSERT_TRUE(line);
    EXPECT_EQ((*line)["type"], "error") << line->dump();
  }

  std::optional<Program> program_;
};

TEST_F(NotchbarSounds, EachBuiltInSoundPlaysItsFileAt058ForItsDecodedDuration) {
  start();
  struct Case {
    const char* id;
    double seconds;  // the synthesised length
  };
  const Case cases[] = {{"startup-chime", 1.29}, {"ring-chime", 0.91},      {"item-found", 0.59},
                        {"gem-collect", 0.52},   {"item-fanfare", 1.15},    {"victory-fanfare", 1.95},
                        {"error-buzz", 0.61},    {"secret-chime", 1.25}};
  std::size_t n = 0;
  for (const auto& c : cases) {
    send(Json{{"type", "play-sound"}, {"soundId", c.id}});
    const auto all = plays();
    ASSERT_EQ(all.size(), ++n) << c.id;
    const Json& p = all.back();
    EXPECT_EQ(p["file"], builtSound(c.id));
    EXPECT_EQ(p["volume"], 0.58);
    EXPECT_NEAR(p["duration"].get<double>(), c.seconds, 0.002) << c.id;
    EXPECT_TRUE(p["end"].is_null()) << c.id;
    program().control().advance(p["duration"].get<double>());
    const Json ended = plays().back();
    EXPECT_NEAR(ended["end"].get<double>() - ended["start"].get<double>(), p["duration"].get<double>(), 1e-6);
    EXPECT_EQ(ended["completed"], true);
  }
  expectNothingWritten();
}

TEST_F(NotchbarSounds, RefusedRequestsPlayNothingAndSayNothing) {
  testkit::TempDir files("notchbar-sounds");
  const std::string text = files.write("notes.mp3", "These are not the sounds you are looking for.\n");
  const std::string folder = files.path() + "/folder.mp3";
  fs::create_directory(folder);
  const std::string fifo = files.path() + "/fifo.mp3";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  start();
  const Json cases[] = {
      Json{{"type", "play-sound"}, {"soundId", "doorbell"}},
      Json{{"type", "play-sound"}, {"soundId", "Ring-Chime"}},
      Json{{"type", "play-sound"}, {"soundPath", text}},
      Json{{"type", "play-sound"}, {"soundPath", testkit::binaryPath("notchbar")}},  // a program
      Json{{"type", "play-sound"}, {"soundPath", folder}},
      Json{{"type", "play-sound"}, {"soundPath", fifo}},  // never opened: it would wait for a writer
      Json{{"type", "play-sound"}, {"soundPath", files.file("missing.mp3")}},
      // A path wins over an identifier, even when nothing is there.
      Json{{"type", "play-sound"}, {"soundPath", files.file("missing.mp3")}, {"soundId", "ring-chime"}},
      Json{{"type", "play-sound"}, {"soundPath", ""}},
  };
  for (const auto& c : cases) {
    send(c);
    EXPECT_TRUE(plays().empty()) << c.dump();
  }
  expectNothingWritten();
}

TEST_F(NotchbarSounds, AHostFilePlaysAsGivenAndSoundsOverlap) {
  testkit::TempDir files("notchbar-sounds");
  const std::string custom = files.file("custom sound.mp3");
  fs::copy_file(builtSound("victory-fanfare"), custom);
  start();
  send(Json{{"type", "play-sound"}, {"soundPath", custom}});
  send(Json{{"type", "play-sound"}, {"soundId", "error-buzz"}});
  auto both = plays();
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0]["file"], custom);
  EXPECT_EQ(both[1]["file"], builtSound("error-buzz"));
  EXPECT_EQ(both[0]["start"], both[1]["start"]);  // playing at once
  program().control().advance(0.7);
  both = plays();
  EXPECT_TRUE(both[0]["end"].is_null());
  EXPECT_EQ(both[1]["completed"], true);
  program().control().advance(1.3);
  EXPECT_EQ(plays()[0]["completed"], true);
  expectNothingWritten();
}

TEST_F(NotchbarSounds, ANewSoundBeyondTheMostThatPlayAtOnceEndsTheOldest) {
  start();
  constexpr std::size_t kMost = platform::sound::kMostPlayingAtOnce;
  constexpr std::size_t kSent = kMost + 3;
  for (std::size_t i = 0; i < kSent; ++i) send(Json{{"type", "play-sound"}, {"soundId", "victory-fanfare"}});
  auto all = plays();
  ASSERT_EQ(all.size(), kSent);
  for (std::size_t i = 0; i < kSent; ++i) {
    if (i < kSent - kMost) {
      EXPECT_EQ(all[i]["completed"], false) << i;
      EXPECT_EQ(all[i]["end"], all[i]["start"]) << i;  // cut off as the newer one started
    } else {
      EXPECT_TRUE(all[i]["end"].is_null()) << i;
    }
  }
  // Those still playing end in their own time; the next one starts with room to spare.
  program().control().advance(2);
  all = plays();
  for (std::size_t i = kSent - kMost; i < kSent; ++i) EXPECT_EQ(all[i]["completed"], true) << i;
  send(Json{{"type", "play-sound"}, {"soundId", "error-buzz"}});
  all = plays();
  ASSERT_EQ(all.size(), kSent + 1);
  EXPECT_TRUE(all.back()["end"].is_null());
  expectNothingWritten();
}

TEST_F(NotchbarSounds, TheAssetFolderFromTheEnvironmentIsSearchedBeforeTheProgramsFolder) {
  testkit::TempDir assets("notchbar-assets");
  fs::create_directories(assets.path() + "/sounds");
  fs::copy_file(builtSound("item-found"), assets.path() + "/sounds/ring-chime.mp3");
  // An identifier outside the eight never plays, even with its file present.
  fs::copy_file(builtSound("item-found"), assets.path() + "/sounds/doorbell.mp3");
  struct Case {
    std::string value;
    std::string expected;
  };
  const Case cases[] = {{assets.path(), assets.path() + "/sounds/ring-chime.mp3"}, {"", builtSound("ring-chime")}};
  for (const auto& c : cases) {
    start({{"QJT_AGENT_ISLAND_ASSET_DIR", c.value}});
    send(Json{{"type", "play-sound"}, {"soundId", "ring-chime"}});
    send(Json{{"type", "play-sound"}, {"soundId", "doorbell"}});
    const auto all = plays();
    ASSERT_EQ(all.size(), 1u) << c.value;
    EXPECT_EQ(all[0]["file"], c.expected) << c.value;
  }
}

// The search order itself, with the working directory too (the program's own cannot be moved).
TEST(SoundSearch, FoldersAreSearchedInTheirOrderAndTheFirstFileFound) {
  testkit::TempDir root("notchbar-search");
  const fs::path env = root.path() + "/env";
  const fs::path program = root.path() + "/bin";
  const fs::path cwd = root.path() + "/cwd";
  const fs::path inCwd = cwd / "apps" / "desktop" / "native" / "agent-island";
  auto place = [](const fs::path& folder) {
    fs::create_directories(folder / "sounds");
    std::ofstream(folder / "sounds" / "gem-collect.mp3") << "x";
  };
  struct Case {
    const char* name;
    bool inEnv;
    bool inProgram;
    bool inWorking;
    std::optional<std::string> envValue;
    std::optional<fs::path> expected;
  };
  const Case cases[] = {
      {"all three: the environment's", true, true, true, env.string(), env},
      {"not in the environment's: the program's", false, true, true, env.string(), program},
      {"only the working directory's", false, false, true, env.string(), inCwd},
      {"empty variable: the program's", true, true, true, std::string(), program},
      {"unset variable: the program's", true, true, true, std::nullopt, program},
      {"nowhere", false, false, false, env.string(), std::nullopt},
  };
  for (const auto& c : cases) {
    fs::remove_all(root.path() + "/env");
    fs::remove_all(program);
    fs::remove_all(cwd);
    if (c.inEnv) place(env);
    if (c.inProgram) place(program);
    if (c.inWorking) place(inCwd);
    const AssetSearchPlaces places{c.envValue, (program / "notchbar").string(), cwd};
    const auto found = soundURL("gem-collect", places);
    if (c.expected) {
      ASSERT_TRUE(found) << c.name;
      EXPECT_EQ(*found, *c.expected / "sounds" / "gem-collect.mp3") << c.name;
    } else {
      EXPECT_FALSE(found) << c.name;
    }
  }
  EXPECT_EQ(soundBaseDirectories({std::nullopt, "", cwd}), (std::vector<fs::path>{inCwd}));
}

TEST(DebugHarness, WithTheSwitchSetTheSampleIslandShowsAndStandardInputIsNotRead) {
  testkit::TempDir scratch("notchbar-harness");
  const char* keep = std::getenv("NOTCHBAR_SNAPSHOT_DIR");
  const std::string folder = keep ? keep : scratch.path();
  testkit::LaunchOptions options;
  options.program = testkit::binaryPath("notchbar");
  options.scenario = scenario();
  options.environment = {{"QJT_AGENT_ISLAND_DEBUG", "1"}};
  Program program = Program::start(std::move(options));
  ASSERT_TRUE(program.readJsonLine());
  ASSERT_EQ(program.readLine(), R"({"type":"ready"})");
  program.control().sync();  // nothing was written to standard input: it waits for the sample
  program.control().advance(1);
  Json panel;
  const Json shell = program.control().dump("appShell");
  for (const auto& w : shell["windows"]) {
    if (w["panel"] == true) panel = w;
  }
  ASSERT_FALSE(panel.is_null());
  // 800 wide and centred on the 1512-point screen, 640 high from its top.
  EXPECT_EQ(panel["frame"], (Json{{"x", 356}, {"y", 982 - 640}, {"width", 800}, {"height", 640}}));
  EXPECT_EQ(panel["visible"], true);
  const std::string path = folder + "/notchbar-debug-harness.png";
  program.control().requestOk(Json{{"cmd", "snapshot"}, {"window", panel["number"]}, {"path", path}, {"scale", 2}});
  EXPECT_GT(fs::file_size(path), 0u);

  // A line the host stream would answer with an "error" event stays unread.
  program.writeLine("{");
  const Json reply = program.control().request(Json{{"cmd", "sync"}});
  EXPECT_EQ(reply["ok"], false);
}

}  // namespace
}  // namespace notchbar
