#pragma once
// MenubarStore: the one state of the panel. It holds the host's latest view and the interface
// state that outlives any single view (page, task tab, usage choices, reported heights, panel
// width, short-lived flags), looks texts up for the views, and edits the source order and
// visibility on the manage page. Main thread only.
//
// Observation: every assignment to a published property is reported to the observers right
// after it is made, with the property and the animation it was made in, even when the value did
// not change; where a value is only assigned when it differs, that is stated.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/bridge.h"
#include "apps/desktop/native/statusdock/fmt.h"
#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/records.h"
#include "apps/desktop/native/statusdock/scheduler.h"
#include "apps/desktop/native/statusdock/store_types.h"

namespace statusdock {

enum class StoreProperty {
  view,
  page,
  fillToken,
  refreshing,
  usageRange,
  usageList,
  taskTab,
  tasksExpanded,
  draftOrder,
  mainContentHeight,
  narrowWidth,
  detailContentHeight,
  usageContentHeight,
  manageContentHeight,
  shakeId,
  shortLayout,
  panelVisible,
};

struct StoreChange {
  StoreProperty property;
  std::optional<Animation> animation;  // none: the change is shown at once
};

class MenubarStore {
 public:
  using Observer = std::function<void(const StoreChange&)>;
  using Variables = std::map<std::string, std::string>;

  static constexpr int kInitialUsageRange = 30;
  static constexpr double kGateWidth = 320;
  static constexpr double kRefreshTimeout = 4.0;  // seconds a refresh stays pending unanswered
  static constexpr double kShakeDuration = 0.3;

  // The store sends its events through `bridge`, runs its delayed steps on `scheduler` and
  // installs each view's money symbol in `fmt`.
  MenubarStore(Bridge& bridge, Scheduler& scheduler, Fmt& fmt);
  ~MenubarStore();
  MenubarStore(const MenubarStore&) = delete;
  MenubarStore& operator=(const MenubarStore&) = delete;

  void observe(Observer observer);

  // ---- Published state ----
  const std::optional<MBView>& view() const { return view_; }
  const Page& page() const { return page_; }
  int fillToken() const { return fillToken_; }
  bool refreshing() const { return refreshing_; }
  int usageRange() const { return usageRange_; }
  UsageList usageList() const { return usageList_; }
  TaskTab taskTab() const { return taskTab_; }
  bool tasksExpanded() const { return tasksExpanded_; }
  const std::optional<std::vector<std::string>>& draftOrder() const { return draftOrder_; }
  double mainContentHeight() const { return mainContentHeight_; }
  double narrowWidth() const { return narrowWidth_; }
  double detailContentHeight() const { return detailContentHeight_; }
  double usageContentHeight() const { return usageContentHeight_; }
  double manageContentHeight() const { return manageContentHeight_; }
  const std::optional<std::string>& shakeId() const { return shakeId_; }
  // The compact layout for short screens.
  bool shortLayout() const { return shortLayout_; }
  bool panelVisible() const { return panelVisible_; }

  // The user's last explicit task tab other than unread; kept for the life of the process.
  std::optional<TaskTab> preferredTaskTab() const { return preferredTaskTab_; }

  // What the pages and the controller may write directly.
  void setPage(Page page, std::optional<Animation> animation = std::nullopt);
  void setFillToken(int token);
  void setUsageRange(int days);
  void setUsageList(UsageList list);
  void setTasksExpanded(bool expanded);
  void setMainContentHeight(double height);
  void setDetailContentHeight(double height);
  void setUsageContentHeight(double height);
  void setManageContentHeight(double height);
  void setShortLayout(bool isShort);
  void setPanelVisible(bool visible);
  void setDraftOrder(std::optional<std::vector<std::string>> order,
                     std::optional<Animation> animation = std::nullopt);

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
  // Installs a host view and reconciles the interface state with it.
  void apply(MBView view);
  // The task tab for a panel that is opening.
  void openTaskTab();
  // The user picked a tab.
  void selectTaskTab(TaskTab tab);
  // Navigates with the page animation.
  void go(Page page);
  // Asks the host for fresh data unless a request is pending.
  void refresh();

  // The panel width for a number of measured sources.
  static double narrowWidth(std::int64_t tubes);

  // ---- Source order and visibility (the manage page) ----
  // The manage rows in display order: the draft's order while there is one.
  std::vector<MBManageRow> manageRows() const;
  // A drag of one row onto another: the dragged row takes the target's index in the draft.
  void move(const std::string& draggedId, const std::string& targetId);
  // Swaps a row with its neighbour (offset -1 or +1) and sends the new order at once.
  void moveBy(const std::string& id, int offset);
  // Sends the draft order to the host; the draft stays until the host confirms it.
  void commitOrder();
  // Shows a hidden row, or hides a visible one unless it is the last visible source.
  void toggleHidden(const MBManageRow& row);

 private:
  template <class T>
  void publish(T& field, T value, StoreProperty property,
               std::optional<Animation> animation = std::nullopt) {
    field = std::move(value);
    notify(property, animation);
  }
  void notify(StoreProperty property, std::optional<Animation> animation);
  // Runs `step` after `seconds` unless the store is gone by then.
  void later(double seconds, std::function<void(MenubarStore&)> step);
  std::vector<std::string> manageIds() const;

  Bridge& bridge_;
  Scheduler& scheduler_;
  Fmt& fmt_;
  std::vector<Observer> observers_;
  std::shared_ptr<MenubarStore*> self_;  // delayed steps hold it weakly

  std::optional<MBView> view_;
  Page page_ = Page::main();
  int fillToken_ = 0;
  bool refreshing_ = false;
  int usageRange_ = kInitialUsageRange;
  UsageList usageList_ = UsageList::models;
  TaskTab taskTab_ = TaskTab::ongoing;
  bool tasksExpanded_ = false;
  std::optional<std::vector<std::string>> draftOrder_;
  double mainContentHeight_ = 0;
  double narrowWidth_ = 368;
  double detailContentHeight_ = 0;
  double usageContentHeight_ = 0;
  double manageContentHeight_ = 0;
  std::optional<std::string> shakeId_;
  bool shortLayout_ = false;
  bool panelVisible_ = false;

  std::optional<TaskTab> preferredTaskTab_;
};

}  // namespace statusdock
