#include "apps/desktop/native/statusdock/status_controller.h"

#include "platform/runloop.h"

namespace statusdock {

StatusController::StatusController(MenubarStore& store, Bridge& bridge)
    : store_(store), bridge_(bridge), self_(std::make_shared<StatusController*>(this)) {}

StatusController::~StatusController() = default;

void StatusController::open() {
  if (isOpen_) return;
  isOpen_ = true;
  closing_ = false;
  store_.panelVisible.set(true);
  const bool isShort = forceShort_;
  if (store_.shortLayout.get() != isShort) store_.shortLayout.set(isShort);
  store_.page.set(Page::main());
  store_.openTaskTab();
  store_.fillToken.set(store_.fillToken.get() + 1);
  bridge_.emit(base::Json{{"type", "panel"}, {"open", true}});
}

void StatusController::close() {
  if (!isOpen_) return;
  isOpen_ = false;
  closing_ = true;
  std::weak_ptr<StatusController*> weak = self_;
  platform::mainQueue().asyncAfter(kCloseDuration, [weak] {
    auto self = weak.lock();
    if (!self) return;
    StatusController& controller = **self;
    // A reopen during the fade keeps the panel and its state.
    if (!controller.closing_) return;
    controller.closing_ = false;
    controller.store_.panelVisible.set(false);
    controller.store_.page.set(Page::main());
    controller.store_.draftOrder.set(std::nullopt);
  });
  bridge_.emit(base::Json{{"type", "panel"}, {"open", false}});
}

void StatusController::emitAndClose(const base::Json& event) {
  bridge_.emit(event);
  close();
}

void StatusController::openApp() { emitAndClose(base::Json{{"type", "open-app"}}); }

}  // namespace statusdock
