#pragma once
// What the expanded and the idle island show, taken from the host's state so that the views
// work nothing out again and a change the shown content does not hold draws nothing.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/desktop/native/agent-island/records/display_state.h"
#include "apps/desktop/native/agent-island/records/shared_record.h"

namespace notchbar {

struct ExpandedIslandContent {
  SharedRecord<AgentIslandSession> current;
  std::vector<SharedRecord<AgentIslandSession>> sessions;  // in the host's order
  std::vector<AgentIslandQuotaItem> quota;
  std::string displaySurface;
  double updatedAt = 0;  // milliseconds since 1970
  SharedRecord<AgentIslandStrings> strings;
  bool soundEnabled = true;
  std::string mascotSkin;

  bool operator==(const ExpandedIslandContent&) const = default;
};

// What working out a content cost: the sessions copied into records of their own, and those
// whose record the content before held, equal, and handed on.
struct ExpandedContentWork {
  int sessionsCopied = 0;
  int sessionsKept = 0;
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

namespace detail {

// The records of a content shown before, looked up by the session each holds. The host sends
// its sessions in a steady order, so a session is first looked for where the one before it was
// found, one on: a session added or removed shifts those after it, and they are found at once.
class RecordsBefore {
 public:
  explicit RecordsBefore(const ExpandedIslandContent* before) : before_(before) {}

  // The record of `before` holding a session equal to `session`, else a new one.
  SharedRecord<AgentIslandSession> recordOf(const AgentIslandSession& session, ExpandedContentWork& work) {
    if (const SharedRecord<AgentIslandSession>* kept = find(session.sessionId); kept && *kept == session) {
      ++work.sessionsKept;
      return *kept;
    }
    ++work.sessionsCopied;
    return SharedRecord<AgentIslandSession>(session);
  }

 private:
  const SharedRecord<AgentIslandSession>* find(const std::string& id) {
    if (!before_) return nullptr;
    const auto& records = before_->sessions;
    const std::size_t n = records.size();
    for (std::size_t tried = 0; tried < n; ++tried) {
      const std::size_t at = (next_ + tried) % n;
      if (records[at]->sessionId == id) {
        next_ = at + 1;
        return &records[at];
      }
    }
    return nullptr;
  }

  const ExpandedIslandContent* before_;
  std::size_t next_ = 0;
};

}  // namespace detail

// Of the state's current session; none when it has none. A session or the strings equal to
// what `before` held keep its record, so that whoever compares them reads a pointer.
inline std::optional<ExpandedIslandContent> expandedIslandContentOf(const AgentIslandDisplayState& state,
                                                                    const ExpandedIslandContent* before = nullptr,
                                                                    ExpandedContentWork* work = nullptr) {
  const AgentIslandSession* current = state.currentSession();
  if (!current) return std::nullopt;
  ExpandedContentWork counted;
  detail::RecordsBefore records(before);
  ExpandedIslandContent content;
  content.sessions.reserve(state.sessions.size());
  for (const AgentIslandSession& session : state.sessions) content.sessions.push_back(records.recordOf(session, counted));
  // The current session is one of the state's sessions.
  content.current = content.sessions[static_cast<std::size_t>(current - state.sessions.data())];
  content.quota = state.displayQuota();
  content.displaySurface = state.displaySurface;
  content.updatedAt = state.updatedAt;
  const AgentIslandStrings& strings = state.displayStrings();
  content.strings = before && before->strings == strings ? before->strings : SharedRecord<AgentIslandStrings>(strings);
  content.soundEnabled = state.displaySoundSettings().enabled;
  content.mascotSkin = state.displayMascotSkin();
  if (work) *work = counted;
  return content;
}

inline std::optional<SharedExpandedContent> sharedExpandedContentOf(const AgentIslandDisplayState& state,
                                                                    const ExpandedIslandContent* before = nullptr,
                                                                    ExpandedContentWork* work = nullptr) {
  std::optional<ExpandedIslandContent> content = expandedIslandContentOf(state, before, work);
  if (!content) return std::nullopt;
  return SharedExpandedContent(std::move(*content));
}

inline IdleIslandContent idleIslandContentOf(const AgentIslandDisplayState& state) {
  return IdleIslandContent{state.displayQuota(), state.displayStrings(), state.displaySoundSettings().enabled,
                           state.displayMascotSkin()};
}

}  // namespace notchbar
