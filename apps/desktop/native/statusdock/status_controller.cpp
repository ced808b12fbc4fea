#include "apps/desktop/native/statusdock/status_controller.h"

#include <cmath>
#include <string>

#include "apps/desktop/native/statusdock/host_brand.h"
#include "apps/desktop/native/statusdock/menubar_panel.h"
#include "apps/desktop/native/statusdock/panel_keys.h"
#include "apps/desktop/native/statusdock/panel_layout.h"
#include "apps/desktop/native/statusdock/panel_pages.h"
#include "apps/desktop/native/statusdock/panel_root.h"
#include "apps/desktop/native/statusdock/status_button_presentation.h"
#include "platform/application.h"
#include "platform/key_codes.h"
#include "platform/runloop.h"
#include "ui/view_host.h"
#include "ui/window_hosting.h"

namespace statusdock {
namespace {

namespace app = platform::app;
using platform::events::EventType;

// Screens shorter than this get the compact layout.
constexpr double kShortScreenHeight = 1000;
constexpr app::TimingCurve kPanelCurve{0.22, 1.0, 0.36, 1.0};
constexpr double kSizeTolerance = 0.5;

bool contains(const platform::Rect& r, platform::Point p) {
  return p.x >= r.x && p.x <= r.maxX() && p.y >= r.y && p.y <= r.maxY();
}

// The screen the panel goes on when the button gives none: the main screen, else the first.
std::optional<platform::Screen> fallbackScreen() {
  const auto screens = platform::currentScreens();
  if (const auto* main = screens.main()) return *main;
  if (!screens.screens.empty()) return screens.screens.front();
  return std::nullopt;
}

}  // namespace

StatusController::StatusController(MenubarStore& store, Bridge& bridge)
    : store_(store), bridge_(bridge), self_(std::make_shared<StatusController*>(this)) {
  statusItem_ = app::StatusItem::create();
  if (statusItem_) {
    statusItem_->setAutosaveName(kAutosaveName);
    auto& button = statusItem_->button();
    std::weak_ptr<StatusController*> weak = self_;
    button.observeAppearance([weak](app::Appearance) {
      auto self = weak.lock();
      if (!self) return;
      StatusController& c = **self;
      StatusButtonPresentation::updateIcon(c.statusItem_->button(), c.viewIsRemotelyControlled(), c.logos_);
    });
    button.setImagePosition(app::ImagePosition::imageLeading);
    button.setAction(
        [weak] {
          if (auto self = weak.lock()) (*self)->toggle();
        },
        app::kLeftMouseUpMask | app::kRightMouseUpMask);
    button.setAccessibilityLabel(HostBrand::name());
  }
  subscribeToStore();
}

StatusController::~StatusController() {
  // The panel's content reaches back into the controller; it goes first.
  removeMonitors();
  displayOptions_.reset();
  panel_.reset();
  hosting_.reset();
}

void StatusController::later(platform::Duration delay, std::function<void(StatusController&)> work) {
  std::weak_ptr<StatusController*> weak = self_;
  platform::Block block = [weak, work = std::move(work)] {
    if (auto self = weak.lock()) work(**self);
  };
  // Without a delay there is no timer to set (and no timer thread to wake on every update).
  if (delay <= platform::Duration::zero()) return platform::mainQueue().async(std::move(block));
  platform::mainQueue().asyncAfter(delay, std::move(block));
}

void StatusController::subscribeToStore() {
  // One operation of the store changes several values, each announced as it lands; the
  // controller acts on the main queue a moment later, once the operation has changed them all;
  // repeats of the last value are dropped where the panel has nothing to do for them.
  const auto onChange = [this](auto& published, bool distinct, std::function<void(StatusController&)> act) {
    using Value = std::decay_t<decltype(published.get())>;
    auto last = distinct ? std::make_shared<Value>(published.get()) : nullptr;
    subscriptions_.push_back(published.subscribe([this, last, act](const Value& value) {
      if (last) {
        if (*last == value) return;
        *last = value;
      }
      later(platform::Duration::zero(), act);
    }));
  };
  constexpr bool kDistinct = true;
  const auto present = [](StatusController& c) {
    if (c.statusItem_) {
      StatusButtonPresentation::update(c.statusItem_->button(), c.store_.view.get(), c.logos_, HostBrand::name());
    }
  };
  onChange(store_.view, !kDistinct, present);
  // The first delivery carries the view the store starts with.
  later(platform::Duration::zero(), present);
  onChange(store_.page, kDistinct, [](StatusController& c) { c.layoutPanel(c.store_.page.get(), true); });
  onChange(store_.narrowWidth, kDistinct, [](StatusController& c) {
    if (c.isOpen_) c.layoutPanel(c.store_.page.get(), true);
  });
}

void StatusController::pageAskedForHeight(double height) {
  // The content was built for the page the store names now.
  const Page::Kind kind = store_.page.get().kind();
  if (!heights_.ask(kind, height)) return;
  later(platform::Duration::zero(), [kind](StatusController& c) {
    if (!c.isOpen_) return;
    // The main page's height counts on every page; another page's only while it is shown.
    const Page& shown = c.store_.page.get();
    if (kind != Page::Kind::main && shown.kind() != kind) return;
    c.layoutPanel(shown, !panelPage(kind).resizesAtOnce);
  });
}

bool StatusController::viewIsRemotelyControlled() const {
  const auto& view = store_.view.get();
  return view && view->remotelyControlled.value_or(false);
}

void StatusController::toggle() {
  if (const auto pressedAt = std::exchange(closedByStatusPressAt_, std::nullopt)) {
    if (platform::monotonicNow() - *pressedAt < kRePressGuard) return;
  }
  if (isOpen_) {
    close();
  } else {
    open();
  }
}

std::optional<StatusController::Anchor> StatusController::statusAnchor() const {
  if (!statusItem_) return std::nullopt;
  const auto frame = statusItem_->button().frameInScreen();
  if (!frame || !statusItem_->button().windowNumber()) return std::nullopt;
  if (!(frame->width > 0) || !(frame->height > 0)) return std::nullopt;
  const platform::Point centre{frame->midX(), frame->y + frame->height / 2};
  for (const auto& screen : platform::currentScreens().screens) {
    if (contains(screen.frame, centre)) return Anchor{*frame, screen};
  }
  return std::nullopt;
}

app::Window* StatusController::ensurePanel() {
  if (panel_) return panel_.get();
  panel_ = MenubarPanel::create();
  if (!panel_) return nullptr;
  ui::Environment environment;
  environment.appearance = app::effectiveAppearance() == app::Appearance::dark ? ui::Appearance::dark : ui::Appearance::light;
  environment.reduceMotion = app::reduceMotion();
  std::weak_ptr<StatusController*> weak = self_;
  // The logos live as long as the controller, which outlives the panel's views.
  auto actions = std::make_shared<const panel::PanelActions>(panel::PanelActions{
      .emitAndClose =
          [weak](const base::Json& event) {
            if (auto self = weak.lock()) (*self)->emitAndClose(event);
          },
      .openApp =
          [weak] {
            if (auto self = weak.lock()) (*self)->openApp();
          },
      .logo = [&logos = logos_](const std::string& svg, ui::Color tint, double size) {
        return logoView(logos, svg, tint, size);
      },
      .statusIcon = [&logos = logos_](bool dark, bool controlled) { return logos.statusIcon(dark, controlled); }});
  hosting_ = std::make_shared<ui::ViewHost>(PanelBackground::around(panelRoot(store_, std::move(actions))),
                                            ui::Size{MenubarPanel::kInitialWidth, MenubarPanel::kInitialHeight},
                                            environment);
  // The panel does not follow its content: the content's preferred height is the height the
  // shown page asks for, which the controller places within the screen.
  auto content = std::make_shared<ui::WindowHosting>(hosting_, environment, ui::PreferredSizing::heightAtWidth);
  panel_->setContent(content);
  // Every view of the panel sees the setting as it stands, not as it was when the panel was made.
  displayOptions_ = app::observeNotifications(
      app::NotificationCenter::workspace, std::string(app::kAccessibilityDisplayOptionsChanged),
      [weak = std::weak_ptr<ui::WindowHosting>(content)](const app::Notification&) {
        if (auto shown = weak.lock()) shown->setReduceMotion(app::reduceMotion());
      });
  panel_->setDelegate(app::WindowDelegate{.didResignKey =
                                              [weak] {
                                                if (auto self = weak.lock()) (*self)->windowDidResignKey();
                                              },
                                          .contentPrefersSize =
                                              [weak](platform::Size size) {
                                                if (auto self = weak.lock()) (*self)->pageAskedForHeight(size.height);
                                              }});
  return panel_.get();
}

void StatusController::open() {
  if (isOpen_) return;
  if (!statusAnchor() && openRetries_ < kMaxOpenRetries) {
    ++openRetries_;
    later(kOpenRetryInterval, [](StatusController& c) { c.open(); });
    return;
  }
  openRetries_ = 0;
  // Without a panel (the window server refused it) there is nothing to open.
  app::Window* made = ensurePanel();
  if (!made) return;
  app::Window& panel = *made;
  isOpen_ = true;
  closing_ = false;
  store_.panelVisible.set(true);

  const auto anchor = statusAnchor();
  const auto screen = anchor ? std::optional(anchor->screen) : fallbackScreen();
  const bool isShort = forceShort_ || (screen && screen->visibleFrame.height < kShortScreenHeight);
  if (store_.shortLayout.get() != isShort) store_.shortLayout.set(isShort);
  store_.page.set(Page::main());
  store_.openTaskTab();
  store_.fillToken.set(store_.fillToken.get() + 1);

  placed_.reset();
  layoutPanel(Page::main(), false);
  const platform::Rect target = panel.frame();
  placed_ = target;
  panel.setFrame(platform::Rect{target.x, target.y + kOpenDrop, target.width, target.height});
  panel.setAlpha(0);
  panel.makeKeyAndOrderFront();
  openAnimating_ = true;
  std::weak_ptr<StatusController*> weak = self_;
  panel.animate({kOpenDuration, kPanelCurve}, 1.0, target, [weak] {
    auto self = weak.lock();
    if (!self) return;
    StatusController& c = **self;
    c.openAnimating_ = false;
    if (c.isOpen_) c.layoutPanel(c.store_.page.get(), false);
  });
  if (statusItem_) statusItem_->button().highlight(true);
  removeMonitors();
  installMonitors();
  bridge_.emit(base::Json{{"type", "panel"}, {"open", true}});
}

void StatusController::close() {
  if (!isOpen_ || !panel_) return;
  isOpen_ = false;
  closing_ = true;
  removeMonitors();
  if (statusItem_) statusItem_->button().highlight(false);
  std::weak_ptr<StatusController*> weak = self_;
  panel_->animate({kCloseDuration, app::kEaseIn}, 0.0, std::nullopt, [weak] {
    auto self = weak.lock();
    if (!self) return;
    StatusController& c = **self;
    // A reopen during the fade keeps the panel and its state.
    if (!c.closing_) return;
    c.panel_->orderOut();
    c.closing_ = false;
    c.store_.panelVisible.set(false);
    c.store_.page.set(Page::main());
    c.store_.draftOrder.set(std::nullopt);
  });
  bridge_.emit(base::Json{{"type", "panel"}, {"open", false}});
}

void StatusController::emitAndClose(const base::Json& event) {
  bridge_.emit(event);
  close();
}

void StatusController::openApp() { emitAndClose(base::Json{{"type", "open-app"}}); }

void StatusController::openForPreview(Page page, std::function<void()> ready) {
  pinned_ = true;
  open();
  later(kPreviewSettle, [page = std::move(page), ready = std::move(ready)](StatusController& c) {
    c.store_.page.set(page);
    c.layoutPanel(page, false);
    if (ready) ready();
  });
}

void StatusController::layoutPanel(const Page& page, bool animated) {
  if (!panel_ || !isOpen_) return;
  const auto anchor = statusAnchor();
  const auto screen = anchor ? std::optional(anchor->screen) : fallbackScreen();
  if (!screen) return;
  const platform::Rect next =
      panelFrame(anchor ? std::optional(anchor->frame) : std::nullopt, screen->visibleFrame, screen->frame,
                 store_.narrowWidth.get(), wantedPanelHeight(page, heights_));
  const platform::Rect now = panel_->frame();
  // Against where the panel is going, not where it is: a page that asks again while the panel
  // still moves to an earlier page's height is placed too.
  if (next == placed_.value_or(now)) return;
  placed_ = next;
  const bool widthChanged = std::abs(next.width - now.width) > kSizeTolerance;
  const bool heightChanged = std::abs(next.height - now.height) > kSizeTolerance;
  if (openAnimating_) {
    panel_->animate({kRelayoutWhileOpening, kPanelCurve}, std::nullopt, next);
  } else if (animated && (widthChanged || heightChanged) && !app::reduceMotion()) {
    panel_->animate({widthChanged ? kWidthRelayout : kHeightRelayout, kPanelCurve}, std::nullopt, next);
  } else {
    panel_->setFrame(next);
  }
}

void StatusController::windowDidResignKey() {
  // A press on the status button takes the key status first; its mouse-up toggles.
  if (const auto event = app::currentEvent()) {
    const bool press = event->type == EventType::leftMouseDown || event->type == EventType::rightMouseDown;
    if (press && statusItem_ && event->windowNumber && event->windowNumber == statusItem_->button().windowNumber()) {
      return;
    }
  }
  if (isOpen_ && !pinned_) close();
}

void StatusController::installMonitors() {
  std::weak_ptr<StatusController*> weak = self_;
  outsideMonitor_ = app::addGlobalMonitor(app::kLeftMouseDownMask | app::kRightMouseDownMask,
                                          [weak](const app::InputEvent&) {
                                            // Handled as a task of its own: closing removes this very monitor.
                                            platform::mainQueue().async([weak] {
                                              if (auto self = weak.lock()) (*self)->outsideClick();
                                            });
                                          });
  keyMonitor_ = app::addLocalMonitor(app::kKeyDownMask, [weak](const app::InputEvent& event) -> std::optional<app::InputEvent> {
    auto self = weak.lock();
    if (!self) return event;
    return (*self)->handleKey(event);
  });
}

void StatusController::removeMonitors() {
  outsideMonitor_.reset();
  keyMonitor_.reset();
}

void StatusController::outsideClick() {
  if (pinned_) return;
  const auto anchor = statusAnchor();
  if (anchor && contains(anchor->frame, app::mouseLocation()) && isOpen_) {
    close();
    closedByStatusPressAt_ = platform::monotonicNow();
    return;
  }
  close();
}

std::optional<app::InputEvent> StatusController::handleKey(const app::InputEvent& event) {
  if (!isOpen_) return event;
  // While a row is being dragged, Escape is the drag's: it cancels it and the page stays.
  if (hosting_ && hosting_->isDraggingItem() && event.keyCode == platform::keys::kEscape) return event;
  switch (panelKeyCommand(event, store_.page.get())) {
    case PanelKeyCommand::passOn: return event;
    case PanelKeyCommand::close: close(); break;
    case PanelKeyCommand::backToMain: store_.go(Page::main()); break;
    case PanelKeyCommand::refresh: store_.refresh(); break;
    case PanelKeyCommand::openApp: openApp(); break;
    case PanelKeyCommand::manage: store_.go(Page::manage()); break;
  }
  return std::nullopt;
}

}  // namespace statusdock
