// Source order and visibility on the manage page. The host owns these settings: the store sends
// patches and shows a local draft of the order until the host's next view confirms it.
#include <algorithm>
#include <set>

#include "apps/desktop/native/statusdock/store.h"

namespace statusdock {

std::vector<const MBManageRow*> MenubarStore::orderedManageRows() const {
  const auto& current = view.get();
  const auto& draft = draftOrder.get();
  std::vector<const MBManageRow*> rows;
  if (!current) return rows;
  if (!draft) {
    rows.reserve(current->manage.size());
    for (const auto& row : current->manage) rows.push_back(&row);
    return rows;
  }
  // Ids are meant to be unique; should the host repeat one, its first row stands for it. The
  // lists are a few sources long: a scan costs less than an index.
  rows.reserve(draft->size());
  for (const auto& id : *draft) {
    const auto found = std::find_if(current->manage.begin(), current->manage.end(),
                                    [&id](const MBManageRow& row) { return row.id == id; });
    if (found != current->manage.end()) rows.push_back(&*found);
  }
  return rows;
}

std::vector<MBManageRow> MenubarStore::manageRows() const {
  std::vector<MBManageRow> rows;
  for (const MBManageRow* row : orderedManageRows()) rows.push_back(*row);
  return rows;
}

std::vector<std::string> MenubarStore::shownIds() const {
  std::vector<std::string> ids;
  for (const MBManageRow* row : orderedManageRows()) ids.push_back(row->id);
  return ids;
}

void MenubarStore::move(const std::string& draggedId, const std::string& targetId) {
  std::vector<std::string> ids = shownIds();
  const auto from = std::find(ids.begin(), ids.end(), draggedId);
  const auto to = std::find(ids.begin(), ids.end(), targetId);
  if (from == ids.end() || to == ids.end() || from == to) return;
  const auto target = to - ids.begin();
  ids.erase(from);
  // The dragged row takes the target's former index: after it when dragged down, before it
  // when dragged up.
  ids.insert(ids.begin() + target, draggedId);
  draftOrder.set(std::move(ids), ui::Transaction{Motion::reorder, false});
}

void MenubarStore::moveBy(const std::string& id, int offset) {
  std::vector<std::string> ids = shownIds();
  const auto found = std::find(ids.begin(), ids.end(), id);
  if (found == ids.end()) return;
  const auto i = found - ids.begin();
  const auto j = i + offset;
  if (j < 0 || j >= static_cast<std::ptrdiff_t>(ids.size())) return;
  std::swap(ids[static_cast<std::size_t>(i)], ids[static_cast<std::size_t>(j)]);
  draftOrder.set(std::move(ids), ui::Transaction{Motion::reorder, false});
  commitOrder();
}

void MenubarStore::commitOrder() {
  const auto& draft = draftOrder.get();
  if (!draft) return;
  // Sent whole on every drop, also when it repeats the host's order or the one sent before: the
  // host may have dropped or overridden the earlier patch, and the draft is what the list shows.
  bridge_.emitSettings(base::Json{{"order", *draft}});
}

void MenubarStore::toggleHidden(const MBManageRow& row) {
  const auto& current = view.get();
  if (!current) return;
  // Computed from the host's settings, not from earlier unanswered patches.
  std::set<std::string> hidden(current->settings.hidden.begin(), current->settings.hidden.end());
  std::set<std::string> shown(current->settings.shown.begin(), current->settings.shown.end());
  if (row.hidden) {
    hidden.erase(row.id);
    shown.insert(row.id);
  } else {
    const auto visible = std::count_if(current->manage.begin(), current->manage.end(),
                                       [](const MBManageRow& r) { return !r.hidden; });
    if (visible < 2) {
      // The last visible source cannot be hidden; the row shakes instead.
      shakeId.set(row.id);
      later(kShakeDuration, [](MenubarStore& store) { store.shakeId.set(std::nullopt); });
      return;
    }
    hidden.insert(row.id);
    shown.erase(row.id);
  }
  bridge_.emitSettings(base::Json{{"hidden", std::vector<std::string>(hidden.begin(), hidden.end())},
                                  {"shown", std::vector<std::string>(shown.begin(), shown.end())}});
}

}  // namespace statusdock
