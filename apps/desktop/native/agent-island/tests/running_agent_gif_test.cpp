// The running-agent animation: the GIF the build draws, read back through the system's image
// decoding with its frames and delays, and the view that plays it on the virtual clock, waking
// only when a frame falls due.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/mascots/mascot_assets.h"
#include "apps/desktop/native/agent-island/tests/marks_fixtures.h"
#include "apps/desktop/native/agent-island/views/marks/running_agent_frames.h"
#include "apps/desktop/native/agent-island/views/marks/running_agent_gif.h"
#include "testkit/build_paths.h"

namespace notchbar::testing {
namespace {

using ui::testing::frameOf;
using ui::testing::ofKind;

std::optional<ui::ImageData> builtGif() {
  return AgentIslandAssets::loadFirst({testkit::buildBinDir() + "/" + std::string(runningAgentGifFileName)}, 128);
}

TEST(RunningAgentGif, TheBuiltAnimationReadsBackWithItsFramesAndDelays) {
  const auto gif = builtGif();
  ASSERT_TRUE(gif) << "the build writes it beside the programs";
  EXPECT_EQ(gif->format(), "gif");
  EXPECT_EQ(gif->size(), (ui::Size{128, 128}));
  ASSERT_EQ(gif->frameCount(), kRunningAgentFrameDelaysMs.size());
  EXPECT_EQ(gif->frameDelaysMs(), std::vector<int>(kRunningAgentFrameDelaysMs.begin(), kRunningAgentFrameDelaysMs.end()));

  // The bright head of the comet moves round the ring: the top dot is lit in the first frame
  // and dim a quarter turn later, where the dot on the right is lit.
  const auto pixels = [&](std::size_t frame) {
    return ui::RenderTree::layout(ui::image(gif->frame(frame), {.resizable = true, .contentMode = std::nullopt}).frame(128, 128), {128, 128})
        .rasterize(1);
  };
  const ui::Bitmap first = pixels(0), quarter = pixels(3);
  const auto red = [](const ui::Bitmap& b, int x, int y) { return b.at(x, y).r; };
  EXPECT_GT(red(first, 64, 20), 0.9);
  EXPECT_LT(red(quarter, 64, 20), 0.5);
  EXPECT_GT(red(quarter, 108, 64), 0.9);
  EXPECT_LT(red(first, 2, 2), 0.01) << "on black";
}

// The island reads it as whoever runs the program, which need not be whoever built it.
TEST(RunningAgentGif, TheBuiltAnimationIsReadableByAllAsTheSpritePicturesAre) {
  namespace fs = std::filesystem;
  const fs::path gif = fs::path(testkit::buildBinDir()) / std::string(runningAgentGifFileName);
  const fs::path sprite = fs::path(testkit::buildBinDir()) / "mascots" / "tavik.png";
  ASSERT_TRUE(fs::exists(gif));
  ASSERT_TRUE(fs::exists(sprite));
  const fs::perms mode = fs::status(gif).permissions();
  EXPECT_EQ(mode, fs::status(sprite).permissions());
  const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  EXPECT_EQ(mode & readable, readable);
}

TEST(RunningAgentGif, PlaybackLoopsThroughTheDelaysAndShortDelaysShowAsATenth) {
  const std::vector<int> delays{100, 50, 0};
  struct Case {
    double at;
    std::size_t frame;
    double untilNext;
  };
  for (const Case& c : {Case{0, 0, 0.1}, Case{0.099, 0, 0.001}, Case{0.1, 1, 0.05}, Case{0.16, 2, 0.09},
                        Case{0.25, 0, 0.1}, Case{2.5 + 0.12, 1, 0.03}}) {
    const GifPlayback p = gifPlaybackAt(delays, platform::seconds(c.at));
    EXPECT_EQ(p.frame, c.frame) << c.at;
    EXPECT_NEAR(platform::toSeconds(p.untilNext), c.untilNext, 1e-6) << c.at;
  }
  EXPECT_EQ(gifPlaybackAt({80}, platform::seconds(5)).untilNext, platform::Duration::zero()) << "a still never wakes";
}

class GifPlayer : public MarksHost {
 protected:
  void SetUp() override {
    gif = builtGif();
    ASSERT_TRUE(gif);
  }
  ui::View player(const std::optional<ui::ImageData>& image) { return runningAgentGifImageView(image).frame(40, 40); }
  std::optional<std::size_t> shownFrame() {
    const auto images = ofKind(dump(), "image");
    if (images.empty()) return std::nullopt;
    return images[0]["frameIndex"].get<std::size_t>();
  }
  // Moves the clock in steps of 10 ms, noting the frame shown and how many times the host
  // drew something.
  std::vector<std::size_t> play(int steps, int* wakes = nullptr) {
    int frames = 0;
    host().setOnFrame([&frames] { ++frames; });
    std::vector<std::size_t> shown;
    for (int i = 0; i < steps; ++i) {
      advance(0.01);
      shown.push_back(shownFrame().value_or(999));
    }
    host().setOnFrame({});
    if (wakes) *wakes = frames;
    return shown;
  }
  std::optional<ui::ImageData> gif;
};

TEST_F(GifPlayer, EachFrameShowsForItsDelayAndTheHostWakesOnlyToChangeFrames) {
  showMark(player(gif), 40);
  EXPECT_EQ(shownFrame(), 0u);
  const int steps = 80;  // 0.8 s: the first nine frames (110 + 100 + 80 + 60 + 50 + 40 + 40 + 50 + 60 ms = 590 ms)
  int wakes = 0;
  const std::vector<std::size_t> shown = play(steps, &wakes);
  std::vector<std::size_t> expected;
  int elapsed = 0;
  std::size_t frame = 0, changes = 0;
  int frameEnds = kRunningAgentFrameDelaysMs[0];
  for (int i = 1; i <= steps; ++i) {
    elapsed = i * 10;
    while (elapsed >= frameEnds) {
      frame = (frame + 1) % kRunningAgentFrameDelaysMs.size();
      frameEnds += kRunningAgentFrameDelaysMs[frame];
      ++changes;
    }
    expected.push_back(frame);
  }
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(static_cast<std::size_t>(wakes), changes) << "one rebuild for each frame that fell due, none between";
  const ui::Rect f = frameOf(ofKind(dump(), "image").at(0));
  EXPECT_EQ(f, (ui::Rect{0, 0, 40, 40})) << "fitted to the icon";
}

TEST_F(GifPlayer, TheSameImageGivenAgainPlaysOnAndAnotherStartsOver) {
  showMark(player(gif), 40);
  play(25);  // 250 ms: the third frame
  ASSERT_EQ(shownFrame(), 2u);
  host().setRoot(player(gif));
  settle();
  EXPECT_EQ(shownFrame(), 2u) << "not restarted";
  const auto other = AgentIslandAssets::loadFirst({testkit::buildBinDir() + "/running-agent.gif"}, 128);
  host().setRoot(player(other));
  settle();
  EXPECT_EQ(shownFrame(), 0u) << "a new image from its first frame";
}

TEST_F(GifPlayer, StillWhereMarksDoNotMoveAndEmptyWithoutAPicture) {
  showMark(player(gif), 40);
  setAnimationsActive(false);
  play(20);  // the frame already due when the switch turned may still come, and shows the first
  int wakes = -1;
  const auto shown = play(100, &wakes);
  EXPECT_EQ(shown, std::vector<std::size_t>(100, 0));
  EXPECT_EQ(wakes, 0);

  showMark(player(std::nullopt), 40);
  EXPECT_TRUE(ofKind(dump(), "image").empty());
  EXPECT_EQ(play(50, &wakes), std::vector<std::size_t>(50, 999));
  EXPECT_EQ(wakes, 0);
}

}  // namespace
}  // namespace notchbar::testing
