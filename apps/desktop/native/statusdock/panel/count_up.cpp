#include "apps/desktop/native/statusdock/panel/count_up.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "platform/clock.h"
#include "ui/component.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "1234567.5" → "1,234,567.5"
std::string groupThousands(const std::string& plain) {
  const std::size_t point = plain.find('.');
  const std::size_t intEnd = point == std::string::npos ? plain.size() : point;
  std::size_t first = 0;
  while (first < intEnd && !isDigit(plain[first])) ++first;
  std::string out = plain.substr(0, first);
  for (std::size_t i = first; i < intEnd; ++i) {
    if (i > first && (intEnd - i) % 3 == 0) out += ',';
    out += plain[i];
  }
  out += plain.substr(intEnd);
  return out;
}

constexpr double kFrame = 1.0 / 60;

}  // namespace

std::optional<CountUpParts> CountUpParts::parse(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && !isDigit(text[start])) ++start;
  if (start == text.size()) return std::nullopt;
  std::size_t end = start + 1;
  while (end < text.size() && (isDigit(text[end]) || text[end] == ',')) ++end;
  if (end + 1 < text.size() && text[end] == '.' && isDigit(text[end + 1])) {
    end += 2;
    while (end < text.size() && isDigit(text[end])) ++end;
  }
  const std::string_view suffix = text.substr(end);
  if (std::any_of(suffix.begin(), suffix.end(), isDigit)) return std::nullopt;

  const std::string_view number = text.substr(start, end - start);
  std::string plain;
  for (char c : number)
    if (c != ',') plain += c;
  CountUpParts parts;
  parts.prefix = std::string(text.substr(0, start));
  parts.value = std::strtod(plain.c_str(), nullptr);
  const std::size_t point = plain.find('.');
  parts.decimals = point == std::string::npos ? 0 : static_cast<int>(plain.size() - point - 1);
  parts.grouped = number.find(',') != std::string_view::npos;
  parts.suffix = std::string(suffix);
  return parts;
}

std::string CountUpParts::render(double progress) const {
  const double p = std::clamp(progress, 0.0, 1.0);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value * p);
  std::string number = buffer;
  if (grouped) number = groupThousands(number);
  return prefix + number + suffix;
}

ui::View countUpText(std::string text, ui::Font font, int replayToken, double delay, ui::TextStyle style) {
  const ui::Font shown = font.withMonospacedDigits();
  std::optional<CountUpParts> parts = CountUpParts::parse(text);
  if (!parts) return ui::text(std::move(text), style).font(shown);
  return ui::component("CountUpText", [text = std::move(text), shown, replayToken, delay, style,
                                       parts = *std::move(parts)](ui::Component& c) {
    // When the running count started; none once it has ended (or never ran).
    ui::State<std::optional<platform::WallTime>> startedAt =
        c.state<std::optional<platform::WallTime>>("startedAt", std::nullopt);
    const bool reduceMotion = c.environment().reduceMotion;
    auto replay = [startedAt, reduceMotion] {
      startedAt.set(reduceMotion ? std::nullopt : std::optional(platform::wallNow()));
    };
    c.onAppear(replay);
    c.onChange<int>("replayToken", replayToken, [replay](const int&, const int&) { replay(); });

    const ui::Animation curve = Motion::liquid.delay(delay);
    ui::View rolling;
    const std::optional<platform::WallTime> start = *startedAt;
    const double elapsed = start ? platform::toSeconds(platform::wallNow() - *start) : 0;
    if (start && !curve.isFinished(elapsed)) {
      c.rebuildAt(platform::monotonicNow() +
                  platform::seconds(delay + Motion::liquid.duration() - elapsed + kFrame));
      rolling = ui::timeline(platform::seconds(kFrame), [parts, curve, style, start = *start](platform::WallTime now) {
        const double t = platform::toSeconds(now - start);
        return ui::text(parts.render(curve.progress(t)), style);
      });
    } else {
      rolling = ui::text(parts.render(1), style);
    }
    // The invisible final text is the one read to assistive technology; the rolling copy over it
    // is hidden, so the figure is read once.
    return ui::text(text, style)
        .opacity(0)
        .overlay(rolling.allowsHitTesting(false).accessibilityHidden(), ui::Alignment::trailing())
        .font(shown);
  });
}

}  // namespace statusdock::panel
