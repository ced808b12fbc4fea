#include "apps/desktop/native/agent-island/views/expanded/row/session_summary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "apps/desktop/native/agent-island/views/expanded/row/card_text.h"
#include "base/text.h"

namespace notchbar {
namespace {

// Placeholders are plain ASCII, so only ASCII letters need folding to compare with them.
std::string lowerCased(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return out;
}

// The byte length of a line break starting at `i`, 0 where none starts: line feed, vertical
// tab, form feed, carriage return, next line, line separator, paragraph separator.
std::size_t lineBreakAt(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b >= 0x0A && b <= 0x0D) return 1;
  if (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x85) return 2;
  if (b == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
      (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9))
    return 3;
  return 0;
}

std::string stripCompacted(std::string_view text) { return stripLeadingPromptSymbol(compactText(text)); }

}  // namespace

std::string compactText(std::string_view text) {
  std::string out;
  std::size_t start = 0;
  const auto take = [&](std::size_t end) {
    const std::string_view piece = base::trimWhiteSpace(text.substr(start, end - start));
    if (piece.empty()) return;
    if (!out.empty()) out += ' ';
    out += piece;
  };
  for (std::size_t i = 0; i < text.size();) {
    if (const std::size_t n = lineBreakAt(text, i)) {
      take(i);
      i += n;
      start = i;
    } else {
      ++i;
    }
  }
  take(text.size());
  return out;
}

std::string stripLeadingPromptSymbol(std::string_view text) {
  std::string t = trimmed(text);
  if (t.starts_with("$ ") || t.starts_with("> ")) t.erase(0, 2);
  return t;
}

bool isMeaningfulExpandedTitle(std::string_view title) {
  if (title.empty()) return false;
  static constexpr std::array<std::string_view, 6> kPlaceholders{
      "untitled", "codex", "claude", "claude code", "agent", kNewConversationPlaceholderTitle};
  const std::string lower = lowerCased(title);
  return std::find(kPlaceholders.begin(), kPlaceholders.end(), lower) == kPlaceholders.end();
}

bool isGenericRunningStatusDetail(std::string_view text) {
  std::string_view t = base::trimWhiteSpace(text);
  while (!t.empty() && t.front() == '.') t.remove_prefix(1);
  while (!t.empty() && t.back() == '.') t.remove_suffix(1);
  const std::string lower = lowerCased(t);
  return lower == "generating" || lower == "thinking" || lower == "running" || lower == "still running";
}

std::optional<AgentIslandActivityLine> latestActivityLine(const AgentIslandSession& session,
                                                          const std::set<std::string, std::less<>>& kinds) {
  for (auto it = session.activityLines.rbegin(); it != session.activityLines.rend(); ++it) {
    if (kinds.contains(it->kind) && !compactText(it->text).empty()) return *it;
  }
  return std::nullopt;
}

std::optional<ExpandedRowSummary> messagePreviewSummary(const AgentIslandSession& session) {
  if (!session.messagePreview) return std::nullopt;
  std::string text = stripCompacted(session.messagePreview->text);
  if (text.empty()) return std::nullopt;
  if (session.messagePreview->kind == "user") return ExpandedRowSummary{std::move(text), true};
  if (session.messagePreview->kind == "assistant") return ExpandedRowSummary{std::move(text), false};
  return std::nullopt;
}

std::string bestInteractionSummary(const AgentIslandSession& session, const AgentIslandStrings& strings) {
  // A detail of blanks still wins: the host chose to say nothing more.
  if (!session.detail.empty()) return stripLeadingPromptSymbol(session.detail);
  const std::string kind = session.interactionKind.value_or("");
  if (kind == "permission") return strings.awaitingPermission;
  if (kind == "plan_review") return strings.awaitingPlan;
  if (kind == "ask_user_question") return strings.awaitingQuestion;
  return strings.needsInput;
}

std::string bestCompletedSummary(const AgentIslandSession& session, const AgentIslandStrings& strings) {
  if (const auto line = latestActivityLine(session, {"assistant"})) return stripCompacted(line->text);
  if (const auto line = latestActivityLine(session, {"status", "tool"})) {
    std::string t = stripCompacted(line->text);
    if (lowerCased(t) != "done") return t;
  }
  if (session.compactDetail.empty()) return strings.completed;
  return stripLeadingPromptSymbol(session.compactDetail);
}

std::string bestErrorSummary(const AgentIslandSession& session, const AgentIslandStrings& strings) {
  if (!session.detail.empty()) return stripLeadingPromptSymbol(session.detail);
  if (const auto line = latestActivityLine(session, {"status", "assistant", "tool"})) return stripCompacted(line->text);
  return strings.error;
}

ExpandedRowSummary bestRunningSummary(const AgentIslandSession& session, const AgentIslandStrings& strings) {
  if (auto preview = messagePreviewSummary(session)) return *preview;
  const std::string detail = stripLeadingPromptSymbol(session.detail);
  if (!detail.empty() && !isGenericRunningStatusDetail(detail)) return {detail, false};
  if (const auto line = latestActivityLine(session, {"assistant", "status", "tool"}))
    return {stripCompacted(line->text), false};
  if (const auto line = latestActivityLine(session, {"user"})) return {stripCompacted(line->text), true};
  // A generic detail still says more than the bare status.
  if (!detail.empty()) return {detail, false};
  return {expandedStatusText(session, strings), false};
}

ExpandedRowSummary expandedRowSummary(const AgentIslandSession& session, const AgentIslandStrings& strings) {
  if (session.phase == "needs-interaction") return {bestInteractionSummary(session, strings), false};
  if (session.phase == "completed") {
    if (auto preview = messagePreviewSummary(session)) return *preview;
    return {bestCompletedSummary(session, strings), false};
  }
  if (session.phase == "error") return {bestErrorSummary(session, strings), false};
  return bestRunningSummary(session, strings);
}

std::string sourceLabel(std::string_view agentKind) {
  const std::string lower = lowerCased(agentKind);
  if (lower.find("codex") != std::string::npos) return "Codex";
  if (lower.find("claude") != std::string::npos) return "Claude";
  if (lower == "pi") return "Pi";
  if (!agentKind.empty()) return std::string(agentKind);
  return "Agent";
}

std::string elapsedLabel(double startedAt, double updatedAt) {
  // Host times are any doubles: a difference that is not a number counts as none, and one past
  // what a whole count of seconds can hold is held at its largest.
  const double difference = updatedAt - startedAt;
  const double wholeSeconds = std::isnan(difference) ? 0 : std::trunc(std::max(0.0, difference) / 1000);
  constexpr double kLargest = 9.0e18;  // below the 64-bit limit, exactly representable
  const auto seconds = static_cast<std::int64_t>(std::min(wholeSeconds, kLargest));
  if (seconds < 60) return std::to_string(std::max<std::int64_t>(seconds, 1)) + "s";
  if (seconds < 3600) return std::to_string(seconds / 60) + "m";
  return std::to_string(seconds / 3600) + "h";
}

std::string expandedStatusText(const AgentIslandSession& session, const AgentIslandStrings& strings) {
  if (session.phase == "completed") return strings.completed;
  if (!session.detail.empty()) return session.detail;
  if (session.phase == "needs-interaction") return strings.needsInput;
  if (session.phase == "error") return strings.error;
  return strings.running;
}

}  // namespace notchbar
