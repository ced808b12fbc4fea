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
const ui::StateKey<double> kSweptWidth{"sweptWidth"};
const ui::PreferenceKey<double> kTextWidth{"agentIslandWaveTextWidth", 0};

ui::View baseText(const AgentIslandWaveText& wave) {
  ui::TextStyle style;
  style.lineLimit = wave.lineLimit;
  style.truncation = wave.truncationMode;
  style.lineSpacing = wave.lineSpacing;
  return ui::text({ui::TextRun{wave.text, wave.font, wave.color.opacity(wave.baseOpacity)}}, style);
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
    ui::View band = ui::zStack({ui::fillRect(ui::Color::clear()),
                                waveBand(wave).frame(wave.bandWidth, std::nullopt).offset(phase, 0)},
                               ui::Alignment::leading());
    return band.mask(baseText(wave).frame(size.width, size.height, ui::Alignment::leading()),
                     ui::Alignment::leading());
  });
}

// The text's width, told to the wave whenever it changes. It is measured outside the band's
// timeline: what a geometry reader builds is built again with all its ancestors, and the band's
// frames must rebuild nothing but the band.
ui::View widthReader() {
  return ui::geometryReader([](ui::Size size) { return ui::emptyView().preference(kTextWidth, size.width); });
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

    const ui::State<platform::MonoTime> start = c.state(kSweepStart, platform::monotonicNow());
    const ui::State<double> width = c.state(kSweptWidth, 0.0);
    c.onChange<std::int64_t>("epoch", env.get(kAgentIslandMascotAnimationEpoch),
                             [start](const auto&, const auto&) { start.set(platform::monotonicNow()); });
    std::vector<ui::View> layers{widthReader()};
    // An empty text shows no band and starts nothing.
    if (*width > 1) {
      layers.push_back(ui::timeline(platform::seconds(kFramePeriod), [wave, from = *start](platform::WallTime) {
        return bandThroughGlyphs(wave, platform::toSeconds(platform::monotonicNow() - from));
      }));
    }
    ui::View overlay = ui::zStack(std::move(layers), ui::Alignment::topLeading())
                           .onPreferenceChange(kTextWidth, [start, width](double measured) {
                             if (measured == *width) return;
                             width.set(measured);
                             // A new width sweeps again from the leading edge; a text with no
                             // width leaves the band where it was.
                             if (measured > 1) start.set(platform::monotonicNow());
                           });
    return text.overlay(overlay.allowsHitTesting(false), ui::Alignment::leading());
  });
}

}  // namespace notchbar
