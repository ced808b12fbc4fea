#include "apps/desktop/native/agent-island/views/marks/running_agent_gif.h"

#include <memory>
#include <numeric>

#include "apps/desktop/native/agent-island/mascots/mascot_assets.h"
#include "apps/desktop/native/agent-island/views/marks/breathing.h"
#include "ui/component.h"
#include "ui/shape.h"

namespace notchbar {
namespace {

// What the player keeps between builds, as a view object keeps its fields: the image it was
// last given and when that image started. Changed only while its body builds, so it never
// asks for a rebuild itself.
struct Player {
  std::optional<ui::ImageData> image;
  platform::MonoTime start{};
};

const ui::StateKey<std::shared_ptr<Player>> kPlayer{"player"};

}  // namespace

int shownDelayMs(int delayMs) { return delayMs < 20 ? 100 : delayMs; }

GifPlayback gifPlaybackAt(const std::vector<int>& delaysMs, platform::Duration elapsed) {
  if (delaysMs.size() < 2) return {};
  const std::int64_t loop =
      std::accumulate(delaysMs.begin(), delaysMs.end(), std::int64_t{0}, [](std::int64_t sum, int d) { return sum + shownDelayMs(d); });
  const auto ns = std::max<std::int64_t>(elapsed.count(), 0) % (loop * 1'000'000);
  std::int64_t end = 0;
  for (std::size_t i = 0; i < delaysMs.size(); ++i) {
    end += std::int64_t{shownDelayMs(delaysMs[i])} * 1'000'000;
    if (ns < end) return {i, platform::Duration(end - ns)};
  }
  return {0, platform::Duration(std::int64_t{shownDelayMs(delaysMs.front())} * 1'000'000)};
}

ui::View runningAgentGifImageView(const std::optional<ui::ImageData>& image) {
  return ui::component("RunningAgentGifImageView", [image](ui::Component& c) {
    Player& player = **c.state(kPlayer, std::make_shared<Player>());
    const platform::MonoTime now = platform::monotonicNow();
    if (!image) {
      player.image.reset();
      return ui::emptyView();
    }
    if (!player.image || !player.image->isSameImage(*image)) {
      player.image = image;
      player.start = now;
    }
    std::size_t frame = 0;
    if (image->frameCount() > 1 && marksAnimate(c.environment())) {
      const GifPlayback playback = gifPlaybackAt(image->frameDelaysMs(), now - player.start);
      frame = playback.frame;
      c.rebuildAt(now + playback.untilNext);
    }
    ui::FlexibleFrame filling;
    filling.maxWidth = ui::kInfinity;
    filling.maxHeight = ui::kInfinity;
    return ui::image(image->frame(frame), {.resizable = true, .contentMode = ui::ContentMode::fit})
        .frame(filling)
        .clipShape(ui::Shape::capsule());
  });
}

ui::View runningAgentGifIcon(double size) {
  return runningAgentGifImageView(AgentIslandAssets::runningAgentGifImage()).allowsHitTesting(false).frame(size, size);
}

}  // namespace notchbar
