#pragma once
// Drives the island of one display: takes each update's state and carrier frame, finds and
// measures the display's screen, and writes the display's model.

#include <cstddef>
#include <optional>

#include "apps/desktop/native/agent-island/model/island_model.h"
#include "apps/desktop/native/agent-island/records/display_state.h"
#include "apps/desktop/native/agent-island/records/geometry_records.h"
#include "apps/desktop/native/agent-island/runtime/event_sink.h"
#include "apps/desktop/native/agent-island/screens/screen_metrics_provider.h"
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

class AgentIslandController {
 public:
  explicit AgentIslandController(EventSink eventSink) : eventSink_(std::move(eventSink)) {}
  AgentIslandController(const AgentIslandController&) = delete;
  AgentIslandController& operator=(const AgentIslandController&) = delete;
  ~AgentIslandController() { close(); }

  void apply(const AgentIslandDisplayState& state, const AgentIslandCarrierFrame& frame,
             const ScreenReading& screens);
  // Makes the controller inert; its mascots stop animating.
  void close();

  const AgentIslandModel& model() const { return model_; }
  AgentIslandModel& model() { return model_; }
  // Every event of this display's island goes here.
  const EventSink& eventSink() const { return eventSink_; }
  const std::optional<AgentIslandCarrierFrame>& lastCarrierFrame() const { return lastCarrierFrame_; }
  // The carrier rectangle of the latest apply, in screen coordinates.
  const std::optional<platform::Rect>& lastScreenFrame() const { return lastScreenFrame_; }

 private:
  AgentIslandModel model_;
  EventSink eventSink_;
  std::optional<AgentIslandCarrierFrame> lastCarrierFrame_;
  std::optional<platform::Rect> lastScreenFrame_;
  bool closed_ = false;
};

}  // namespace notchbar
