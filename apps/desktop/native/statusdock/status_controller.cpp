#include "apps/desktop/native/statusdock/status_controller.h"

namespace statusdock {

StatusController::StatusController(MenubarStore& store, Bridge& bridge, Scheduler& scheduler)
    : store_(store), bridge_(bridge), scheduler_(scheduler),
      self_(std::make_shared<StatusController*>(this)) {}

StatusController::~StatusController() = default;

void StatusController::open() {
  if (isOpen_) return;
  isOpen_ = true;
  closing_ = false;
  store_.setPanelVisible(true);
  const bool isShort = forceShort_;
  if (store_.shortLayout() != isShort) store_.setShortLayout(isShort);
  store_.setPage(Page::main());
  store_.openTaskTab();
  store_.setFillToken(store_.fillToken() + 1);
  bridge_.emit(base::Json{{"type", "panel"}, {"open", true}});
}

void StatusController::close() {
  if (!isOpen_) return;
  isOpen_ = false;
  closing_ = true;
  std::weak_ptr<StatusController*> weak = self_;
  scheduler_.after(kCloseDuration, [weak] {
    auto self = weak.lock();
    if (!self) return;
    StatusController& controller = **self;
    // A reopen during the fade keeps the panel and its state.
    if (!controller.closing_) return;
    controller.closing_ = false;
    controller.store_.setPanelVisible(false);
    controller.store_.setPage(Page::main());
    controller.store_.setDraftOrder(std::nullopt);
  });
  bridge_.emit(base::Json{{"type", "panel"}, {"open", false}});
}

void StatusController::emitAndClose(const base::Json& event) {
  bridge_.emit(event);
  close();
}

void StatusController::openApp() { emitAndClose(base::Json{{"type", "open-app"}}); }

}  // namespace statusdock
