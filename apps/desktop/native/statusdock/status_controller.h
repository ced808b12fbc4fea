#pragma once
// The one controller of the panel's life: opening and closing it, the store state that goes
// with that, and the "panel" events. The status item, the panel window and its monitors attach
// here when the panel is drawn; until then opening and closing act on the store and the host
// protocol only.

#include "apps/desktop/native/statusdock/bridge.h"
#include "apps/desktop/native/statusdock/store.h"
#include "platform/clock.h"

namespace statusdock {

class StatusController {
 public:
  // The fade-out; the panel is gone after it.
  static constexpr platform::Duration kCloseDuration = std::chrono::milliseconds(160);

  // The close completion runs on the main queue.
  StatusController(MenubarStore& store, Bridge& bridge);
  ~StatusController();
  StatusController(const StatusController&) = delete;
  StatusController& operator=(const StatusController&) = delete;

  // Forces the compact layout on every open (the preview's short option).
  void setForceShort(bool forceShort) { forceShort_ = forceShort; }

  // Opens a closed panel: page main, the task tab chosen afresh, the fill token moved on, and
  // {"open":true,"type":"panel"}. Does nothing while open.
  void open();
  // Closes an open panel: {"open":false,"type":"panel"} at once, and when the fade has ended
  // (unless the panel was opened again meanwhile) the page back to main and the draft dropped.
  void close();
  // Writes an event that hands control to the host, then closes the panel.
  void emitAndClose(const base::Json& event);
  void openApp();

  bool isOpen() const { return isOpen_; }

 private:
  MenubarStore& store_;
  Bridge& bridge_;
  std::shared_ptr<StatusController*> self_;  // the close completion holds it weakly
  bool forceShort_ = false;
  bool isOpen_ = false;
  bool closing_ = false;
};

}  // namespace statusdock
