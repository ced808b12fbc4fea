#include "apps/desktop/native/agent-island/views/content/island_content_view.h"

#include "apps/desktop/native/agent-island/views/compact/compact_session_view.h"
#include "apps/desktop/native/agent-island/views/expanded/expanded_sessions_view.h"
#include "apps/desktop/native/agent-island/views/idle/idle_island_view.h"
#include "apps/desktop/native/agent-island/views/filling_frame.h"
#include "ui/geometry.h"

namespace notchbar {

namespace {

ui::View compactContent(const IslandScene& scene, ui::Namespace runningMascots) {
  if (!scene.compact) return ui::emptyView();
  const CompactIslandContent& c = *scene.compact;
  return compactSessionView({c.session, c.pillSnapshot, c.reminder, scene.layout, c.mascotSkin, runningMascots});
}

ui::View idleContent(const IslandScene& scene, const EventSink& eventSink) {
  if (!scene.idle) return ui::emptyView();
  const IdleIslandContent& c = *scene.idle;
  return idleIslandView({scene.layout, c.quota, c.strings, c.soundEnabled, c.mascotSkin, eventSink});
}

ui::View expandedContent(const IslandScene& scene, ui::Namespace runningMascots, const EventSink& eventSink,
                         const ExpandedContentFollowing& following) {
  if (!scene.expanded) return ui::emptyView();
  return expandedSessionsView(scene.expanded->shared(), scene.layout, runningMascots, eventSink, following);
}

}  // namespace

ui::View islandContentView(const IslandScene& scene, ui::Namespace runningMascots, const EventSink& eventSink,
                           const ExpandedContentFollowing& following) {
  const AgentIslandLayout& layout = scene.layout;
  switch (scene.content) {
    case IslandContent::idle: return idleContent(scene, eventSink).frame(std::nullopt, layout.height).id("idle");
    case IslandContent::expanded:
      return expandedContent(scene, runningMascots, eventSink, following).frame(fillingFromTop()).id("expanded");
    case IslandContent::compact:
      return compactContent(scene, runningMascots).frame(std::nullopt, layout.height).id("compact");
  }
  return ui::emptyView();
}

}  // namespace notchbar
