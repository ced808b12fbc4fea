#include "apps/desktop/native/statusdock/panel/task_overview.h"

#include <algorithm>
#include <memory>
#include <string>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/activity_rows.h"
#include "apps/desktop/native/statusdock/panel/caption.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "apps/desktop/native/statusdock/panel/panel_actions.h"
#include "apps/desktop/native/statusdock/panel/task_list.h"
#include "apps/desktop/native/statusdock/store.h"
#include "ui/accessibility.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

// The total's token part needs the room of a panel with four or more measured sources.
constexpr double kTokensWidth = 350;
// Between the tabs and what they show.
constexpr double kOverviewGap = 8;

ui::View tabButton(MenubarStore& store, TaskTab tab, const std::string& title, std::size_t count) {
  const bool selected = store.taskTab.get() == tab;
  std::vector<ui::View> parts{ui::text(title, oneLine()).foregroundColor(color(selected ? Palette::ink : Palette::ink3))};
  if (count >= 1) {
    parts.push_back(ui::text(std::to_string(count), oneLine())
                        .font(ui::Font::system(12, ui::FontWeight::medium).withMonospacedDigits())
                        .foregroundColor(color(Palette::ink3)));
  }
  ui::FlexibleFrame tall;
  tall.minHeight = 28;
  ui::View underline = ui::fill(ui::Shape::capsule(), selected ? color(Palette::ink2) : ui::Color::clear()).frame(kTabUnderlineWidth, kTabUnderlineHeight);
  ui::View face = ui::hStack(std::move(parts), ui::VerticalAlignment::center(), 4)
                      .font(ui::Font::system(12, ui::FontWeight::medium))
                      .fixedSize()
                      .frame(tall)
                      .overlay(underline, ui::Alignment::bottomLeading())
                      .contentShape(ui::Shape::rectangle());
  ui::View button = ui::button([&store, tab] { store.selectTaskTab(tab); }, [face](bool) { return face; })
                        .accessibilityLabel(title);
  if (count >= 1) button = button.accessibilityValue(std::to_string(count));
  return selected ? button.accessibilityAddTraits(ui::AccessibilityTrait::selected) : button;
}

ui::View usageContent(MenubarStore& store, const MBView& view, const std::shared_ptr<const PanelActions>& actions) {
  ui::View total = taskTotal(store, view.tasks, store.s("tokenUnit"), store.narrowWidth.get() >= kTokensWidth,
                             store.fillToken.get());
  auto open = [actions](const MBTask& task) {
    actions->emitAndClose(base::Json{{"type", "open-session"}, {"sessionId", task.sessionId}});
  };
  return ui::vStack({caption(store.s("tasks"), view.taskSummary, std::move(total)).padding(ui::EdgeInsets::horizontal(20)),
                     taskList(store, view.tasks, open).padding(ui::EdgeInsets::horizontal(10))},
                    ui::HorizontalAlignment::leading(), 8);
}

ui::View emptyListNote(MenubarStore& store, TaskTab tab) {
  return ui::text(store.s(tab == TaskTab::unread ? "noUnread" : "noOngoing"))
      .font(ui::Font::system(12))
      .foregroundColor(color(Palette::ink3))
      .padding(ui::EdgeInsets{16, 0, 16, 0})
      .frame(maxWidthFrame(ui::kInfinity, ui::Alignment::leading()))
      .padding(ui::EdgeInsets::horizontal(10))
      .padding(ui::EdgeInsets::horizontal(10));
}

}  // namespace

std::vector<MBActivity> unreadActivities(const MBView& view) {
  std::vector<MBActivity> list;
  if (!view.activities) return list;
  std::copy_if(view.activities->begin(), view.activities->end(), std::back_inserter(list),
               [](const MBActivity& a) { return a.attention; });
  return list;
}

std::vector<MBActivity> ongoingActivities(const MBView& view) {
  std::vector<MBActivity> list;
  if (!view.activities) return list;
  std::copy_if(view.activities->begin(), view.activities->end(), std::back_inserter(list),
               [](const MBActivity& a) { return a.phase == "running" || a.phase == "needs-interaction"; });
  return list;
}

ActivityListing activityListing(const MenubarStore& store, const MBView& view, TaskTab tab) {
  if (tab == TaskTab::usage) return {};
  std::vector<MBActivity> list = tab == TaskTab::ongoing ? ongoingActivities(view) : unreadActivities(view);
  const std::size_t limit = store.shortLayout.get() ? 2 : 3;
  ActivityListing listing;
  if (limit < list.size()) listing.moreCount = list.size();
  if (!store.tasksExpanded.get() && limit < list.size()) list.resize(limit);
  listing.shown = std::move(list);
  return listing;
}

ui::View taskOverviewHead(MenubarStore& store, const MBView& view, TaskTab tab,
                          const std::shared_ptr<const PanelActions>& actions) {
  return ui::component("TaskOverviewHead", [&store, view, tab, actions](ui::Component&) {
    const std::vector<MBActivity> unread = unreadActivities(view);
    const std::vector<MBActivity> ongoing = ongoingActivities(view);
    std::vector<ui::View> parts{ui::hStack({tabButton(store, TaskTab::unread, store.s("tabUnread"), unread.size()),
                                            tabButton(store, TaskTab::ongoing, store.s("tabOngoing"), ongoing.size()),
                                            tabButton(store, TaskTab::usage, store.s("tabUsage"), 0), ui::spacer(0)},
                                           ui::VerticalAlignment::center(), 16)
                                    .padding(ui::EdgeInsets::horizontal(20))};
    if (tab == TaskTab::usage) {
      parts.push_back(usageContent(store, view, actions));
    } else if ((tab == TaskTab::ongoing ? ongoing : unread).empty()) {
      parts.push_back(emptyListNote(store, tab));
    }
    return ui::vStack(std::move(parts), ui::HorizontalAlignment::leading(), kOverviewGap);
  });
}

ui::View activityListRow(MenubarStore& store, const MBActivity& activity, bool first,
                         const std::shared_ptr<const PanelActions>& actions) {
  return activityRow(store, activity,
                     [actions, id = activity.sessionId] {
                       actions->emitAndClose(base::Json{{"type", "open-session"}, {"sessionId", id}});
                     })
      .padding(ui::EdgeInsets::horizontal(10))
      .padding(ui::EdgeInsets{first ? kOverviewGap : 0, 0, 0, 0});
}

ui::View activityMoreRow(MenubarStore& store, std::size_t count) {
  const bool expanded = store.tasksExpanded.get();
  return moreRow(store.s(expanded ? "collapseTasks" : "allTasks"), std::to_string(count),
                 [&store] { store.tasksExpanded.set(!store.tasksExpanded.get()); })
      .padding(ui::EdgeInsets::horizontal(10))
      .padding(ui::EdgeInsets::horizontal(10));
}

}  // namespace statusdock::panel
