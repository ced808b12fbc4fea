#pragma once
// The words a session row shows beside its title: the one grey line that says what the session
// is doing or did last, the agent's source label, the elapsed time and the status texts. Pure
// rules of a session and the display's strings; no state, no view.

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "apps/desktop/native/agent-island/records/display_strings.h"
#include "apps/desktop/native/agent-island/records/session_records.h"

namespace notchbar {

struct ExpandedRowSummary {
  std::string text;     // before it is folded onto one line
  bool isUser = false;  // the person wrote it

  bool operator==(const ExpandedRowSummary&) const = default;
};

// The lines of a text, each trimmed, the blank ones dropped, joined by one space.
std::string compactText(std::string_view text);
// Trimmed, then without one leading "$ " or "> " (a shell or quote prompt).
std::string stripLeadingPromptSymbol(std::string_view text);

// False for the empty title and the placeholders a host gives a session it has not named yet.
bool isMeaningfulExpandedTitle(std::string_view title);
// "thinking…"-like details that say nothing of the work itself.
bool isGenericRunningStatusDetail(std::string_view text);

// The newest activity line of one of `kinds` with something to show.
std::optional<AgentIslandActivityLine> latestActivityLine(const AgentIslandSession& session,
                                                          const std::set<std::string, std::less<>>& kinds);
std::optional<ExpandedRowSummary> messagePreviewSummary(const AgentIslandSession& session);

std::string bestInteractionSummary(const AgentIslandSession& session, const AgentIslandStrings& strings);
std::string bestCompletedSummary(const AgentIslandSession& session, const AgentIslandStrings& strings);
std::string bestErrorSummary(const AgentIslandSession& session, const AgentIslandStrings& strings);
ExpandedRowSummary bestRunningSummary(const AgentIslandSession& session, const AgentIslandStrings& strings);
ExpandedRowSummary expandedRowSummary(const AgentIslandSession& session, const AgentIslandStrings& strings);

// "Codex", "Claude", "Pi", the kind itself, or "Agent" for none.
std::string sourceLabel(std::string_view agentKind);
// "12s", "3m", "2h" between two times in milliseconds since 1970; never below 1s, and any pair
// of times, however far apart, reversed or not numbers, gives a label.
std::string elapsedLabel(double startedAt, double updatedAt);

// The status line of a session row.
std::string expandedStatusText(const AgentIslandSession& session, const AgentIslandStrings& strings);

// The title the host gives a new conversation, lower-cased.
inline constexpr std::string_view kNewConversationPlaceholderTitle = "new conversation";

}  // namespace notchbar
