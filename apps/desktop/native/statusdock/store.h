#pragma once
// MenubarStore: the one state of the panel. It holds the host's latest view and the interface
// state that outlives any single view (page, task tab, usage choices, panel width, short-lived
// flags), looks texts up for the views, and edits the source order and visibility on the manage
// page. Main thread only.
//
// Observation: each published value announces every assignment once it has landed, even of an
// equal value, to the store's change signal and then to its own subscribers, who are handed the
// new value and the transaction it was made with: the page animation for `go`, the reorder
// spring for a reorder (ui/observable.h). Where a value is only assigned when it differs, that is
// stated. Observers subscribe to the values they read.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/desktop/native/statusdock/bridge.h"
#include "apps/desktop/native/statusdock/fmt.h"
#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/records.h"
#include "apps/desktop/native/statusdock/store_types.h"
#include "platform/clock.h"
#include "ui/observable.h"

namespace statusdock {

class MenubarStore {
 public:
  using Variables = std::map<std::string, std::string>;

  static constexpr int kInitialUsageRange = 30;
  static constexpr double kGateWidth = 320;
  // How long a refresh stays pending unanswered.
  static constexpr platform::Duration kRefreshTimeout = std::chrono::seconds(4);
  static constexpr platform::Duration kShakeDuration = std::chrono::milliseconds(300);

  // The store sends its events through `bridge`, runs its delayed steps on the main queue and
  // installs each view's money symbol in `fmt`.
  MenubarStore(Bridge& bridge, Fmt& fmt);
  ~MenubarStore();
  MenubarStore(const MenubarStore&) = delete;
  MenubarStore& operator=(const MenubarStore&) = delete;

  // ---- Published state ----
  // Announced before any published value changes. Declared first: the values refer to it.
  ui::Signal<> objectChanged;

  // Values written by the store's own operations only are read-only to everyone else.
  ui::Published<std::optional<MBView>, MenubarStore> view{std::nullopt, objectChanged};
  ui::Published<Page> page{Page::main(), objectChanged};
  ui::Published<int> fillToken{0, objectChanged};
  ui::Published<bool, MenubarStore> refreshing{false, objectChanged};
  ui::Published<int> usageRange{kInitialUsageRange, objectChanged};
  ui::Published<UsageList> usageList{UsageList::models, objectChanged};
  ui::Published<TaskTab, MenubarStore> taskTab{TaskTab::ongoing, objectChanged};
  ui::Published<bool> tasksExpanded{false, objectChanged};
  ui::Published<std::optional<std::vector<std::string>>> draftOrder{std::nullopt, objectChanged};
  ui::Published<double, MenubarStore> narrowWidth{368, objectChanged};
  ui::Published<std::optional<std::string>, MenubarStore> shakeId{std::nullopt, objectChanged};
  // The compact layout for short screens.
  ui::Published<bool> shortLayout{false, objectChanged};
  ui::Published<bool> panelVisible{false, objectChanged};

  // The user's last explicit task tab other than unread; kept for the life of the process.
  std::optional<TaskTab> preferredTaskTab() const { return preferredTaskTab_; }

  // ---- Derived ----
  // The view's text table; empty without a view.
  const std::map<std::string, std::string>& strings() const;
  // The view's locale, "en" without a view.
  std::string locale() const;
  // The formatter whose money symbol follows the views applied here.
  const Fmt& fmt() const { return fmt_; }

  // The host's text for a key, or the key itself.
  std::string s(const std::string& key) const;
  // With plural choice by the variable "n" ("_one" for exactly 1, "_other" for any other
  // whole number) and every "{{name}}" of a variable filled in.
  std::string s(const std::string& key, const Variables& variables) const;

  // ---- Operations ----
  // Installs a host view and reconciles the interface state with it. Hands back the view it
  // replaced, for the caller to free where it chooses.
  std::optional<MBView> apply(MBView next);
  // The task tab for a panel that is opening.
  void openTaskTab();
  // The user picked a tab.
  void selectTaskTab(TaskTab tab);
  // Navigates with the page animation.
  void go(Page target);
  // Asks the host for fresh data unless a request is pending.
  void refresh();

  // The panel width for a number of measured sources.
  static double narrowWidthFor(std::int64_t tubes);

  // ---- Source order and visibility (the manage page) ----
  // The manage rows in display order: the draft's order while there is one.
  std::vector<MBManageRow> manageRows() const;
  // The same rows where the current view holds them, valid until the next view is applied.
  std::vector<const MBManageRow*> orderedManageRows() const;
  // A drag of one row onto another: the dragged row takes the target's index in the draft.
  void move(const std::string& draggedId, const std::string& targetId);
  // Swaps a row with its neighbour (offset -1 or +1) and sends the new order at once.
  void moveBy(const std::string& id, int offset);
  // Sends the draft order to the host whenever there is a draft; the draft stays until the host
  // confirms it.
  void commitOrder();
  // Shows a hidden row, or hides a visible one unless it is the last visible source.
  void toggleHidden(const MBManageRow& row);
  // Sends the host one patch of its display settings, as the manage page's controls make it.
  void emitSettings(base::Json patch) { bridge_.emitSettings(std::move(patch)); }

 private:
  // Runs `step` on the main queue after `delay` unless the store is gone by then.
  void later(platform::Duration delay, std::function<void(MenubarStore&)> step);
  std::vector<std::string> manageIds() const;
  // The ids of manageRows(), without copying the rows.
  std::vector<std::string> shownIds() const;

  Bridge& bridge_;
  Fmt& fmt_;
  std::shared_ptr<MenubarStore*> self_;  // delayed steps hold it weakly
  std::optional<TaskTab> preferredTaskTab_;
};

}  // namespace statusdock
