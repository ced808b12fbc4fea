// The skin catalogue's sprite configurations, and where and how the mascot pictures are found.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/mascots/mascot_assets.h"
#include "apps/desktop/native/agent-island/mascots/sprite_mascot_config.h"
#include "testkit/build_paths.h"

namespace notchbar {
namespace {

namespace fs = std::filesystem;

TEST(MascotAssets, CandidatesFollowTheEnvironmentTheProgramFolderAndTheWorkingDirectory) {
  const fs::path cwd = "/work/here";
  const fs::path tree = cwd / "apps/desktop/native/agent-island";
  struct Case {
    const char* what;
    std::optional<std::string> assetDirectory;
    std::optional<std::string> programPath;
    std::vector<fs::path> mascot;  // candidates for "movelo.png"
    std::vector<fs::path> gif;
  };
  const Case cases[] = {
      {"all three",
       "/assets",
       "/opt/tavik/notchbar",
       {"/assets/mascots/movelo.png", "/opt/tavik/mascots/movelo.png", tree / "mascots/movelo.png"},
       {"/assets/running-agent.gif", "/opt/tavik/running-agent.gif", tree / "running-agent.gif"}},
      {"empty variable counts as unset",
       "",
       "/opt/tavik/notchbar",
       {"/opt/tavik/mascots/movelo.png", tree / "mascots/movelo.png"},
       {"/opt/tavik/running-agent.gif", tree / "running-agent.gif"}},
      {"unset variable",
       std::nullopt,
       "/opt/tavik/notchbar",
       {"/opt/tavik/mascots/movelo.png", tree / "mascots/movelo.png"},
       {"/opt/tavik/running-agent.gif", tree / "running-agent.gif"}},
      {"program started by a bare name lies in the working directory",
       std::nullopt,
       "notchbar",
       {cwd / "mascots/movelo.png", tree / "mascots/movelo.png"},
       {cwd / "running-agent.gif", tree / "running-agent.gif"}},
      {"relative program path resolved against the working directory",
       std::nullopt,
       "build/bin/notchbar",
       {cwd / "build/bin/mascots/movelo.png", tree / "mascots/movelo.png"},
       {cwd / "build/bin/running-agent.gif", tree / "running-agent.gif"}},
      {"no arguments, or an empty first one",
       std::nullopt,
       "",
       {tree / "mascots/movelo.png"},
       {tree / "running-agent.gif"}},
  };
  for (const auto& c : cases) {
    const AssetSearchPlaces places{c.assetDirectory, c.programPath, cwd};
    EXPECT_EQ(AgentIslandAssets::mascotCandidateURLs("movelo.png", places), c.mascot) << c.what;
    EXPECT_EQ(AgentIslandAssets::runningAgentGifCandidateURLs(places), c.gif) << c.what;
  }
}

class PictureFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("notchbar-assets-" + std::to_string(::getpid()));
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path file(const std::string& name, const std::string& bytes) {
    const fs::path path = root_ / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  fs::path root_;
};

TEST_F(PictureFolders, AFileThatIsNoPictureFallsThroughToTheNext) {
  const std::string png = [] {
    std::ifstream in(testkit::buildBinDir() + "/mascots/movelo.png", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  ASSERT_FALSE(png.empty()) << "the build draws the pictures";
  const fs::path broken = file("first/movelo.png", "not a picture");
  const fs::path good = file("second/movelo.png", png);
  const auto image = AgentIslandAssets::loadFirst({root_ / "missing.png", broken, good}, 134);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size().width, 134) << "shown at the size asked for, whatever its pixels";
  EXPECT_EQ(image->size().height, 134);
  EXPECT_FALSE(AgentIslandAssets::loadFirst({root_ / "missing.png", broken}, 128));
}

TEST(SpriteMascotConfig, TheNineSpriteSkinsHaveTheirOwnDrawingAndNoOtherIdHasOne) {
  struct Case {
    const char* skin;
    double bodyScale, eyeLeftX, eyeRightX, eyeY, eyeRxBase, eyeRyOpen;
    ui::Rgba fallback, eye;
  };
  const ui::Rgba black{0, 0, 0, 1};
  const Case cases[] = {
      {"tavik", 1.0, 6.71, 9.3, 9.5, 0.585, 0.98, {0.251, 0.255, 0.322, 1}, {0.42, 0.239, 0.196, 1}},
      {"quillorn", 1.0, 5.95, 10.05, 9.05, 0.585, 0.98, {0.169, 0.196, 0.22, 1}, {0.992, 0.812, 0.271, 1}},
      {"movelo", 1.0, 6.9, 9.7, 10.4, 0.585, 0.98, {1, 0.72, 0.2, 1}, {0.239, 0.447, 0.894, 1}},
      {"yuke", 0.8, 5.63, 10.63, 8.13, 0.88, 0.88, {0.96, 0.48, 0.48, 1}, black},
      {"lumigrove", 1.0, 6.86, 9.5, 9.64, 0.465, 1.02, {0.92, 0.16, 0.13, 1}, black},
      {"perol", 1.0, 6.31, 9.56, 11.69, 0.585, 0.98, {0.98, 0.56, 0.68, 1}, {0.682, 0.129, 0.275, 1}},
      {"dovim", 1.0, 6.19, 9.69, 9.69, 0.585, 0.98, {0.98, 0.72, 0.2, 1}, {0.992, 0.812, 0.271, 1}},
      {"gavrin", 1.0, 5.56, 10.56, 9.31, 0.585, 0.98, {0.96, 0.48, 0.48, 1}, black},
      {"selvo", 1.0, 6.84, 9.16, 10.75, 0.585, 0.98, {0.329, 0.302, 0.337, 1}, {0.529, 0.365, 0.259, 1}},
  };
  for (const auto& c : cases) {
    const auto config = AgentIslandMascotCatalog::spriteConfig(c.skin);
    ASSERT_TRUE(config) << c.skin;
    EXPECT_EQ(config->bodyScale, c.bodyScale) << c.skin;
    EXPECT_EQ(config->eyeLeftX, c.eyeLeftX) << c.skin;
    EXPECT_EQ(config->eyeRightX, c.eyeRightX) << c.skin;
    EXPECT_EQ(config->eyeY, c.eyeY) << c.skin;
    EXPECT_EQ(config->eyeRxBase, c.eyeRxBase) << c.skin;
    EXPECT_EQ(config->eyeRyOpen, c.eyeRyOpen) << c.skin;
    EXPECT_EQ(config->fallbackColor.resolve(ui::Appearance::light), c.fallback) << c.skin;
    EXPECT_EQ(config->eyeColor.resolve(ui::Appearance::light), c.eye) << c.skin;
    EXPECT_EQ(config->approvalGlowColor, config->alertColor) << c.skin;
  }
  for (const char* other : {"wimbly", "", "Tavik", "movelo ", "pixel"}) {
    EXPECT_FALSE(AgentIslandMascotCatalog::spriteConfig(other)) << "'" << other << "'";
  }
}

}  // namespace
}  // namespace notchbar
