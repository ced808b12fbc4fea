#pragma once
// What a display's island shows at one moment, as its controller works it out for its views to
// draw: the layout the controller sizes the panel with, the content that layout holds, how a
// change of the island animates, and what the pointer tracking and the mascots need. The views
// work none of it out again.

#include <cstdint>
#include <optional>
#include <string>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/scene/compact_content.h"
#include "apps/desktop/native/agent-island/scene/expanded_content.h"
#include "apps/desktop/native/agent-island/scene/island_content.h"

namespace notchbar {

enum class IslandSceneAnimation {
  open,         // the open spring
  compactSnap,  // the quick spring of a snap around the notch
  none,         // a drag or resize: the island follows the pointer exactly
};

// The compact snap's spring while a snap runs; none during a drag or resize; else the open spring.
inline IslandSceneAnimation islandSceneAnimation(bool dragActive, bool snapAnimating) {
  if (snapAnimating) return IslandSceneAnimation::compactSnap;
  return dragActive ? IslandSceneAnimation::none : IslandSceneAnimation::open;
}

struct IslandScene {
  AgentIslandLayout layout;
  IslandContent content = IslandContent::idle;
  // What the compact content shows; set only while the content is compact, so that a change of
  // the session the idle or expanded island does not show draws nothing again.
  std::optional<CompactIslandContent> compact;
  IslandSceneAnimation animation = IslandSceneAnimation::open;
  bool visible = false;
  bool dragActive = false;
  std::optional<std::string> dragMode;  // "move", "resize-left", "resize-right"
  bool mascotAnimationsActive = false;
  std::int64_t mascotAnimationEpoch = 0;
  // What the expanded list and the idle island show; each set only while its content is shown.
  std::optional<SharedExpandedContent> expanded;
  std::optional<IdleIslandContent> idle;

  bool operator==(const IslandScene&) const = default;
};

}  // namespace notchbar
