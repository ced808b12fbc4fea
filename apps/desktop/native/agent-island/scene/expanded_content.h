#pragma once
// What the expanded and the idle island show, taken from the host's state so that the views
// work nothing out again and a change the shown content does not hold draws nothing.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/desktop/native/agent-island/records/display_state.h"

namespace notchbar {

struct ExpandedIslandContent {
  AgentIslandSession current;
  std::vector<AgentIslandSession> sessions;  // in the host's order
  std::vector<AgentIslandQuotaItem> quota;
  std::string displaySurface;
  double updatedAt = 0;  // milliseconds since 1970
  AgentIslandStrings strings;
  bool soundEnabled = true;
  std::string mascotSkin;

  bool operator==(const ExpandedIslandContent&) const = default;
};

// Expanded content held once for the scenes and views that show it: copying it copies a pointer,
// and two are equal when what they hold is.
class SharedExpandedContent {
 public:
  explicit SharedExpandedContent(ExpandedIslandContent content)
      : held_(std::make_shared<const ExpandedIslandContent>(std::move(content))) {}
  const ExpandedIslandContent& operator*() const { return *held_; }
  const ExpandedIslandContent* operator->() const { return held_.get(); }
  const std::shared_ptr<const ExpandedIslandContent>& shared() const { return held_; }
  bool operator==(const SharedExpandedContent& other) const { return held_ == other.held_ || *held_ == *other.held_; }

 private:
  std::shared_ptr<const ExpandedIslandContent> held_;
};

struct IdleIslandContent {
  std::vector<AgentIslandQuotaItem> quota;
  AgentIslandStrings strings;
  bool soundEnabled = true;
  std::string mascotSkin;

  bool operator==(const IdleIslandContent&) const = default;
};

// Of the state's current session; none when it has none.
inline std::optional<ExpandedIslandContent> expandedIslandContentOf(const AgentIslandDisplayState& state) {
  const AgentIslandSession* current = state.currentSession();
  if (!current) return std::nullopt;
  return ExpandedIslandContent{*current,
                               state.sessions,
                               state.displayQuota(),
                               state.displaySurface,
                               state.updatedAt,
                               state.displayStrings(),
                               state.displaySoundSettings().enabled,
                               state.displayMascotSkin()};
}

inline std::optional<SharedExpandedContent> sharedExpandedContentOf(const AgentIslandDisplayState& state) {
  std::optional<ExpandedIslandContent> content = expandedIslandContentOf(state);
  if (!content) return std::nullopt;
  return SharedExpandedContent(std::move(*content));
}

inline IdleIslandContent idleIslandContentOf(const AgentIslandDisplayState& state) {
  return IdleIslandContent{state.displayQuota(), state.displayStrings(), state.displaySoundSettings().enabled,
                           state.displayMascotSkin()};
}

}  // namespace notchbar
