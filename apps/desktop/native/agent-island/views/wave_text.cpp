#include "apps/desktop/native/agent-island/views/wave_text.h"

#include <cmath>
#include <string>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "platform/clock.h"
#include "ui/animation.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace notchbar {

namespace {

// The band is drawn at the display's frame rate while it moves.
constexpr double kFramePeriod = 1.0 / 60;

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

// The band `elapsed` seconds into its sweep, seen through the glyphs of the text beneath.
ui::View bandThroughGlyphs(const AgentIslandWaveText& wave, double elapsed) {
  return ui::geometryReader([wave, elapsed](ui::Size size) {
    const double phase = waveBandPhase(elapsed, size.width, wave.bandWidth);
    ui::View band = waveBand(wave)
                        .frame(wave.bandWidth, std::nullopt)
                        .offset(phase, 0)
                        .frame(size.width, size.height, ui::Alignment::leading());
    return band.mask(baseText(wave).frame(size.width, size.height, ui::Alignment::leading()),
                     ui::Alignment::leading());
  });
}

// One sweep from its first frame on screen. Its frames rebuild nothing but the band.
ui::View sweep(const AgentIslandWaveText& wave) {
  return ui::component("AgentIslandWaveSweep", [wave](ui::Component& c) {
    const platform::MonoTime start = *c.state(kSweepStart, platform::monotonicNow());
    return ui::timeline(platform::seconds(kFramePeriod), [wave, start](platform::WallTime) {
      return bandThroughGlyphs(wave, platform::toSeconds(platform::monotonicNow() - start));
    });
  });
}

double naturalWidth(const AgentIslandWaveText& wave) {
  ui::TextStyle style;
  style.lineLimit = wave.lineLimit;
  style.lineSpacing = wave.lineSpacing;
  return ui::measureText({ui::TextRun{wave.text, wave.font, std::nullopt}}, style, wave.font, ui::Proposal::unspecified())
      .size.width;
}

}  // namespace

double waveBandPhase(double elapsed, double width, double bandWidth) {
  const double within = std::fmod(std::max(elapsed, 0.0), kAgentIslandTextWaveDuration);
  const double progress = ui::Animation::easeInOut(kAgentIslandTextWaveDuration).progress(within);
  return -bandWidth + progress * (width + 2 * bandWidth);
}

ui::View waveText(const AgentIslandWaveText& wave) {
  return ui::component("AgentIslandWaveText", [wave](ui::Component& c) {
    const ui::Environment& env = c.environment();
    ui::View text = baseText(wave);
    if (env.reduceMotion || !env.get(kAgentIslandMascotAnimationsActive)) return text;
    // The text's own width, worked out here rather than read back from its layout, so that the
    // band shows in the same rebuild as the text. An empty text shows no band and starts nothing.
    const double width = naturalWidth(wave);
    if (width <= 1) return text;
    // A new width, or the island shown again, sweeps again from the leading edge.
    const std::string sweepKey =
        std::to_string(width) + " " + std::to_string(env.get(kAgentIslandMascotAnimationEpoch));
    return text.overlay(sweep(wave).id(sweepKey).allowsHitTesting(false), ui::Alignment::leading());
  });
}

}  // namespace notchbar
