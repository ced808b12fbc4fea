#include "apps/desktop/native/agent-island/views/content/island_content_view.h"

#include "ui/geometry.h"

namespace notchbar {

namespace {

ui::FlexibleFrame fillingFromTop() {
  ui::FlexibleFrame f;
  f.maxWidth = ui::kInfinity;
  f.maxHeight = ui::kInfinity;
  f.alignment = ui::Alignment::top();
  return f;
}

}  // namespace

// The session cards, toolbar and chips of each kind draw here; until they are built, the
// outline alone shows.
ui::View islandContentView(IslandContent kind, const AgentIslandLayout& layout) {
  switch (kind) {
    case IslandContent::idle: return ui::emptyView().frame(std::nullopt, layout.height).id("idle");
    case IslandContent::expanded: return ui::emptyView().frame(fillingFromTop()).id("expanded");
    case IslandContent::compact: return ui::emptyView().frame(std::nullopt, layout.height).id("compact");
  }
  return ui::emptyView();
}

}  // namespace notchbar
