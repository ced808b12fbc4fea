#include "apps/desktop/native/agent-island/views/content/island_content_view.h"

#include "apps/desktop/native/agent-island/views/compact/compact_session_view.h"
#include "apps/desktop/native/agent-island/views/filling_frame.h"
#include "ui/geometry.h"

namespace notchbar {

namespace {

ui::View compactContent(const IslandScene& scene, ui::Namespace runningMascots) {
  if (!scene.compact) return ui::emptyView();
  const CompactIslandContent& c = *scene.compact;
  return compactSessionView({c.session, c.pillSnapshot, c.reminder, scene.layout, c.mascotSkin, runningMascots});
}

}  // namespace

// The idle view and the expanded list draw here once they are built; until then their outline
// alone shows.
ui::View islandContentView(const IslandScene& scene, ui::Namespace runningMascots) {
  const AgentIslandLayout& layout = scene.layout;
  switch (scene.content) {
    case IslandContent::idle: return ui::emptyView().frame(std::nullopt, layout.height).id("idle");
    case IslandContent::expanded: return ui::emptyView().frame(fillingFromTop()).id("expanded");
    case IslandContent::compact:
      return compactContent(scene, runningMascots).frame(std::nullopt, layout.height).id("compact");
  }
  return ui::emptyView();
}

}  // namespace notchbar
