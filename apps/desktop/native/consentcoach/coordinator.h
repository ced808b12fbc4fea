#pragma once
// Keeps the guide glued to System Settings: owns the card panel and the arrow panel, runs a
// tracking pass every 0.16 s and after every host update, hides the guide while another
// application is in front or a sheet covers System Settings, places the panel that the step
// calls for, and ends the process once System Settings has been gone for 0.6 s. It also turns
// the row's drag and the arrow's close button into events.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/desktop/native/consentcoach/guide_card.h"
#include "apps/desktop/native/consentcoach/guide_events.h"
#include "apps/desktop/native/consentcoach/permission_update.h"
#include "apps/desktop/native/consentcoach/row_drag.h"
#include "apps/desktop/native/consentcoach/tracking.h"
#include "platform/app_window.h"
#include "platform/clock.h"
#include "platform/runloop.h"
#include "ui/image.h"
#include "ui/input.h"
#include "ui/observable.h"
#include "ui/view_host.h"

namespace consentcoach {

class Coordinator {
 public:
  // `appUrl` is the bundle's directory file URL: only offered by the drag, never opened; the
  // bundle at `bundlePath` is read only for its icon.
  static std::shared_ptr<Coordinator> create(std::string bundlePath, std::string appUrl, GuideLocale locale,
                                             std::shared_ptr<GuideEvents> events);
  ~Coordinator();
  Coordinator(const Coordinator&) = delete;
  Coordinator& operator=(const Coordinator&) = delete;

  // One pass at once, then one every 0.16 s.
  void start();
  void refreshAttachment();
  // Stops tracking, hides both panels and reports the reason; again each time it is called.
  void dismiss(std::string_view reason);
  // A host "update" line.
  void apply(const PermissionUpdate& update);

  Presentation presentation() const { return presentation_; }
  const GuideCard& card() const { return card_; }

 private:
  Coordinator(const std::string& bundlePath, std::string appUrl, GuideLocale locale,
              std::shared_ptr<GuideEvents> events);
  void build();
  void conceal();
  void placeCard(const SystemSettingsWindowInfo& info);
  void placeArrow(const SystemSettingsWindowInfo& info);
  void settingsAbsent();
  bool sheetVisible(const SystemSettingsWindowInfo& info);
  // The screens as clamping sees them now, in a buffer kept from pass to pass.
  const std::vector<ScreenArea>& screenAreas();
  // The arrow's nudge starts afresh each time its panel comes in, and stops whenever it goes.
  void startGuidanceAnimation();
  void stopGuidanceAnimation();
  void rowPointer(const ui::PointerEvent& event);
  void beginDrag(ui::Point at);
  void dragEnded(std::uint64_t operation);
  void closeRequested();
  void completed();
  // What this guide last did to one of its panels: nothing else moves or orders them, so a
  // pass in which nothing changed asks the window server only to keep the panel in its place.
  struct PanelState {
    std::optional<base::Rect> frame;
    bool shown = false;
  };
  // Sets the panel's frame when it differs; true when the panel was not visible.
  static bool moveTo(platform::app::Window& panel, PanelState& state, base::Point origin, base::Size size);
  static void orderOut(platform::app::Window* panel, PanelState& state);
  // Keeps the panel directly above System Settings' main window; no call to the window server
  // when this pass's window list shows it standing there already.
  static void orderAbove(platform::app::Window& panel, PanelState& state, const SystemSettingsWindowInfo& info);

  std::string appUrl_;
  std::optional<ui::ImageData> appIcon_;
  std::shared_ptr<GuideEvents> events_;
  GuideCard card_;
  std::unique_ptr<platform::app::Window> panel_;
  std::unique_ptr<platform::app::Window> switchPanel_;
  PanelState cardState_;
  PanelState arrowState_;
  // When the arrow's nudge began, which the arrow's views follow; none while it stands still.
  // Declared before the hosts whose views read it.
  ui::Signal<> arrowChanged_;
  ui::Published<std::optional<platform::MonoTime>> arrowNudgeBegan_{std::nullopt, arrowChanged_};
  std::shared_ptr<ui::ViewHost> cardHost_;
  std::shared_ptr<ui::ViewHost> arrowHost_;
  std::unique_ptr<platform::Timer> timer_;
  RowDrag row_;

  bool hasActivatedSettings_ = false;
  std::optional<platform::MonoTime> settingsMissingSince_;
  bool didNotifySettingsClosed_ = false;
  bool isDragging_ = false;
  Presentation presentation_ = Presentation::hidden;
  std::optional<base::Point> switchTarget_;
  std::optional<base::Size> switchWindowSize_;
  bool authSheetVisible_ = false;
  SheetTracker sheets_;
  std::vector<ScreenArea> screens_;

  std::weak_ptr<Coordinator> weak_;
};

}  // namespace consentcoach
