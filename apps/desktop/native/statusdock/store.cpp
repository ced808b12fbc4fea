// The store's state, its installation of host views, task tabs, navigation and refresh.
#include "apps/desktop/native/statusdock/store.h"

namespace statusdock {

MenubarStore::MenubarStore(Bridge& bridge, Scheduler& scheduler, Fmt& fmt)
    : bridge_(bridge), scheduler_(scheduler), fmt_(fmt),
      self_(std::make_shared<MenubarStore*>(this)) {}

MenubarStore::~MenubarStore() = default;

void MenubarStore::observe(Observer observer) { observers_.push_back(std::move(observer)); }

void MenubarStore::notify(StoreProperty property, std::optional<Animation> animation) {
  // An observer may add observers or write the store again; iterate over a stable copy.
  const auto observers = observers_;
  for (const auto& observer : observers) observer(StoreChange{property, animation});
}

void MenubarStore::later(double seconds, std::function<void(MenubarStore&)> step) {
  std::weak_ptr<MenubarStore*> weak = self_;
  scheduler_.after(seconds, [weak, step = std::move(step)] {
    if (auto self = weak.lock()) step(**self);
  });
}

void MenubarStore::setPage(Page page, std::optional<Animation> animation) {
  publish(page_, std::move(page), StoreProperty::page, animation);
}
void MenubarStore::setFillToken(int token) { publish(fillToken_, token, StoreProperty::fillToken); }
void MenubarStore::setUsageRange(int days) { publish(usageRange_, days, StoreProperty::usageRange); }
void MenubarStore::setUsageList(UsageList list) { publish(usageList_, list, StoreProperty::usageList); }
void MenubarStore::setTasksExpanded(bool expanded) {
  publish(tasksExpanded_, expanded, StoreProperty::tasksExpanded);
}
void MenubarStore::setMainContentHeight(double height) {
  publish(mainContentHeight_, height, StoreProperty::mainContentHeight);
}
void MenubarStore::setDetailContentHeight(double height) {
  publish(detailContentHeight_, height, StoreProperty::detailContentHeight);
}
void MenubarStore::setUsageContentHeight(double height) {
  publish(usageContentHeight_, height, StoreProperty::usageContentHeight);
}
void MenubarStore::setManageContentHeight(double height) {
  publish(manageContentHeight_, height, StoreProperty::manageContentHeight);
}
void MenubarStore::setShortLayout(bool isShort) {
  publish(shortLayout_, isShort, StoreProperty::shortLayout);
}
void MenubarStore::setPanelVisible(bool visible) {
  publish(panelVisible_, visible, StoreProperty::panelVisible);
}
void MenubarStore::setDraftOrder(std::optional<std::vector<std::string>> order,
                                 std::optional<Animation> animation) {
  publish(draftOrder_, std::move(order), StoreProperty::draftOrder, animation);
}

const std::map<std::string, std::string>& MenubarStore::strings() const {
  static const std::map<std::string, std::string> kNone;
  return view_ ? view_->strings : kNone;
}

std::string MenubarStore::locale() const { return view_ ? view_->locale : "en"; }

double MenubarStore::narrowWidth(std::int64_t tubes) {
  if (tubes <= 2) return 320;
  if (tubes == 3) return 332;
  if (tubes == 4) return 350;
  return 368;
}

std::vector<std::string> MenubarStore::manageIds() const {
  std::vector<std::string> ids;
  if (!view_) return ids;
  for (const auto& row : view_->manage) ids.push_back(row.id);
  return ids;
}

void MenubarStore::apply(MBView view) {
  // Views rendered from the new record must already format money with its symbol.
  fmt_.setSymbol(view.moneySymbol);
  publish(view_, std::optional<MBView>(std::move(view)), StoreProperty::view);
  const MBView& current = *view_;

  // Any view record answers a pending refresh.
  if (refreshing_) publish(refreshing_, false, StoreProperty::refreshing);

  // The host has confirmed a reorder once its order, or its rows, match the draft.
  if (draftOrder_ && (*draftOrder_ == current.settings.order || *draftOrder_ == manageIds())) {
    setDraftOrder(std::nullopt);
  }

  if (page_.isDetail() && !current.details.contains(page_.detailId())) setPage(Page::main());

  double width = 0;
  if (current.gate) {
    width = kGateWidth;
    if (page_ == Page::usage()) setPage(Page::main());
  } else {
    width = narrowWidth(static_cast<std::int64_t>(current.measuredSourceCount()));
  }
  if (width != narrowWidth_) publish(narrowWidth_, width, StoreProperty::narrowWidth);
}

void MenubarStore::openTaskTab() {
  setTasksExpanded(false);
  if (view_ && view_->attentionCount && *view_->attentionCount > 0) {
    publish(taskTab_, TaskTab::unread, StoreProperty::taskTab);
    return;
  }
  if (preferredTaskTab_) {
    publish(taskTab_, *preferredTaskTab_, StoreProperty::taskTab);
    return;
  }
  bool ongoing = false;
  if (view_ && view_->activities) {
    for (const auto& activity : *view_->activities) {
      if (activity.phase == "running" || activity.phase == "needs-interaction") ongoing = true;
    }
  }
  publish(taskTab_, ongoing ? TaskTab::ongoing : TaskTab::usage, StoreProperty::taskTab);
}

void MenubarStore::selectTaskTab(TaskTab tab) {
  publish(taskTab_, tab, StoreProperty::taskTab);
  setTasksExpanded(false);
  if (tab != TaskTab::unread) preferredTaskTab_ = tab;
}

void MenubarStore::go(Page page) { setPage(std::move(page), Motion::page); }

void MenubarStore::refresh() {
  if (refreshing_) return;
  publish(refreshing_, true, StoreProperty::refreshing);
  bridge_.emit(base::Json{{"type", "refresh"}});
  // Not tied to this request: an earlier timer also ends a later one, so an unanswered host
  // can be asked again after at most 4 s.
  later(kRefreshTimeout, [](MenubarStore& store) {
    if (store.refreshing_) store.publish(store.refreshing_, false, StoreProperty::refreshing);
  });
}

}  // namespace statusdock
