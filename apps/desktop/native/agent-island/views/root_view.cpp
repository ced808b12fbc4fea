#include "apps/desktop/native/agent-island/views/root_view.h"

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/content/island_content_view.h"
#include "apps/desktop/native/agent-island/views/island_animation.h"
#include "apps/desktop/native/agent-island/views/notch_shape.h"
#include "apps/desktop/native/agent-island/views/tracking_layer.h"
#include "ui/component.h"
#include "ui/shape_view.h"

namespace notchbar {

namespace {

// The layout as the value whose change animates the island.
base::Json animationKey(const AgentIslandLayout& l) {
  return base::Json::array({l.width, l.height, l.carrierInset, l.menuBarZoneHeight, l.topExtension, l.bottomRadius,
                            l.shadowRadius, l.shadowY, l.shadowOpacity, l.expanded, l.hasHardwareNotch, l.notchWidth});
}

// Takes all the space offered, its content at the top.
ui::FlexibleFrame fillingFromTop() {
  ui::FlexibleFrame f;
  f.maxWidth = ui::kInfinity;
  f.maxHeight = ui::kInfinity;
  f.alignment = ui::Alignment::top();
  return f;
}

NotchShape outlineOf(const AgentIslandLayout& layout) {
  return NotchShape{layout.topExtension, layout.bottomRadius, layout.menuBarZoneHeight};
}

ui::View islandBody(const AgentIslandModel& model, const AgentIslandLayout& layout) {
  const ui::Shape outline = outlineOf(layout).shape();
  ui::View shadow = ui::fill(outline, ui::Color::black())
                        .shadow(ui::Color::black().opacity(layout.shadowOpacity), layout.shadowRadius, 0, layout.shadowY);
  ui::View content = ui::zStack({islandContentView(islandContentFor(model.state.get(), layout), layout)}, ui::Alignment::top())
                         .frame(layout.width, layout.height, ui::Alignment::top())
                         .compositingGroup()
                         .clipShape(outline);
  return ui::zStack({std::move(shadow), std::move(content)}, ui::Alignment::top());
}

void observeModel(ui::Component& c, const AgentIslandModel& m) {
  for (const ui::Observable* o : std::initializer_list<const ui::Observable*>{
           &m.state, &m.carrierWidth, &m.preferredContentWidth, &m.notchBaselineHeight, &m.screenMetrics,
           &m.hardwareNotchLayoutEnabled, &m.mascotAnimationsActive, &m.mascotAnimationEpoch, &m.locallyHovered,
           &m.layoutDragActive, &m.layoutSnapAnimating, &m.layoutDragMode}) {
    c.observe(*o);
  }
}

}  // namespace

AgentIslandLayout layoutFromModel(const AgentIslandModel& model, double availableWidth) {
  return AgentIslandLayout::compute({model.state.get(), availableWidth, model.locallyHovered.get(),
                                     model.notchBaselineHeight.get(), model.screenMetrics.get(),
                                     model.hardwareNotchLayoutEnabled.get(), model.preferredContentWidth.get()});
}

ui::View agentIslandRootView(AgentIslandModel& model, IslandHoverHandler onHover, IslandClickDecision& clicks) {
  return ui::component("AgentIslandRootView", [&model, onHover = std::move(onHover), &clicks](ui::Component& c) {
    observeModel(c, model);
    const bool dragActive = model.layoutDragActive.get();
    const bool snapAnimating = model.layoutSnapAnimating.get();
    // Only what the island needs of the state, not a copy of the whole state for every rebuild.
    const bool visible = model.state.get().visible;

    return ui::geometryReader([&model, &clicks, onHover, dragActive, snapAnimating, visible](ui::Size size) {
      const AgentIslandLayout layout = layoutFromModel(model, size.width);
      std::optional<ui::Animation> animation = islandAnimation(kAgentIslandOpenAnimation);
      if (snapAnimating) {
        animation = islandAnimation(kAgentIslandCompactSnapAnimation);
      } else if (dragActive) {
        animation.reset();
      }
      // During a drag or resize the island follows the pointer exactly.
      const bool followPointer = dragActive && !snapAnimating;

      ui::View island = islandBody(model, layout)
                            .frame(layout.width, layout.height, ui::Alignment::top())
                            .position(size.width / 2, layout.height / 2)
                            .transaction([followPointer](ui::Transaction& t) {
                              if (!followPointer) return;
                              t.animation.reset();
                              t.disablesAnimations = true;
                            })
                            .animation(animation, animationKey(layout))
                            .onTap([&clicks, layout] { clicks.decide(tapRequest(layout)); });

      TrackingValues tracking{layout, visible, dragActive, model.layoutDragMode.get(),
                              [onHover](IslandHover hover) { onHover(hover.menuBar, hover.panel); }};
      return trackingLayer(std::move(island), std::move(tracking))
          .frame(fillingFromTop())
          .opacity(visible ? 1 : 0)
          .environment(kAgentIslandMascotAnimationsActive, model.mascotAnimationsActive.get())
          .environment(kAgentIslandMascotAnimationEpoch, model.mascotAnimationEpoch.get());
    });
  });
}

}  // namespace notchbar
