#include "apps/desktop/native/agent-island/mascots/mascot_view.h"

#include "apps/desktop/native/agent-island/mascots/sprite_mascot_view.h"
#include "apps/desktop/native/agent-island/mascots/wimbly_mascot_view.h"

namespace notchbar {

ui::View agentIslandMascotView(const std::string& skin, AgentIslandMascotAnimationState state, double size) {
  if (auto config = AgentIslandMascotCatalog::spriteConfig(skin)) return spriteMascotView(size, state, std::move(*config));
  return wimblyMascotView(size, state);
}

}  // namespace notchbar
