#include "apps/desktop/native/statusdock/panel/main_page.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/controls.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/month_card.h"
#include "apps/desktop/native/statusdock/panel/page_height.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "apps/desktop/native/statusdock/panel/remote_control_card.h"
#include "apps/desktop/native/statusdock/panel/source_cells.h"
#include "apps/desktop/native/statusdock/panel/task_overview.h"
#include "apps/desktop/native/statusdock/panel/wordmark.h"
#include "apps/desktop/native/statusdock/store.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"
#include "ui/windowed_list.h"

namespace statusdock::panel {
namespace {

// Between two rows of sources without a measurement.
constexpr double kUnmeasuredRowSpacing = 2;
constexpr platform::Duration kAgeLinePeriod = std::chrono::seconds(15);
const ui::Animation kRefreshTurn = ui::Animation::timingCurve(0.4, 0.1, 0.3, 1.0, 0.9);

std::string wholeNumber(double value) { return std::to_string(static_cast<long long>(value)); }

ui::View topBar(MenubarStore& store, const MBView& view, const std::shared_ptr<const PanelActions>& actions) {
  ui::View age = ui::timeline(kAgeLinePeriod, [&store, updatedAtMs = view.updatedAtMs](platform::WallTime now) {
    return ui::text(ageText(store, updatedAtMs, now), oneLine())
        .font(ui::Font::system(11))
        .foregroundColor(color(Palette::ink3))
        .padding(ui::EdgeInsets{0, 8, 0, 0});
  });
  ui::View row = ui::hStack({wordmark().frame(std::nullopt, kWordmarkHeight), age, ui::spacer(0), refreshButton(store)},
                            ui::VerticalAlignment::center(), 0)
                     .padding(ui::EdgeInsets{14, 18, 4, 12});
  return ui::vStack({row, remoteControlBlock(store, view, actions, ui::EdgeInsets{0, 8, 4, 8})},
                    ui::HorizontalAlignment::center(), 0);
}

// One row of the page's scrolled column. A source without a measurement says all it shows in its
// fields, so its row is handed on as it was while it stays; the other rows show what one build
// of the page worked out (the strings among it) and are known by that build, the task
// overview's head by the tab shown too.
struct MainRow {
  enum class Kind { head, source, overviewHead, activity, more, monthCard };
  Kind kind = Kind::head;
  std::string id;
  std::uint64_t build = 0;  // the page build that worked it out; 0 for a source
  double width = 0;
  double above = 0;  // a source's room above it
  std::optional<MBCell> cell = std::nullopt;
  TaskTab tab = TaskTab::usage;
  std::optional<MBActivity> activity = std::nullopt;
  bool first = false;  // the first activity of the list
  std::size_t count = 0;  // the whole activity list, on its More row
  bool expanded = false;
  friend bool operator==(const MainRow&, const MainRow&) = default;
};

std::vector<MainRow> columnRows(const MenubarStore& store, const MBView& view, std::uint64_t build, double width) {
  std::vector<MainRow> rows;
  rows.push_back(MainRow{.kind = MainRow::Kind::head, .id = "head", .build = build, .width = width});
  const bool anyMeasured = std::any_of(view.sources.begin(), view.sources.end(), [](const MBCell& c) { return c.measured(); });
  bool first = true;
  for (const MBCell& cell : view.sources) {
    if (cell.measured()) continue;
    rows.push_back(MainRow{.kind = MainRow::Kind::source,
                           .id = "source " + cell.id,
                           .width = width,
                           .above = first ? (anyMeasured ? 4.0 : 12.0) : kUnmeasuredRowSpacing,
                           .cell = cell});
    first = false;
  }
  const TaskTab tab = store.taskTab.get();
  rows.push_back(MainRow{.kind = MainRow::Kind::overviewHead, .id = "tasks", .build = build, .width = width, .tab = tab});
  ActivityListing listing = activityListing(store, view, tab);
  for (std::size_t i = 0; i < listing.shown.size(); ++i) {
    MBActivity& activity = listing.shown[i];
    rows.push_back(MainRow{.kind = MainRow::Kind::activity,
                           .id = "activity " + activity.sessionId,
                           .build = build,
                           .width = width,
                           .activity = std::move(activity),
                           .first = i == 0});
  }
  if (listing.moreCount) {
    rows.push_back(MainRow{.kind = MainRow::Kind::more,
                           .id = "more",
                           .build = build,
                           .width = width,
                           .count = *listing.moreCount,
                           .expanded = store.tasksExpanded.get()});
  }
  rows.push_back(MainRow{.kind = MainRow::Kind::monthCard, .id = "month", .build = build, .width = width});
  return rows;
}

std::string rowKind(const MainRow& r) {
  switch (r.kind) {
    case MainRow::Kind::source: return "source";
    case MainRow::Kind::activity: return "activity";
    default: return "";
  }
}

// The column under the top bar: headline and cells, the sources without a measurement, then the
// task overview (its head, each activity of its list, the row that shows all) and the month
// card, as a windowed list: of many sources or activities only those that can show are built.
// The tab and the expanded list choose the rows, so the column follows them by itself, and the
// page's other rows are handed on as they were.
ui::View column(MenubarStore& store, const MBView& view, const std::shared_ptr<const PanelActions>& actions,
                std::uint64_t build, std::function<void(const ui::ScrollMetrics&)> onMetrics) {
  // The rows are built after this build returns, as they scroll into sight: they share one copy.
  const auto shown = std::make_shared<const MBView>(view);
  return ui::component("MainColumn", [&store, shown, actions, build, onMetrics = std::move(onMetrics)](ui::Component& c) {
    c.observe(store.taskTab);
    c.observe(store.tasksExpanded);
    const bool isShort = store.shortLayout.get();
    const double width = store.narrowWidth.get();
    const LogoFn logo = actions->logo;
    auto head = [&store, shown, logo, isShort] {
      std::vector<MBCell> measuredCells;
      std::copy_if(shown->sources.begin(), shown->sources.end(), std::back_inserter(measuredCells),
                   [](const MBCell& cell) { return cell.measured(); });
      std::vector<ui::View> parts;
      parts.push_back(headline(shown->headlinePrimary, shown->headlineSecondary, shown->headlineAlert.value_or(false),
                               isShort)
                          .padding(ui::EdgeInsets{isShort ? 6.0 : 10.0, 20, 0, 20}));
      if (!measuredCells.empty()) {
        parts.push_back(cells(store, measuredCells, logo)
                            .padding(ui::EdgeInsets::horizontal(kCellRowInset))
                            .padding(ui::EdgeInsets{isShort ? 10.0 : 14.0, 0, 0, 0}));
      }
      return ui::vStack(std::move(parts), ui::HorizontalAlignment::leading(), 0);
    };
    auto row = [&store, shown, actions, logo, head, isShort](const MainRow& r) -> ui::View {
      ui::View built = ui::emptyView();
      switch (r.kind) {
        case MainRow::Kind::head:
          built = head();
          break;
        case MainRow::Kind::source:
          built = unmeasuredRow(*r.cell, [&store, id = r.cell->id] { store.go(Page::detail(id)); }, logo)
                      .padding(ui::EdgeInsets::horizontal(10))
                      .padding(ui::EdgeInsets{r.above, 0, 0, 0});
          break;
        case MainRow::Kind::overviewHead:
          built = taskOverviewHead(store, *shown, r.tab, actions).padding(ui::EdgeInsets{isShort ? 12.0 : 16.0, 0, 0, 0});
          break;
        case MainRow::Kind::activity:
          built = activityListRow(store, *r.activity, r.first, actions);
          break;
        case MainRow::Kind::more:
          built = activityMoreRow(store, r.count);
          break;
        case MainRow::Kind::monthCard:
          built = monthCard(store, *shown).padding(ui::EdgeInsets{8, 12, 12, 12});
          break;
      }
      return built.frame(r.width, std::nullopt, ui::Alignment::leading());
    };
    return ui::windowedList<MainRow>(
        columnRows(store, *shown, build, width), [](const MainRow& r) { return r.id; }, std::move(row),
        {.alignment = ui::HorizontalAlignment::leading(),
         .estimatedRowHeight = kUnmeasuredBadgeSize + 8 + kUnmeasuredRowSpacing,
         .onMetrics = onMetrics},
        rowKind);
  });
}

}  // namespace

std::string ageText(const MenubarStore& store, std::optional<double> updatedAtMs, platform::WallTime now) {
  if (!updatedAtMs) return "";
  const double nowSeconds = std::chrono::duration<double>(now.time_since_epoch()).count();
  const double age = nowSeconds - *updatedAtMs / 1000;
  if (std::isnan(age) || age < 60) return store.s("updatedJustNow");
  if (age < 3600) return store.s("updatedMinutes", {{"n", wholeNumber(age / 60)}});
  if (age < 86400) return store.s("updatedHours", {{"n", wholeNumber(age / 3600)}});
  return store.s("updatedDays", {{"n", wholeNumber(age / 86400)}});
}

ui::View headline(const std::string& primary, const std::optional<std::string>& secondary, bool alert, bool isShort) {
  ui::TextStyle first;
  first.tracking = -0.5;
  first.lineSpacing = 1;
  std::vector<ui::View> lines{ui::text(primary, first).font(ui::Font::system(isShort ? 19 : 21, ui::FontWeight::semibold))};
  std::string spoken = primary;
  if (secondary) {
    ui::TextStyle second;
    second.tracking = -0.3;
    std::vector<ui::View> row;
    if (alert) {
      // The dot's bottom sits just above the text's baseline.
      const double below = isShort ? 1.5 : 2;
      row.push_back(ui::fill(ui::Shape::circle(), color(Palette::warn))
                        .frame(kAlertDotSize, kAlertDotSize)
                        .alignmentGuide(ui::VerticalAlignment::firstTextBaseline(),
                                        [below](ui::Size s) { return s.height + below; }));
    }
    row.push_back(ui::text(*secondary, second)
                      .font(ui::Font::system(isShort ? 14.5 : 16, ui::FontWeight::semibold))
                      .foregroundColor(color(Palette::ink3)));
    lines.push_back(ui::hStack(std::move(row), ui::VerticalAlignment::firstTextBaseline(), 6));
    spoken += ", " + *secondary;
  }
  return ui::vStack(std::move(lines), ui::HorizontalAlignment::leading(), 1)
      .fixedSize(false, true)
      .accessibilityLabel(spoken)
      .accessibilityAddTraits(ui::AccessibilityTrait::header);
}

ui::View refreshButton(MenubarStore& store) {
  return ui::component("RefreshButton", [&store](ui::Component& c) {
    c.observe(store.refreshing);
    ui::State<double> angle = c.state("angle", 0.0);
    c.onChange<bool>("refreshing", store.refreshing.get(), [angle](const bool&, const bool& now) {
      if (now) angle.set(*angle + 360, kRefreshTurn);
    });
    const std::string label = store.s("refresh");
    return iconButton({.systemName = "arrow.clockwise",
                       .label = label,
                       .help = label + " \u2318R",
                       .rotation = *angle,
                       .action = [&store] { store.refresh(); }});
  });
}

ui::View remoteControlBlock(MenubarStore& store, const MBView& view, const std::shared_ptr<const PanelActions>& actions,
                            ui::EdgeInsets insets) {
  if (!view.remotelyControlled.value_or(false)) return ui::emptyView();
  RemoteControlCard card{.title = store.s("remoteControlTitle"),
                         .detail = store.s("remoteControlBody"),
                         .names = view.remoteControllerNames.value_or(std::vector<std::string>{}),
                         .actionLabel = store.s("settings"),
                         .action = [actions] {
                           actions->emitAndClose(base::Json{{"type", "open-remote-control-settings"}});
                         }};
  return ui::vStack({remoteControlStatus(std::move(card)).padding(insets), hairline().padding(ui::EdgeInsets::horizontal(18))},
                    ui::HorizontalAlignment::center(), 0);
}

ui::View openAppPill(MenubarStore& store, const std::shared_ptr<const PanelActions>& actions) {
  return inkPillButton({.title = store.s("openApp"),
                        .shortcut = "\u2318O",
                        .height = 30,
                        .fullWidth = false,
                        .disabled = false,
                        .brandMark = true,
                        .replayToken = store.fillToken.get(),
                        .action = [actions] { actions->openApp(); }});
}

ui::View settingsGear(MenubarStore& store) {
  const std::string label = store.s("settings");
  return iconButton({.systemName = "gearshape",
                     .label = label,
                     .help = label + " \u2318,",
                     .rotation = 0,
                     .action = [&store] { store.go(Page::manage()); }});
}

ui::View mainPage(MenubarStore& store, const MBView& view) {
  return ui::component("MainPage", [&store, view](ui::Component& c) {
    const std::shared_ptr<const PanelActions> actions = panelActions(c.environment());
    ui::State<double> offset = c.state("offset", 0.0);
    ui::State<double> contentHeight = c.state("contentHeight", 0.0);
    ui::State<double> topHeight = c.state("topHeight", 0.0);
    ui::State<double> footHeight = c.state("footHeight", 0.0);
    ui::State<double> viewportHeight = c.state("viewportHeight", 0.0);

    ui::State<double> asked = c.state("askedHeight", 0.0);

    auto report = [asked, contentHeight, topHeight, footHeight](const double&, const double&) {
      askHeight(asked, wantedHeight(*topHeight, *contentHeight, *footHeight));
    };
    c.onChange<double>("contentHeight", *contentHeight, report);
    c.onChange<double>("topHeight", *topHeight, report);
    c.onChange<double>("footHeight", *footHeight, report);

    const auto top = heightKey("top"), viewport = heightKey("viewport"), foot = heightKey("foot");
    auto keep = [](ui::State<double> state) { return [state](const double& h) { if (*state != h) state.set(h); }; };

    // Counted with each build of the page, which a step of scrolling does not run.
    const std::shared_ptr<std::uint64_t> builds = *c.state("builds", std::make_shared<std::uint64_t>(0));
    auto metrics = [keepOffset = keep(offset), keepHeight = keep(contentHeight)](const ui::ScrollMetrics& m) {
      keepOffset(m.offset);
      keepHeight(m.contentHeight);
    };
    ui::View scroll = column(store, view, actions, ++*builds, std::move(metrics))
                          .frame(store.narrowWidth.get(), std::nullopt, ui::Alignment::leading());
    ui::View footRow = ui::hStack({openAppPill(store, actions), ui::spacer(0), settingsGear(store)},
                                  ui::VerticalAlignment::center(), 6)
                           .padding(ui::EdgeInsets{8, 12, 12, 10});
    ui::View page = ui::vStack({measured(topBar(store, view, actions), top), edgeLine(*offset > 2),
                                measured(scroll, viewport), edgeLine(*contentHeight - 2 > *offset + *viewportHeight),
                                measured(footRow, foot)},
                               ui::HorizontalAlignment::center(), 0)
                        .onPreferenceChange(top, keep(topHeight))
                        .onPreferenceChange(viewport, keep(viewportHeight))
                        .onPreferenceChange(foot, keep(footHeight));
    return askingHeight(std::move(page), *asked);
  });
}

}  // namespace statusdock::panel
