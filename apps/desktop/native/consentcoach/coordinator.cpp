#include "apps/desktop/native/consentcoach/coordinator.h"

#include <utility>

#include "apps/desktop/native/consentcoach/app_icon.h"
#include "apps/desktop/native/consentcoach/guide_views.h"
#include "apps/desktop/native/consentcoach/layout.h"
#include "apps/desktop/native/consentcoach/settings_window.h"
#include "platform/application.h"
#include "platform/applications.h"
#include "platform/drag_session.h"
#include "platform/screens.h"
#include "platform/window_order.h"
#include "ui/window_hosting.h"

namespace consentcoach {
namespace {

namespace app = platform::app;

// Can join all spaces, transient, ignores the window cycle, full-screen auxiliary.
constexpr std::uint64_t kPanelCollectionBehavior =
    app::kCanJoinAllSpaces | app::kTransient | app::kIgnoresCycle | app::kFullScreenAuxiliary;

std::unique_ptr<app::Window> makePanel(base::Size size, bool shadow) {
  auto panel = app::Window::create(app::WindowOptions{.contentRect = {0, 0, size.width, size.height},
                                                      .styleMask = app::kStyleNonactivatingPanel,
                                                      .panel = true,
                                                      .canBecomeKey = false,
                                                      .canBecomeMain = false});
  if (!panel) return nullptr;
  panel->setOpaque(false);
  panel->setHasShadow(shadow);
  panel->setLevel(app::kNormalLevel);
  panel->setHidesOnDeactivate(false);
  panel->setCollectionBehavior(kPanelCollectionBehavior);
  return panel;
}

ui::Environment environmentNow() {
  ui::Environment environment;
  environment.appearance =
      app::effectiveAppearance() == app::Appearance::dark ? ui::Appearance::dark : ui::Appearance::light;
  environment.reduceMotion = app::reduceMotion();
  return environment;
}

void activateSystemSettings() {
  const auto apps = platform::runningApplicationsWithBundleId(kSystemSettingsBundleIdentifier);
  if (!apps.empty()) platform::activateApplication(apps.front().pid);
}

}  // namespace

std::shared_ptr<Coordinator> Coordinator::create(std::string bundlePath, std::string appUrl, GuideLocale locale,
                                                 std::shared_ptr<GuideEvents> events) {
  std::shared_ptr<Coordinator> made(new Coordinator(bundlePath, std::move(appUrl), locale, std::move(events)));
  made->weak_ = made;
  made->build();
  return made;
}

Coordinator::Coordinator(const std::string& bundlePath, std::string appUrl, GuideLocale locale,
                         std::shared_ptr<GuideEvents> events)
    : appUrl_(std::move(appUrl)), appIcon_(loadAppIcon(bundlePath)), events_(std::move(events)), card_(locale) {}

Coordinator::~Coordinator() = default;

void Coordinator::build() {
  panel_ = makePanel(kHostSize, true);
  switchPanel_ = makePanel(kSwitchGuideSize, false);
  const auto environment = environmentNow();
  std::weak_ptr<Coordinator> weak = weak_;
  // The card's views follow its published scene from here on, and the row's pointer goes to
  // this coordinator for as long as it lives.
  cardHost_ = std::make_shared<ui::ViewHost>(
      cardHostView(card_.publishedScene(), appIcon_ ? &*appIcon_ : nullptr,
                   [weak](const ui::PointerEvent& event) {
                     if (auto self = weak.lock()) self->rowPointer(event);
                   }),
      ui::Size{kHostSize.width, kHostSize.height}, environment);
  arrowHost_ = std::make_shared<ui::ViewHost>(switchGuideView(card_.copy(),
                                                              [weak] {
                                                                if (auto self = weak.lock()) self->closeRequested();
                                                              },
                                                              arrowNudgeBegan_),
                                              ui::Size{kSwitchGuideSize.width, kSwitchGuideSize.height}, environment);
  if (panel_) panel_->setContent(std::make_shared<ui::WindowHosting>(cardHost_, environment));
  if (switchPanel_) switchPanel_->setContent(std::make_shared<ui::WindowHosting>(arrowHost_, environment));
  card_.onComplete = [weak] {
    if (auto self = weak.lock()) self->completed();
  };
}

void Coordinator::startGuidanceAnimation() {
  const auto began = app::reduceMotion() ? std::nullopt : std::optional(platform::monotonicNow());
  if (began == arrowNudgeBegan_.get()) return;
  arrowNudgeBegan_.set(began);
}

void Coordinator::stopGuidanceAnimation() {
  if (!arrowNudgeBegan_.get()) return;
  arrowNudgeBegan_.set(std::nullopt);
}

void Coordinator::start() {
  refreshAttachment();
  std::weak_ptr<Coordinator> weak = weak_;
  timer_ = platform::scheduleTimer(platform::mainQueue(), platform::seconds(kTrackingInterval), true, [weak] {
    if (auto self = weak.lock()) self->refreshAttachment();
  });
}

void Coordinator::apply(const PermissionUpdate& update) {
  switchTarget_ = update.switchTarget();
  switchWindowSize_ = update.switchWindowSize();
  presentation_ = update.presentation();
  card_.update(update.accessibilityGranted.value_or(false), update.screenRecordingGranted.value_or(false),
               update.draggedAccessibility.value_or(false), update.draggedScreenRecording.value_or(false));
  refreshAttachment();
}

void Coordinator::refreshAttachment() {
  const auto snapshot = findSystemSettingsWindow();
  if (!snapshot.window) {
    settingsAbsent();
    return;
  }
  const auto& info = *snapshot.window;
  settingsMissingSince_.reset();
  didNotifySettingsClosed_ = false;
  const bool sheet = sheets_.update(info, authSheetVisible_, presentation_, isDragging_);

  if (!hasActivatedSettings_) {
    hasActivatedSettings_ = true;
    if (snapshot.application) platform::activateApplication(snapshot.application->pid);
  }
  if (!isDragging_) {
    const auto front = platform::frontmostApplication();
    if (!front || front->bundleId != kSystemSettingsBundleIdentifier) {
      conceal();
      return;
    }
  }
  if (!authSheetVisible_ && sheet) {
    authSheetVisible_ = true;
    if (!isDragging_) {
      conceal();
      return;
    }
  } else if (authSheetVisible_ && sheet) {
    if (!isDragging_) {
      conceal();
      return;
    }
  } else if (authSheetVisible_ && !sheet) {
    authSheetVisible_ = false;
    events_->authSheetDismissed();
  }

  switch (presentation_) {
    case Presentation::hidden:
    case Presentation::complete:
      conceal();
      return;
    case Presentation::switchGuide:
      if (switchTarget_) {
        placeArrow(info);
        return;
      }
      break;
    case Presentation::drag:
      break;
  }
  placeCard(info);
}

void Coordinator::settingsAbsent() {
  if (isDragging_) return;
  sheets_.clear();
  const auto now = platform::monotonicNow();
  if (!settingsMissingSince_) settingsMissingSince_ = now;
  if (hasActivatedSettings_ && !didNotifySettingsClosed_ &&
      now - *settingsMissingSince_ >= platform::seconds(kSettingsGoneGrace)) {
    didNotifySettingsClosed_ = true;
    events_->closeRequested();
    app::terminate();
    return;
  }
  conceal();
}

const std::vector<ScreenArea>& Coordinator::screenAreas() {
  screens_.clear();
  for (const auto& screen : platform::currentScreens().screens) screens_.push_back({screen.frame, screen.visibleFrame});
  return screens_;
}

void Coordinator::conceal() {
  orderOut(panel_.get(), cardState_);
  stopGuidanceAnimation();
  orderOut(switchPanel_.get(), arrowState_);
}

bool Coordinator::moveTo(app::Window& panel, PanelState& state, base::Point origin, base::Size size) {
  const base::Rect target{origin.x, origin.y, size.width, size.height};
  if (state.frame != target) {
    panel.setFrame(target);
    state.frame = target;
  }
  return !state.shown;
}

void Coordinator::orderOut(app::Window* panel, PanelState& state) {
  if (panel == nullptr || !state.shown) return;
  panel->orderOut();
  state.shown = false;
}

void Coordinator::orderAbove(app::Window& panel, PanelState& state, const SystemSettingsWindowInfo& info) {
  // The list was read at the start of this pass; only a panel this guide left shown can still
  // stand where the list saw it, as nothing else orders it.
  if (!state.shown || info.windowInFront != panel.windowNumber()) app::orderWindowAbove(panel, info.windowNumber);
  state.shown = true;
}

void Coordinator::placeCard(const SystemSettingsWindowInfo& info) {
  stopGuidanceAnimation();
  orderOut(switchPanel_.get(), arrowState_);
  if (!panel_) return;
  const auto origin = clampToScreen(cardOrigin(info.frame), kHostSize, info.frame, screenAreas());
  if (moveTo(*panel_, cardState_, origin, kHostSize)) {
    if (isDragging_) return;
    events_->attached(info.frame, origin);
  }
  if (!isDragging_) orderAbove(*panel_, cardState_, info);
}

void Coordinator::placeArrow(const SystemSettingsWindowInfo& info) {
  const auto origin = clampToScreen(arrowOrigin(info.frame, *switchTarget_, switchWindowSize_), kSwitchGuideSize,
                                    info.frame, screenAreas());
  orderOut(panel_.get(), cardState_);
  if (!switchPanel_) return;
  if (moveTo(*switchPanel_, arrowState_, origin, kSwitchGuideSize)) {
    startGuidanceAnimation();
    events_->attached(info.frame, origin);
  }
  if (!isDragging_) orderAbove(*switchPanel_, arrowState_, info);
}

void Coordinator::dismiss(std::string_view reason) {
  timer_.reset();
  conceal();
  events_->dismissed(reason);
}

void Coordinator::rowPointer(const ui::PointerEvent& event) {
  const bool enabled = card_.scene().dragEnabled;
  switch (event.phase) {
    case ui::PointerPhase::down:
      if (row_.down(event.location, enabled)) card_.setPressed(true);
      break;
    case ui::PointerPhase::dragged:
      if (row_.dragged(event.location, enabled)) beginDrag(event.location);
      break;
    case ui::PointerPhase::up:
      if (row_.up()) card_.setPressed(false);
      break;
    case ui::PointerPhase::moved:
      break;
  }
}

void Coordinator::beginDrag(ui::Point at) {
  activateSystemSettings();
  const Permission permission = card_.permission();
  card_.dragBegan();
  isDragging_ = true;
  events_->dragBegan(rawValue(permission));
  std::weak_ptr<Coordinator> weak = weak_;
  // The image's frame is centred on the pointer, in the row's space as the pointer is given.
  const base::Rect row = rowFrameInHost();
  app::DraggingItem item{appUrl_, base::Rect{row.x + at.x - 32, row.y + at.y - 32, 64, 64}, dragImage(appIcon_)};
  const bool began = panel_ && app::beginDraggingSession(*panel_, std::move(item),
                                                          app::DraggingSource{app::kDragOperationCopy, [weak](app::DragOperation op) {
                                                                                if (auto self = weak.lock()) self->dragEnded(op);
                                                                              }});
  // A drag the system refused ends at once, as one that nothing took.
  if (!began) dragEnded(app::kDragOperationNone);
}

void Coordinator::dragEnded(std::uint64_t operation) {
  const Permission permission = card_.permission();
  row_.ended();
  card_.dragEnded();
  isDragging_ = false;
  if ((operation & app::kDragOperationCopy) != 0) presentation_ = Presentation::switchGuide;
  events_->dragEnded(rawValue(permission), operation);
  refreshAttachment();
}

void Coordinator::closeRequested() {
  dismiss("close-requested");
  events_->closeRequested();
}

void Coordinator::completed() {
  dismiss("permissions-complete");
  events_->completed();
  app::terminate();
}

}  // namespace consentcoach
