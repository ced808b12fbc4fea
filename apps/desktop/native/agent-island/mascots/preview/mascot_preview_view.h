#pragma once
// The mascot preview window's views: the toolbar of choices over a grid of every skin in every
// animation state, drawn by the island's own mascot view.

#include <functional>
#include <string>
#include <vector>

#include "apps/desktop/native/agent-island/mascots/preview/mascot_preview_model.h"
#include "ui/view.h"

namespace notchbar {

inline constexpr double kAgentIslandMascotPreviewMinWidth = 720;
inline constexpr double kAgentIslandMascotPreviewMinHeight = 480;

// A segmented control: one button per option, the one equal to `selection` highlighted;
// pressing a segment hands its value to `select`.
template <class Value>
ui::View agentIslandPreviewChoice(const std::vector<AgentIslandPreviewOption<Value>>& options, const Value& selection,
                                  std::function<void(const Value&)> select);

struct AgentIslandMascotPreviewGrid {
  double size = AgentIslandMascotPreviewModel::kInitialMascotSize;
  double zoom = 1;
  bool isDark = true;
};

struct AgentIslandMascotPreviewCell {
  std::string skin;
  AgentIslandMascotAnimationState state = AgentIslandMascotAnimationState::idle;
  std::string label;
  double size = AgentIslandMascotPreviewModel::kInitialMascotSize;
  double zoom = 1;
  bool isDark = true;
};

// The side of a cell's tile, and how far a row's name column is pushed down.
double agentIslandMascotPreviewTileSide(double size, double zoom);
double agentIslandMascotPreviewNameDrop(double size, double zoom);

ui::View agentIslandMascotPreviewCellView(const AgentIslandMascotPreviewCell& cell);
// One row per catalogue skin; the animation values come from the environment.
ui::View agentIslandMascotPreviewGridView(const AgentIslandMascotPreviewGrid& grid);

// The window's root: it watches `model` (which must outlive it) and resets its choices each time
// it is shown.
ui::View agentIslandMascotPreviewView(AgentIslandMascotPreviewModel& model);

}  // namespace notchbar
