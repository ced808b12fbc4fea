#include "apps/desktop/native/agent-island/layout/pill_badge_metrics.h"

#include <algorithm>
#include <string_view>

#include "apps/desktop/native/agent-island/scene/constants.h"
#include "base/text.h"

namespace notchbar::PillBadge {

namespace {

ui::Color color(RgbColor c) { return ui::Color::rgb(c.red, c.green, c.blue); }

// A badge is laid out on every update, and ICU's break iterator costs more to open than the
// rest of the layout; printable ASCII (the counts) has one character per byte.
std::size_t characterCount(std::string_view text) {
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
  return plain ? text.size() : base::graphemeCount(text);
}

}  // namespace

std::vector<Run> runs(const AgentIslandPillSnapshot& snapshot) {
  const auto attention = snapshot.attentionCount;
  const auto running = snapshot.runningSessionCount;
  const ui::Color attentionColor =
      color(snapshot.pendingInteractionCount > 0 ? kAgentIslandBlue : kAgentIslandUnreadGreen);
  const ui::Color runningColor = color(kAgentIslandOrange);
  if (attention > 0 && running > 0) {
    return {{std::to_string(attention), attentionColor},
            {"\u00B7", ui::Color::white(1, 0.42)},
            {std::to_string(running), runningColor}};
  }
  if (attention > 0) return {{std::to_string(attention), attentionColor}};
  if (running > 0) return {{std::to_string(running), runningColor}};
  return {{std::to_string(std::max<std::int64_t>(snapshot.sessionCount, 1)), ui::Color::white(1, 0.92)}};
}

Metrics metrics(const AgentIslandPillSnapshot& snapshot, bool compact) {
  Metrics m;
  for (auto& run : runs(snapshot)) m.segments.push_back(std::move(run.text));
  const bool several = m.segments.size() >= 2;
  m.fontSize = compact ? 10 : 11;
  m.minWidth = compact ? (several ? 30 : 22) : (several ? 34 : 24);
  return m;
}

double intrinsicWidth(const AgentIslandPillSnapshot& snapshot, bool compact) {
  const Metrics m = metrics(snapshot, compact);
  double text = 0;
  for (const auto& segment : m.segments) text += 7.0 * static_cast<double>(characterCount(segment)) + 1;
  const double gaps = static_cast<double>(m.segments.size()) - 1;
  return std::max(m.minWidth, text + gaps + 4);
}

}  // namespace notchbar::PillBadge
