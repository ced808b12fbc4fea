#pragma once
// The run-wide state that the entry builds once, on the main thread, after the early clipboard
// and display-mode tests and before any later mode starts. The modes that own each field give
// it its use; the input stream guards its part with `lock`.

#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "apps/desktop/native/deskhand/key_codes.h"
#include "apps/desktop/native/deskhand/mode_table.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/runloop.h"

namespace deskhand {

struct PointerLocation {
  double x = 0;
  double y = 0;
  bool operator==(const PointerLocation&) const = default;
};

struct RunState {
  // Input stream. A source is none when the system refuses it; events are then made without
  // one.
  std::optional<platform::events::EventSource> source =
      platform::events::EventSource::create(platform::events::SourceState::privateState);
  std::optional<platform::events::EventSource> keyMetadataSource =
      platform::events::EventSource::create(platform::events::SourceState::privateState);
  std::set<std::uint16_t> keys;
  std::set<std::int64_t> buttons;
  PointerLocation location;
  platform::WallTime lastSeen = platform::wallNow();
  platform::WallTime lastClickAt = platform::WallTime::min();
  PointerLocation lastClickLocation;
  std::int64_t lastClickButton = -1;
  std::int64_t clickCount = 0;
  std::mutex lock;
  KeyCodeTable keyCodes = makeKeyCodeTable();
  // Set when the stream starts; they live until the process ends.
  std::unique_ptr<platform::Timer> watchdog;
  std::unique_ptr<platform::SignalWatch> termination;

  // Window confinement.
  std::optional<WindowTarget> confine;
  std::set<std::string> confineSystemKeys{"Tab",    "Space",      "Backquote", "Escape",
                                          "ArrowLeft", "ArrowRight", "ArrowDown", "ArrowUp"};

  // Accessibility handoff.
  int handoffMaxWalked = 6000;
  int handoffMaxEmitted = 1500;
  int handoffMaxDepth = 64;
  // The roles whose elements a snapshot lists.
  std::set<std::string> handoffInteresting{
      "AXButton",    "AXLink",        "AXTextField", "AXTextArea",     "AXComboBox",
      "AXPopUpButton", "AXCheckBox",  "AXRadioButton", "AXRadioGroup", "AXMenuButton",
      "AXStaticText", "AXHeading",    "AXWebArea",   "AXDateTimeArea", "AXDisclosureTriangle",
      "AXTabGroup",  "AXSearchField", "AXMenuItem",  "AXSheet"};
  // Every event a handoff operation posts comes from this source, never from the stream's.
  std::optional<platform::events::EventSource> handoffSource =
      platform::events::EventSource::create(platform::events::SourceState::privateState);
  std::set<std::string> handoffEditableRoles{"AXTextField", "AXTextArea", "AXComboBox", "AXSearchField"};
};

}  // namespace deskhand
