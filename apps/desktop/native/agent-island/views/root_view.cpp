#include "apps/desktop/native/agent-island/views/root_view.h"

#include <memory>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"
#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/views/content/island_content_view.h"
#include "apps/desktop/native/agent-island/views/filling_frame.h"
#include "apps/desktop/native/agent-island/views/island_animation.h"
#include "apps/desktop/native/agent-island/views/notch_shape.h"
#include "apps/desktop/native/agent-island/views/tracking_layer.h"
#include "ui/accessibility.h"
#include "ui/component.h"
#include "ui/observable.h"
#include "ui/shape_view.h"

namespace notchbar {

namespace {

// The layout as the value whose change animates the island.
base::Json animationKey(const AgentIslandLayout& l) {
  return base::Json::array({l.width, l.height, l.carrierInset, l.menuBarZoneHeight, l.topExtension, l.bottomRadius,
                            l.shadowRadius, l.shadowY, l.shadowOpacity, l.expanded, l.hasHardwareNotch, l.notchWidth});
}

std::optional<ui::Animation> animationOf(IslandSceneAnimation animation) {
  switch (animation) {
    case IslandSceneAnimation::open: return islandAnimation(kAgentIslandOpenAnimation);
    case IslandSceneAnimation::compactSnap: return islandAnimation(kAgentIslandCompactSnapAnimation);
    case IslandSceneAnimation::none: break;
  }
  return std::nullopt;
}

NotchShape outlineOf(const AgentIslandLayout& layout) {
  return NotchShape{layout.topExtension, layout.bottomRadius, layout.menuBarZoneHeight};
}

// The scene's changes told apart: those of the island around its expanded content, which
// the root builds, and those of the expanded content alone, which the expanded list follows
// where it is. A host update that changes only the sessions builds neither the island's outline
// nor its tracking again.
class SceneSplit {
 public:
  explicit SceneSplit(const ui::Published<IslandScene>& scene)
      : scene_(scene), around_(withoutExpanded(scene.get())), expanded_(scene.get().expanded) {
    changed_ = scene.subscribe([this](const IslandScene& now, const ui::Transaction& transaction) {
      IslandScene around = withoutExpanded(now);
      // A list that comes or goes is the root's to place or remove.
      const bool aroundChanged = !(around == around_) || now.expanded.has_value() != expanded_.has_value();
      const bool expandedChanged = !(now.expanded == expanded_);
      around_ = std::move(around);
      expanded_ = now.expanded;
      // The root builds the list with the rest of the island.
      if (aroundChanged) {
        aroundChanges_.notify(transaction);
      } else if (expandedChanged) {
        expandedChanges_.notify(transaction);
      }
    });
  }
  SceneSplit(const SceneSplit&) = delete;
  SceneSplit& operator=(const SceneSplit&) = delete;

  const ui::Observable& around() const { return aroundChanges_; }
  ExpandedContentFollowing expanded() const {
    return {&expandedChanges_, [&scene = scene_]() -> std::shared_ptr<const ExpandedIslandContent> {
              const auto& expanded = scene.get().expanded;
              return expanded ? expanded->shared() : nullptr;
            }};
  }

 private:
  class Changes final : public ui::Observable {
   public:
    using Observable::subscribeChanges;
    [[nodiscard]] ui::Subscription subscribeChanges(std::function<void(const ui::Transaction&)> onChange) const override {
      return signal_.subscribe(std::move(onChange));
    }
    void notify(const ui::Transaction& transaction) const { signal_.notify(transaction); }

   private:
    ui::Signal<ui::Transaction> signal_;
  };

  // A copy without the expanded content, which the compact and idle islands leave out anyway.
  static IslandScene withoutExpanded(const IslandScene& scene) {
    IslandScene around = scene;
    around.expanded.reset();
    return around;
  }

  const ui::Published<IslandScene>& scene_;
  IslandScene around_;
  std::optional<SharedExpandedContent> expanded_;
  Changes aroundChanges_;
  Changes expandedChanges_;
  ui::Subscription changed_;
};

ui::View islandBody(const IslandScene& scene, ui::Namespace runningMascots, const EventSink& eventSink,
                    const ExpandedContentFollowing& following) {
  const AgentIslandLayout& layout = scene.layout;
  const ui::Shape outline = outlineOf(layout).shape();
  ui::View shadow = ui::fill(outline, ui::Color::black())
                        .shadow(ui::Color::black().opacity(layout.shadowOpacity), layout.shadowRadius, 0, layout.shadowY);
  ui::View content = ui::zStack({islandContentView(scene, runningMascots, eventSink, following)}, ui::Alignment::top())
                         .frame(layout.width, layout.height, ui::Alignment::top())
                         .clipShape(outline);
  return ui::zStack({std::move(shadow), std::move(content)}, ui::Alignment::top());
}

}  // namespace

ui::View agentIslandRootView(const ui::Published<IslandScene>& scene, IslandViewEventSink onEvent,
                             EventSink hostEvents) {
  return ui::component("AgentIslandRootView", [&scene, split = std::make_shared<const SceneSplit>(scene),
                                               onEvent = std::move(onEvent),
                                               hostEvents = std::move(hostEvents)](ui::Component& c) {
    c.observe(split->around());
    const ui::Namespace runningMascots(c.id(), "runningMascot");
    // No geometry reader here: what a reader builds is built again with all its ancestors, so
    // every frame of the island's animations (the band of a running title, the mascot) would
    // build the whole island again. The island is placed top centre by a filling frame instead.
    {
      const IslandScene& s = scene.get();
      const AgentIslandLayout& layout = s.layout;
      // During a drag or resize the island follows the pointer exactly.
      const bool followPointer = s.animation == IslandSceneAnimation::none;

      ui::View island = islandBody(s, runningMascots, hostEvents, split->expanded())
                            .frame(layout.width, layout.height, ui::Alignment::top())
                            .frame(fillingFromTop())
                            .transaction([followPointer](ui::Transaction& t) {
                              if (!followPointer) return;
                              t.animation.reset();
                              t.disablesAnimations = true;
                            })
                            .animation(animationOf(s.animation), animationKey(layout))
                            .onTap([onEvent] { onEvent(IslandTapped{}); })
                            // Collapsed, the island reads as one button that a press expands;
                            // expanded, it is a group (a press still collapses it) whose cards and
                            // buttons are read and pressed each on its own.
                            .accessibilityElement(layout.expanded ? ui::AccessibilityChildren::contain
                                                                  : ui::AccessibilityChildren::combine)
                            .accessibilityRemoveTraits(
                                layout.expanded ? ui::traitBits(ui::AccessibilityTrait::button) : 0);

      TrackingValues tracking{layout, s.visible, s.dragActive, s.dragMode,
                              [onEvent](IslandHover hover) { onEvent(IslandHoverChanged{hover.menuBar, hover.panel}); }};
      return trackingLayer(std::move(island), std::move(tracking))
          .frame(fillingFromTop())
          .opacity(s.visible ? 1 : 0)
          .environment(kAgentIslandMascotAnimationsActive, s.mascotAnimationsActive)
          .environment(kAgentIslandMascotAnimationEpoch, s.mascotAnimationEpoch);
    }
  });
}

}  // namespace notchbar
