#include "apps/desktop/native/agent-island/views/wave_text.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "platform/clock.h"
#include "ui/animation.h"
#include "ui/component.h"
#include "ui/layout.h"
#include "ui/shape_view.h"
#include "ui/stepped_timeline.h"
#include "ui/text_view.h"

namespace notchbar {

namespace {

// Every other frame of the working mascot: a running session's island draws its band and its
// mascot on the same frames (both start when the island shows them) rather than on interleaved
// beats, and a running session, which may run for hours, keeps the process far less busy than at
// the display's rate. The band is soft and wide enough that its steps do not show.
constexpr double kFramePeriod = 0.06;

const ui::StateKey<platform::MonoTime> kSweepStart{"sweepStart"};

// The colour comes from the environment rather than the run: a run with a colour of its own is
// shaped again each time it is drawn, and the band draws the text at every frame.
ui::View baseText(const AgentIslandWaveText& wave) {
  ui::TextStyle style;
  style.lineLimit = wave.lineLimit;
  style.truncation = wave.truncationMode;
  style.lineSpacing = wave.lineSpacing;
  return ui::text({ui::TextRun{wave.text, wave.font, std::nullopt}}, style)
      .foregroundColor(wave.color.opacity(wave.baseOpacity));
}

ui::View waveBand(const AgentIslandWaveText& wave) {
  ui::LinearGradient g;
  g.startPoint = ui::UnitPoint::leading();
  g.endPoint = ui::UnitPoint::trailing();
  g.stops = {{ui::Color::clear(), 0},
             {wave.color.opacity(0.22), 0.34},
             {ui::Color::white(1, 0.88), 0.5},
             {wave.color.opacity(0.3), 0.66},
             {ui::Color::clear(), 1}};
  return ui::fillRect(g);
}

// Places the band at its point of the crossing over whatever width the text has, so that a frame
// lays out the band alone: the text, and the mask made of it, stay as they were.
struct BandPlacement final : ui::Layout {
  double progress = 0;
  double bandWidth = 0;

  BandPlacement(double p, double band) : progress(p), bandWidth(band) {}

  ui::Size sizeThatFits(const ui::Proposal& proposal, std::span<const ui::LayoutSubview>) const override {
    return {proposal.width.value_or(0), proposal.height.value_or(0)};
  }
  void placeSubviews(const ui::Rect& bounds, const ui::Proposal&, std::span<const ui::LayoutSubview> views) const override {
    const double x = bounds.x - bandWidth + progress * (bounds.width + 2 * bandWidth);
    views[0].place({x, bounds.y}, {bandWidth, bounds.height});
  }
  bool sameAs(const ui::Layout& other) const override {
    const auto& o = static_cast<const BandPlacement&>(other);
    return o.progress == progress && o.bandWidth == bandWidth;
  }
};

// One sweep from its first frame on screen. The host places the band anew at each of its frames
// as it shows them: no body runs, and nothing but the band is laid out.
ui::View sweep(const AgentIslandWaveText& wave) {
  return ui::component("AgentIslandWaveSweep", [wave](ui::Component& c) {
    const platform::MonoTime start = *c.state(kSweepStart, platform::monotonicNow());
    return ui::steppedTimeline(start, platform::seconds(kFramePeriod), [wave](platform::Duration elapsed) {
      return ui::layout(BandPlacement{waveBandProgress(platform::toSeconds(elapsed)), wave.bandWidth},
                        {waveBand(wave)});
    });
  });
}

}  // namespace

double waveBandProgress(double elapsed) {
  const double within = std::fmod(std::max(elapsed, 0.0), kAgentIslandTextWaveDuration);
  return ui::Animation::easeInOut(kAgentIslandTextWaveDuration).progress(within);
}

double waveBandPhase(double elapsed, double width, double bandWidth) {
  return -bandWidth + waveBandProgress(elapsed) * (width + 2 * bandWidth);
}

ui::View waveText(const AgentIslandWaveText& wave) {
  return ui::component("AgentIslandWaveText", [wave](ui::Component& c) {
    const ui::Environment& env = c.environment();
    ui::View text = baseText(wave);
    if (env.reduceMotion || !env.get(kAgentIslandMascotAnimationsActive)) return text;
    // The band follows the width the text is laid out at, which a narrower island changes
    // though the text stays the same: a new width, or the island shown again, sweeps again from
    // the leading edge. An empty text (no width to speak of) shows no band and starts nothing.
    const std::int64_t epoch = env.get(kAgentIslandMascotAnimationEpoch);
    ui::View band = ui::geometryReader([wave, epoch](ui::Size size) {
      if (size.width <= 1) return ui::emptyView();
      const std::string sweepKey = std::to_string(size.width) + " " + std::to_string(epoch);
      // The band shows only through the glyphs, as strongly as they are drawn.
      return sweep(wave).id(sweepKey).mask(baseText(wave), ui::Alignment::leading());
    });
    return text.overlay(band.allowsHitTesting(false), ui::Alignment::leading());
  });
}

}  // namespace notchbar
