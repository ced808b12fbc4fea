#pragma once
// Drives the island of one display: takes each update's state and carrier frame, finds and
// measures the display's screen, lays the island out once, writes the display's model and the
// scene its views draw, and places, shows or hides its panel, growing the panel before the
// content grows and shrinking it only after a collapsing content has animated. An update is
// shown within the call that applies it. What the user does on the views comes back as events.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/model/island_model.h"
#include "apps/desktop/native/agent-island/records/display_state.h"
#include "apps/desktop/native/agent-island/records/geometry_records.h"
#include "apps/desktop/native/agent-island/runtime/drag_interaction.h"
#include "apps/desktop/native/agent-island/runtime/island_click.h"
#include "apps/desktop/native/agent-island/runtime/island_panel.h"
#include "apps/desktop/native/agent-island/runtime/pointer_hit.h"
#include "apps/desktop/native/agent-island/runtime/width_rules.h"
#include "apps/desktop/native/agent-island/scene/event_sink.h"
#include "apps/desktop/native/agent-island/scene/island_view_event.h"
#include "apps/desktop/native/agent-island/screens/screen_metrics_provider.h"
#include "platform/cursor.h"
#include "platform/event_monitors.h"
#include "platform/notifications.h"
#include "platform/runloop.h"
#include "platform/screens.h"

namespace notchbar {

// How a carrier frame names its screen, the surest first.
enum class ScreenMatch { byNumber, byBounds, bySize };

struct MatchedScreen {
  std::size_t index = 0;
  ScreenMatch by = ScreenMatch::byNumber;
};

// The screen a carrier frame names: by display number, else by bounds (x, width and height
// within a point), else by size; none when no screen answers to it.
std::optional<MatchedScreen> screenNamedByFrame(const platform::ScreenConfiguration& screens,
                                                const AgentIslandCarrierFrame& frame);
std::optional<std::size_t> screenMatchingFrame(const platform::ScreenConfiguration& screens,
                                               const AgentIslandCarrierFrame& frame);

// The screen a carrier frame is placed on: the one it names, else the main screen, else the
// first; none without screens.
std::optional<std::size_t> screenForFrame(const platform::ScreenConfiguration& screens,
                                          const AgentIslandCarrierFrame& frame);

// The carrier rectangle in screen coordinates. The host measures y down from the top of its
// display; screens measure y up from the bottom. Without a screen x and y are kept as given.
platform::Rect carrierFrameInScreenSpace(const AgentIslandCarrierFrame& frame, const platform::Screen* screen);

// The island centred on a notched screen (within 2 points) lays itself out around the notch.
bool hardwareNotchLayoutApplies(const AgentIslandScreenMetrics& metrics, const platform::Rect& carrier,
                                const platform::Screen* screen);

struct IslandControllerOptions {
  bool debugLoggingEnabled = false;  // "debug" events describe frame changes and drags
  // Whether a point of the screens' space lies on the island of any display; unset: this one's.
  std::function<bool(platform::Point)> containsAnyPanel{};
  // Reads the screens afresh (the screen-metrics event, a changed screen setup).
  std::function<ScreenReading()> readScreens{};
};

// The cursor the island asks for.
enum class PanelCursorKind { system, frameResizeLeft, frameResizeRight };

class AgentIslandController {
 public:
  using Options = IslandControllerOptions;

  explicit AgentIslandController(EventSink eventSink, Options options = {});
  AgentIslandController(const AgentIslandController&) = delete;
  AgentIslandController& operator=(const AgentIslandController&) = delete;
  ~AgentIslandController();

  // The state is kept as the model's (or the deferred update's) own value. Hands back the state
  // it replaced (an empty one where it replaced none; the given one when closed), for the caller
  // to free where it chooses.
  AgentIslandDisplayState apply(AgentIslandDisplayState&& state, const AgentIslandCarrierFrame& frame,
                                const ScreenReading& screens);
  // Makes the controller inert: no delayed frame change is left, the mascots stop animating and
  // the panel is ordered out.
  void close();
  // Lets go of what the panel's views' host keeps for views that are gone.
  void giveBackMemory();
  // Whether the panel's views are on their way somewhere.
  bool viewsMoving() const;
  // What the user did on the island's views: a hover change is reported like the controller's
  // own; a tap asks what a tap on the island as drawn asks (shared with the press handling).
  void receive(const IslandViewEvent& event);

  const AgentIslandModel& model() const { return model_; }
  AgentIslandModel& model() { return model_; }
  // Every event of this display's island goes here.
  const EventSink& eventSink() const { return eventSink_; }
  const std::optional<AgentIslandCarrierFrame>& lastCarrierFrame() const { return lastCarrierFrame_; }
  // The carrier rectangle of the latest apply, in screen coordinates.
  const std::optional<platform::Rect>& lastScreenFrame() const { return lastScreenFrame_; }
  const AgentIslandLayout& lastLayout() const { return lastLayout_; }
  // How many times this controller has laid the island out.
  std::uint64_t layoutCount() const { return layoutCount_; }
  // The panel; none when the window server refused it.
  const platform::app::Window* panel() const { return panel_ ? &panel_->window() : nullptr; }
  // The zone of this island at a point of the screens' space, as laid out by the latest update.
  PanelPointerHit hitTestInteraction(platform::Point screenPoint) const;
  bool contains(platform::Point screenPoint) const { return hitTestInteraction(screenPoint) != PanelPointerHit::outside; }
  // The frame a delayed shrink will set; none while no shrink waits.
  const std::optional<platform::Rect>& pendingCarrierFrame() const { return pendingCarrierFrame_; }

  // The pointer, as the monitors and the poller hand it over (screens' space). A press with the
  // left button starts a press or drag; a drag event moves it on; a release ends it.
  void pointerPressed(platform::Point at, bool leftButton, bool local);
  void pointerMoved(platform::Point at);
  void pointerDragged(platform::Point at);
  void pointerReleased(platform::Point at);
  // Reports a hover pair once per change (the tracking layer's reports come here too).
  void emitHover(bool menuBar, bool panel);

  const std::optional<PanelDragInteraction>& dragInteraction() const { return dragInteraction_; }
  const std::optional<PanelDragInteraction>& pendingMoveInteraction() const { return pendingMoveInteraction_; }
  bool interactionPollerRunning() const { return interactionPollTimer_ != nullptr; }
  bool globalMoveMonitorInstalled() const { return globalMoveMonitor_ != nullptr; }

  // What working out the expanded content of the latest state cost; nothing where the state has
  // no current session or no expanded island asked for it.
  const ExpandedContentWork& expandedContentWork() const { return expandedWork_; }

  // The width and centre rules with this island's screen and model.
  WidthRuleContext widthRules() const;

 private:
  AgentIslandDisplayState applyUpdate(AgentIslandDisplayState&& state, const AgentIslandCarrierFrame& frame,
                                      const ScreenReading& screens);
  AgentIslandLayout layOut(const AgentIslandLayout::Inputs& inputs);
  // The island as the model describes it now, at the model's carrier width.
  AgentIslandLayout layOutFromModel();
  // Hands the views the scene of the model as it is now with `layout` (laid out from it), made
  // with `transaction`; an equal scene is not handed again. Without a layout, the island keeps
  // the one it shows.
  void publishScene(const AgentIslandLayout& layout, const ui::Transaction& transaction = {});
  void publishScene();
  std::optional<SharedExpandedContent> expandedOfState();
  void setPanelFrame(const platform::Rect& frame);
  void cancelPendingCarrierFrame();
  void scheduleCarrierFrame(const platform::Rect& frame, platform::Duration delay);
  // Hands back the state the model held.
  AgentIslandDisplayState updateModel(AgentIslandDisplayState&& state, const AgentIslandCarrierFrame& frame,
                                      const AgentIslandScreenMetrics& metrics, bool hardwareNotchLayout,
                                      const AgentIslandLayout& layout);
  // The screen of the latest carrier frame, from the reading taken with it.
  void rememberScreen(const ScreenReading& screens, std::optional<std::size_t> index);

  // Pointer monitors, observers, the poller, hover and the cursor.
  void installEventMonitors();
  void removeEventMonitors();
  void refreshGlobalMoveMonitor();
  void stopGlobalMoveMonitor();
  void refreshInteractionPoller();
  void stopInteractionPoller();
  void pollInteraction();
  void handleMouseMoved(platform::Point at, PanelPointerHit hit, bool force);
  void updateCursor(PanelPointerHit hit);
  void showCursor(PanelCursorKind kind);
  void scheduleScreenMetricsPublish(bool forceRefresh);
  void publishScreenMetrics(bool forceRefresh);

  // Drags and resizes.
  void beginDragInteraction(platform::Point at, PanelPointerHit hit);
  void activateDragInteraction(const PanelDragInteraction& interaction, platform::Point at);
  void continueDrag(platform::Point at, const PanelDragInteraction& interaction);
  void finishDrag(platform::Point at);
  void finishPendingMove(platform::Point at);
  void applyDeferredUpdate(bool fromPanel);
  void pushDragCursor(const PanelDragInteraction& interaction);
  void reinforceDragCursor(PanelCursorKind kind);
  void applyInteractiveFrame(const platform::Rect& frame, bool animatedSnap);
  void emitDragDebug(std::string_view name, const PanelDragInteraction& interaction, const platform::Rect& frame,
                     double contentWidth, std::optional<platform::Point> at);

  // Snaps and the "layout" event.
  void beginCompactSnapLayoutAnimation();
  void animateCompactSnapFrame(const platform::Rect& frame);
  void emitLayoutPreference(const platform::Rect& frame, double contentWidth, bool force, bool snapCenter);
  void emitApplyDebug(const AgentIslandDisplayState& from, const AgentIslandDisplayState& to,
                      const platform::Rect& target, const platform::Rect& panel, const AgentIslandCarrierFrame& frame,
                      double layoutWidth);

  // Declared before the panel, whose views refer to them.
  AgentIslandModel model_;
  EventSink eventSink_;
  Options options_;
  IslandClickDecision clicks_;
  std::unique_ptr<AgentIslandPanel> panel_;

  std::optional<AgentIslandCarrierFrame> lastCarrierFrame_;
  std::optional<platform::Rect> lastScreenFrame_;
  std::optional<double> lastScreenTop_;  // of the screen the latest carrier frame named
  std::optional<platform::Rect> lastCocoaFrame_;  // the panel frame last set
  AgentIslandLayout lastLayout_;
  std::uint64_t layoutCount_ = 0;
  std::optional<double> lastCompactIslandWidth_;
  std::optional<platform::Rect> pendingCarrierFrame_;
  std::unique_ptr<platform::Timer> pendingCarrierFrameTimer_;

  // The screen the island is on now (none without screens), as of the latest reading.
  std::optional<platform::Rect> currentScreen_;
  bool currentScreenHasSystemIsland_ = false;

  // An update that came during a press or drag: applied when it ends.
  struct DeferredUpdate {
    AgentIslandDisplayState state;
    AgentIslandCarrierFrame frame;
    ScreenReading screens;
  };
  std::optional<PanelDragInteraction> pendingMoveInteraction_;
  std::optional<PanelDragInteraction> dragInteraction_;
  std::optional<DeferredUpdate> deferredUpdate_;
  bool didApplyDragLayout_ = false;
  CompactWidthSnapMode lastInteractiveSnapMode_ = CompactWidthSnapMode::free;
  std::optional<platform::Rect> activeSnapAnimationTargetFrame_;
  std::uint64_t snapAnimationGeneration_ = 0;
  std::unique_ptr<platform::Timer> snapAnimationEndTimer_;
  double lastLayoutEmitTime_ = -1e9;
  double lastDragDebugTime_ = 0;
  double lastMoveTime_ = -1e9;
  bool lastMenuBarHover_ = false;
  bool lastPanelHover_ = false;
  PanelCursorKind activeCursorKind_ = PanelCursorKind::system;
  std::optional<PanelCursorKind> pushedCursorKind_;

  std::unique_ptr<platform::app::EventMonitor> globalClickMonitor_;
  std::unique_ptr<platform::app::EventMonitor> localClickMonitor_;
  std::unique_ptr<platform::app::EventMonitor> globalMoveMonitor_;
  std::unique_ptr<platform::app::EventMonitor> localMoveMonitor_;
  std::unique_ptr<platform::app::EventMonitor> globalMouseUpMonitor_;
  std::unique_ptr<platform::app::EventMonitor> localMouseUpMonitor_;
  std::unique_ptr<platform::app::NotificationObserver> screenParameterObserver_;
  std::unique_ptr<platform::app::NotificationObserver> workspaceWakeObserver_;
  std::unique_ptr<platform::app::NotificationObserver> activeSpaceObserver_;
  std::unique_ptr<platform::app::NotificationObserver> activeApplicationObserver_;
  std::unique_ptr<platform::Timer> screenMetricsTimer_;
  bool pendingScreenMetricsForceRefresh_ = false;
  std::unique_ptr<platform::Timer> interactionPollTimer_;
  // Blocks queued by monitors and observers hold this weakly: a controller gone, they do nothing.
  std::shared_ptr<AgentIslandController*> self_ = std::make_shared<AgentIslandController*>(this);
  bool closed_ = false;

  // The expanded content worked out from the model's state, until the state changes: a scene
  // published again for the same state (a new layout, a hover) shares it, copying and comparing
  // no session again. Kept when the state changes, for the next content to take the records of
  // the sessions it holds again.
  std::optional<SharedExpandedContent> expandedOfState_;
  bool expandedOfStateStale_ = true;
  std::optional<SharedExpandedContent> lastExpanded_;  // the latest content worked out
  ExpandedContentWork expandedWork_;
  ui::Subscription stateChanged_ =
      model_.state.subscribe([this](const AgentIslandDisplayState&) {
        expandedOfStateStale_ = true;
        expandedWork_ = {};
      });
};

}  // namespace notchbar
