#pragma once
// What the mascot preview window shows: its five published choices and the constant tables its
// toolbar and grid are built from.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "ui/observable.h"

namespace notchbar {

enum class AgentIslandMascotPreviewAppearance { dark, light, both };

inline constexpr std::array<AgentIslandMascotPreviewAppearance, 3> kAgentIslandMascotPreviewAppearances{
    AgentIslandMascotPreviewAppearance::dark, AgentIslandMascotPreviewAppearance::light,
    AgentIslandMascotPreviewAppearance::both};

constexpr std::string_view rawValue(AgentIslandMascotPreviewAppearance appearance) {
  switch (appearance) {
    case AgentIslandMascotPreviewAppearance::dark: return "dark";
    case AgentIslandMascotPreviewAppearance::light: return "light";
    case AgentIslandMascotPreviewAppearance::both: return "both";
  }
  return "dark";
}

class AgentIslandMascotPreviewModel {
 public:
  static constexpr double kInitialMascotSize = 20;

  ui::Signal<> objectChanged;  // declared first: the values refer to it
  ui::Published<AgentIslandMascotPreviewAppearance> appearance{AgentIslandMascotPreviewAppearance::dark, objectChanged};
  ui::Published<double> mascotSize{kInitialMascotSize, objectChanged};
  ui::Published<double> zoom{1, objectChanged};
  ui::Published<bool> animationsActive{true, objectChanged};
  ui::Published<std::int64_t> animationEpoch{0, objectChanged};

  // What showing the window starts from; the epoch keeps counting.
  void resetChoices() {
    appearance.set(AgentIslandMascotPreviewAppearance::dark);
    mascotSize.set(kInitialMascotSize);
    zoom.set(1);
    animationsActive.set(true);
  }
  void replay() { animationEpoch.set(animationEpoch.get() + 1); }
};

template <class Value>
struct AgentIslandPreviewOption {
  Value value;
  std::string label;
};

struct AgentIslandMascotPreviewStateEntry {
  AgentIslandMascotAnimationState state;
  std::string_view label;
};

inline constexpr std::array<AgentIslandMascotPreviewStateEntry, 4> agentIslandMascotPreviewStates{{
    {AgentIslandMascotAnimationState::idle, "idle"},
    {AgentIslandMascotAnimationState::working, "working"},
    {AgentIslandMascotAnimationState::waitingApproval, "waitingApproval"},
    {AgentIslandMascotAnimationState::completed, "completed"},
}};

std::vector<AgentIslandPreviewOption<double>> agentIslandMascotRealSizes();
std::vector<AgentIslandPreviewOption<double>> agentIslandMascotPreviewZooms();
std::vector<AgentIslandPreviewOption<AgentIslandMascotPreviewAppearance>> agentIslandMascotPreviewAppearanceOptions();
std::vector<AgentIslandPreviewOption<bool>> agentIslandMascotPreviewAnimationOptions();

// "10 角色 × 4 状态 · 渲染 20pt".
std::string agentIslandMascotPreviewStatus(double mascotSize);

}  // namespace notchbar
