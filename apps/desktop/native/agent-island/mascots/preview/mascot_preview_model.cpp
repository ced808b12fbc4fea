#include "apps/desktop/native/agent-island/mascots/preview/mascot_preview_model.h"

#include <cmath>

#include "apps/desktop/native/agent-island/mascots/mascot_catalog.h"

namespace notchbar {

std::vector<AgentIslandPreviewOption<double>> agentIslandMascotRealSizes() {
  return {{16, "16 收起"}, {18, "18 紧凑"}, {20, "20 展开"}, {40, "40 设置页"}};
}

std::vector<AgentIslandPreviewOption<double>> agentIslandMascotPreviewZooms() {
  std::vector<AgentIslandPreviewOption<double>> zooms;
  for (int zoom : {1, 2, 3, 4, 6, 8}) zooms.push_back({static_cast<double>(zoom), std::to_string(zoom) + "\u00D7"});
  return zooms;
}

std::vector<AgentIslandPreviewOption<AgentIslandMascotPreviewAppearance>> agentIslandMascotPreviewAppearanceOptions() {
  return {{AgentIslandMascotPreviewAppearance::dark, "Dark"},
          {AgentIslandMascotPreviewAppearance::light, "Light"},
          {AgentIslandMascotPreviewAppearance::both, "两种模式"}};
}

std::vector<AgentIslandPreviewOption<bool>> agentIslandMascotPreviewAnimationOptions() {
  return {{true, "播放"}, {false, "暂停"}};
}

std::string agentIslandMascotPreviewStatus(double mascotSize) {
  return std::to_string(AgentIslandMascotCatalog::skins.size()) + " 角色 × " +
         std::to_string(agentIslandMascotPreviewStates.size()) + " 状态 · 渲染 " +
         std::to_string(static_cast<long long>(std::llround(mascotSize))) + "pt";
}

}  // namespace notchbar
