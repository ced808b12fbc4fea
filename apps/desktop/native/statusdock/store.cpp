// The store's state, its installation of host views, task tabs, navigation and refresh.
#include "apps/desktop/native/statusdock/store.h"

#include "platform/runloop.h"

namespace statusdock {

MenubarStore::MenubarStore(Bridge& bridge, Fmt& fmt)
    : bridge_(bridge), fmt_(fmt), self_(std::make_shared<MenubarStore*>(this)) {}

MenubarStore::~MenubarStore() = default;

void MenubarStore::later(platform::Duration delay, std::function<void(MenubarStore&)> step) {
  std::weak_ptr<MenubarStore*> weak = self_;
  platform::mainQueue().asyncAfter(delay, [weak, step = std::move(step)] {
    if (auto self = weak.lock()) step(**self);
  });
}

const std::map<std::string, std::string>& MenubarStore::strings() const {
  static const std::map<std::string, std::string> kNone;
  return view.get() ? view.get()->strings : kNone;
}

std::string MenubarStore::locale() const { return view.get() ? view.get()->locale : "en"; }

double MenubarStore::narrowWidthFor(std::int64_t tubes) {
  if (tubes <= 2) return 320;
  if (tubes == 3) return 332;
  if (tubes == 4) return 350;
  return 368;
}

std::vector<std::string> MenubarStore::manageIds() const {
  std::vector<std::string> ids;
  if (!view.get()) return ids;
  for (const auto& row : view.get()->manage) ids.push_back(row.id);
  return ids;
}

std::optional<MBView> MenubarStore::apply(MBView next) {
  // Views rendered from the new record must already format money with its symbol.
  fmt_.setSymbol(next.moneySymbol);
  std::optional<MBView> replaced = view.exchange(std::move(next));
  const MBView& current = *view.get();

  // Any view record answers a pending refresh.
  if (refreshing.get()) refreshing.set(false);

  // The host has confirmed a reorder once its order, or its rows, match the draft.
  if (const auto& draft = draftOrder.get(); draft && (*draft == current.settings.order || *draft == manageIds())) {
    draftOrder.set(std::nullopt);
  }

  if (page.get().isDetail() && !current.details.contains(page.get().detailId())) page.set(Page::main());

  double width = 0;
  if (current.gate) {
    width = kGateWidth;
    if (page.get() == Page::usage()) page.set(Page::main());
  } else {
    width = narrowWidthFor(static_cast<std::int64_t>(current.measuredSourceCount()));
  }
  if (width != narrowWidth.get()) narrowWidth.set(width);
  return replaced;
}

void MenubarStore::openTaskTab() {
  tasksExpanded.set(false);
  const auto& current = view.get();
  if (current && current->attentionCount && *current->attentionCount > 0) {
    taskTab.set(TaskTab::unread);
    return;
  }
  if (preferredTaskTab_) {
    taskTab.set(*preferredTaskTab_);
    return;
  }
  bool ongoing = false;
  if (current && current->activities) {
    for (const auto& activity : *current->activities) {
      if (activity.phase == "running" || activity.phase == "needs-interaction") ongoing = true;
    }
  }
  taskTab.set(ongoing ? TaskTab::ongoing : TaskTab::usage);
}

void MenubarStore::selectTaskTab(TaskTab tab) {
  taskTab.set(tab);
  tasksExpanded.set(false);
  if (tab != TaskTab::unread) preferredTaskTab_ = tab;
}

void MenubarStore::go(Page target) {
  page.set(std::move(target), ui::Transaction{Motion::page, false});
}

void MenubarStore::refresh() {
  if (refreshing.get()) return;
  refreshing.set(true);
  bridge_.emit(base::Json{{"type", "refresh"}});
  // Not tied to this request: an earlier timer also ends a later one, so an unanswered host
  // can be asked again after at most 4 s.
  later(kRefreshTimeout, [](MenubarStore& store) {
    if (store.refreshing.get()) store.refreshing.set(false);
  });
}

}  // namespace statusdock
