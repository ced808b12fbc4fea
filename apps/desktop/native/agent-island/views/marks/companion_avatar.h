#pragma once
// The round marks of companions: one companion's avatar (its photo, else its glyph, on its hue),
// a group chat's avatar packing up to five of them into one circle, and a companion's status
// avatar with a breathing ring while its session runs and a badge for what awaits the person.

#include <cstddef>
#include <vector>

#include "apps/desktop/native/agent-island/records/session_records.h"
#include "ui/geometry.h"
#include "ui/view.h"

namespace notchbar {

ui::View companionAvatar(const AgentIslandCompanion& companion, double size);

// Where the members of a group avatar of `size` sit: the first five companions at most, each a
// circle of side `memberSide` with its top-left corner at `offsets[i]` from the group's, ringed
// in black `ringWidth` wide. With fewer than two members nothing is placed this way.
struct GroupAvatarPlacement {
  std::size_t shown = 0;
  double memberSide = 0;
  double ringWidth = 0;
  std::vector<ui::Point> offsets;
};
GroupAvatarPlacement groupAvatarPlacement(std::size_t companions, double size);

ui::View groupAvatar(const AgentIslandGroupChat& group, double size);

ui::View companionStatusAvatar(const AgentIslandSession& session, const AgentIslandCompanion& companion, double size);

}  // namespace notchbar
