#pragma once
// Drives the island of one display: takes each update's state and carrier frame, finds and
// measures the display's screen, lays the island out, writes the display's model and places,
// shows or hides its panel, growing the panel before the content grows and shrinking it only
// after a collapsing content has animated. Main thread only.

#include <cstddef>
#include <memory>
#include <optional>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/model/island_model.h"
#include "apps/desktop/native/agent-island/records/display_state.h"
#include "apps/desktop/native/agent-island/records/geometry_records.h"
#include "apps/desktop/native/agent-island/runtime/event_sink.h"
#include "apps/desktop/native/agent-island/runtime/island_panel.h"
#include "apps/desktop/native/agent-island/runtime/pointer_hit.h"
#include "apps/desktop/native/agent-island/screens/screen_metrics_provider.h"
#include "apps/desktop/native/agent-island/views/island_click.h"
#include "platform/event_monitors.h"
#include "platform/runloop.h"
#include "platform/screens.h"

namespace notchbar {

// The screen a carrier frame names: by display number, else by bounds (x, width and height
// within a point), else by size, else the main screen, else the first; none without screens.
std::optional<std::size_t> screenForFrame(const platform::ScreenConfiguration& screens,
                                          const AgentIslandCarrierFrame& frame);

// The carrier rectangle in screen coordinates. The host measures y down from the top of its
// display; screens measure y up from the bottom. Without a screen x and y are kept as given.
platform::Rect carrierFrameInScreenSpace(const AgentIslandCarrierFrame& frame, const platform::Screen* screen);

// The island centred on a notched screen (within 2 points) lays itself out around the notch.
bool hardwareNotchLayoutApplies(const AgentIslandScreenMetrics& metrics, const platform::Rect& carrier,
                                const platform::Screen* screen);

struct IslandControllerOptions {
  bool debugLoggingEnabled = false;  // "debug" events describe frame changes
};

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

  const AgentIslandModel& model() const { return model_; }
  AgentIslandModel& model() { return model_; }
  // Every event of this display's island goes here.
  const EventSink& eventSink() const { return eventSink_; }
  const std::optional<AgentIslandCarrierFrame>& lastCarrierFrame() const { return lastCarrierFrame_; }
  // The carrier rectangle of the latest apply, in screen coordinates.
  const std::optional<platform::Rect>& lastScreenFrame() const { return lastScreenFrame_; }
  const AgentIslandLayout& lastLayout() const { return lastLayout_; }
  // The panel; none when the window server refused it.
  const platform::app::Window* panel() const { return panel_ ? &panel_->window() : nullptr; }
  // The zone of this island at a point of the screens' space, as laid out by the latest update.
  PanelPointerHit hitTestInteraction(platform::Point screenPoint) const;
  bool contains(platform::Point screenPoint) const { return hitTestInteraction(screenPoint) != PanelPointerHit::outside; }
  // The frame a delayed shrink will set; none while no shrink waits.
  const std::optional<platform::Rect>& pendingCarrierFrame() const { return pendingCarrierFrame_; }

 private:
  void setPanelFrame(const platform::Rect& frame);
  void cancelPendingCarrierFrame();
  void scheduleCarrierFrame(const platform::Rect& frame, platform::Duration delay);
  // Hands back the state the model held.
  AgentIslandDisplayState updateModel(AgentIslandDisplayState&& state, const AgentIslandCarrierFrame& frame,
                                      const AgentIslandScreenMetrics& metrics, bool hardwareNotchLayout);
  // Presses on this island: a press in its menu-bar zone is pending until released; released
  // still, it is a click, decided with the root view's tap of the same click.
  void installPressMonitors();
  void pressed(platform::Point at);
  void released(platform::Point at);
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
  std::optional<double> lastCompactIslandWidth_;
  std::optional<platform::Rect> pendingCarrierFrame_;
  std::unique_ptr<platform::Timer> pendingCarrierFrameTimer_;

  // An update that came while a press was pending: applied when it is released.
  struct DeferredUpdate {
    AgentIslandDisplayState state;
    AgentIslandCarrierFrame frame;
    ScreenReading screens;
  };
  std::optional<IslandPress> pendingPress_;
  std::optional<DeferredUpdate> deferredUpdate_;
  std::unique_ptr<platform::app::EventMonitor> localClickMonitor_;
  std::unique_ptr<platform::app::EventMonitor> localMouseUpMonitor_;
  bool closed_ = false;
};

}  // namespace notchbar
