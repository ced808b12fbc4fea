#pragma once
// The one controller of what the user sees of statusdock outside the panel's pages: the status
// item and its button, and the panel that drops down under the button. It opens and closes the
// panel with short animations on the platform clock, places it from the button, the screen and
// the heights the pages ask for (the preferred height of the panel's content), closes it on
// clicks elsewhere and on its keys, and tells the host with "panel" events. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "apps/desktop/native/statusdock/bridge.h"
#include "apps/desktop/native/statusdock/logos.h"
#include "apps/desktop/native/statusdock/panel_layout.h"
#include "apps/desktop/native/statusdock/store.h"
#include "platform/app_window.h"
#include "platform/clock.h"
#include "platform/event_monitors.h"
#include "platform/notifications.h"
#include "platform/status_item.h"
#include "ui/observable.h"

namespace ui {
class ViewHost;
}

namespace statusdock {

class StatusController {
 public:
  static constexpr double kNarrowWidth = 368;
  // The status item's place in the menu bar is remembered under this name.
  static constexpr const char* kAutosaveName = "tavik.menubar.primary";

  static constexpr platform::Duration kOpenDuration = std::chrono::milliseconds(220);
  static constexpr platform::Duration kCloseDuration = std::chrono::milliseconds(160);
  static constexpr platform::Duration kRelayoutWhileOpening = std::chrono::milliseconds(180);
  static constexpr platform::Duration kWidthRelayout = std::chrono::milliseconds(550);
  static constexpr platform::Duration kHeightRelayout = std::chrono::milliseconds(250);
  static constexpr platform::Duration kOpenRetryInterval = std::chrono::milliseconds(50);
  static constexpr int kMaxOpenRetries = 20;
  // A press on the status button that closed the panel is not taken for a wish to reopen it
  // when its mouse-up toggles within this time.
  static constexpr platform::Duration kRePressGuard = std::chrono::milliseconds(600);
  // From opening a preview to showing its page.
  static constexpr platform::Duration kPreviewSettle = std::chrono::milliseconds(1200);
  // The panel drops from this far above its place as it opens.
  static constexpr double kOpenDrop = 6;

  // Creates the status item (none when the system refuses it). Everything delayed runs on the
  // main queue and does nothing once the controller is gone.
  StatusController(MenubarStore& store, Bridge& bridge);
  ~StatusController();
  StatusController(const StatusController&) = delete;
  StatusController& operator=(const StatusController&) = delete;

  // Forces the compact layout on every open (the preview's short option).
  void setForceShort(bool forceShort) { forceShort_ = forceShort; }

  // The status button's action: closes an open panel, opens a closed one.
  void toggle();
  // Opens a closed panel under the button: page main, the task tab chosen afresh, the fill token
  // moved on, and {"open":true,"type":"panel"}. Does nothing while open.
  void open();
  // Closes an open panel: {"open":false,"type":"panel"} at once, and when the fade has ended
  // (unless the panel was opened again meanwhile) the panel ordered out, the page back to main
  // and the draft dropped.
  void close();
  // Writes an event that hands control to the host, then closes the panel.
  void emitAndClose(const base::Json& event);
  void openApp();
  // Pins the panel open (clicks elsewhere and losing key no longer close it), opens it, and once
  // it has settled shows `page` and calls `ready`.
  void openForPreview(Page page, std::function<void()> ready);
  // Places the panel for `page`, animated when asked and the size changes.
  void layoutPanel(const Page& page, bool animated);
  // The page shown asks for `height` (the panel's content prefers it): kept for that page, and
  // the open panel placed again for it by its row in the page table.
  void pageAskedForHeight(double height);

  bool isOpen() const { return isOpen_; }
  // The panel's window, once it has been opened.
  platform::app::Window* panel() const { return panel_.get(); }
  platform::app::StatusItem* statusItem() const { return statusItem_.get(); }

 private:
  struct Anchor {
    platform::Rect frame;
    platform::Screen screen;
  };

  std::optional<Anchor> statusAnchor() const;
  // The panel, created on first use; none when the window server refuses it.
  platform::app::Window* ensurePanel();
  void installMonitors();
  void removeMonitors();
  void windowDidResignKey();
  std::optional<platform::app::InputEvent> handleKey(const platform::app::InputEvent& event);
  void outsideClick();
  void subscribeToStore();
  bool viewIsRemotelyControlled() const;
  // Runs `work` on the main queue after `delay`, unless the controller is gone by then.
  void later(platform::Duration delay, std::function<void(StatusController&)> work);

  MenubarStore& store_;
  Bridge& bridge_;
  std::shared_ptr<StatusController*> self_;  // delayed work holds it weakly
  Logos logos_;
  bool forceShort_ = false;
  bool pinned_ = false;
  std::unique_ptr<platform::app::StatusItem> statusItem_;
  std::shared_ptr<ui::ViewHost> hosting_;
  std::unique_ptr<platform::app::Window> panel_;
  // The person's Reduce Motion setting, handed to the panel's views as it changes.
  std::unique_ptr<platform::app::NotificationObserver> displayOptions_;
  std::unique_ptr<platform::app::EventMonitor> outsideMonitor_;
  std::unique_ptr<platform::app::EventMonitor> keyMonitor_;
  std::vector<ui::Subscription> subscriptions_;
  PageHeights heights_;
  // The frame the panel was last placed at, which it may still be moving to.
  std::optional<platform::Rect> placed_;
  bool isOpen_ = false;
  bool closing_ = false;
  int openRetries_ = 0;
  bool openAnimating_ = false;
  std::optional<platform::MonoTime> closedByStatusPressAt_;
};

}  // namespace statusdock
