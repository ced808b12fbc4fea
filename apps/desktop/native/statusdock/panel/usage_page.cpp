#include "apps/desktop/native/statusdock/panel/usage_page.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/controls.h"
#include "apps/desktop/native/statusdock/panel/harness_bar.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/num_font.h"
#include "apps/desktop/native/statusdock/panel/page_height.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "apps/desktop/native/statusdock/panel/panel_actions.h"
#include "apps/desktop/native/statusdock/panel/segmented_picker.h"
#include "apps/desktop/native/statusdock/panel/task_list.h"
#include "apps/desktop/native/statusdock/panel/usage_chart.h"
#include "apps/desktop/native/statusdock/store.h"
#include "platform/clock.h"
#include "ui/component.h"
#include "ui/filling_frame.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"
#include "ui/windowed_list.h"

namespace statusdock::panel {
namespace {

constexpr std::array<int, 3> kRanges = {7, 30, 90};
constexpr double kSmallestTotal = 0.0001;
const std::string kDot = " \u00B7 ";


ui::FlexibleFrame fullWidth() { return maxWidthFrame(ui::kInfinity, ui::Alignment::leading()); }

ui::View usageHeader(MenubarStore& store) {
  std::vector<std::string> titles;
  std::optional<std::size_t> chosen;
  for (std::size_t i = 0; i < kRanges.size(); ++i) {
    titles.push_back(store.s("range" + std::to_string(kRanges[i])));
    if (store.usageRange.get() == kRanges[i]) chosen = i;
  }
  return ui::hStack({iconButton({.systemName = "chevron.left",
                                 .label = store.s("back"),
                                 .help = std::nullopt,
                                 .rotation = 0,
                                 .action = [&store] { store.go(Page::main()); }}),
                     ui::text(store.s("usageTitle"), oneLine()).font(ui::Font::system(13, ui::FontWeight::bold)),
                     ui::spacer(8),
                     segmentedPicker(std::move(titles), chosen,
                                     [&store](std::size_t i) { store.usageRange.set(kRanges.at(i)); })},
                    ui::VerticalAlignment::center(), 4)
      .padding(ui::EdgeInsets{12, 10, 8, 14});
}

// A new amount counts from the one shown to its own in the quick animation, each step written
// as money.
ui::View bigNumber(const Fmt& fmt, double amount, const NumFont& numbers, bool reduceMotion) {
  const ui::Font font = numbers.font(34, ui::FontWeight::semibold).withMonospacedDigits();
  return ui::animatableContent(amount,
                               [&fmt, font](double shown) { return ui::text(fmt.money(shown), oneLine(0.7)).font(font); })
      .animation(reduceMotion ? std::nullopt : std::optional(Motion::quick), fmt.money(amount));
}

ui::View caption(const std::string& line) {
  return ui::text(line, oneLine())
      .font(ui::Font::system(11).withMonospacedDigits())
      .foregroundColor(color(Palette::ink3));
}

ui::View dateRange(MenubarStore& store, const std::vector<std::string>& days) {
  std::vector<ui::View> row;
  if (!days.empty()) row.push_back(ui::text(Fmt::monthDay(store.fmt().day(days.front()), store.locale()), oneLine()));
  row.push_back(ui::spacer(0));
  row.push_back(ui::text(store.s("today"), oneLine()));
  return ui::hStack(std::move(row), ui::VerticalAlignment::center())
      .font(ui::Font::system(10).withMonospacedDigits())
      .foregroundColor(color(Palette::ink3))
      .accessibilityHidden();
}

ui::View harnessSplit(MenubarStore& store, const UsagePageData& data, const NumFont& numbers) {
  std::vector<HarnessAmount> amounts;
  std::vector<ui::View> columns;
  for (std::size_t index : kHarnessOrder) {
    const std::string key = kHarnessKeys[index];
    const double amount = data.byHarness[index];
    amounts.push_back({key, amount});
    if (!columns.empty()) columns.push_back(ui::spacer(10));
    ui::View name = ui::hStack({ui::fill(ui::Shape::circle(), color(Palette::harness(key))).frame(kHarnessDotSize, kHarnessDotSize),
                                ui::text(store.s("harness." + key), oneLine()),
                                ui::text(std::to_string(harnessPercent(amount, data.total)) + "%", oneLine())
                                    .foregroundColor(color(Palette::ink3))},
                               ui::VerticalAlignment::center(), 5)
                        .font(ui::Font::system(10.5).withMonospacedDigits())
                        .foregroundColor(color(Palette::ink2));
    ui::View money = ui::text(store.fmt().money(amount), oneLine())
                         .font(numbers.font(16, ui::FontWeight::semibold).withMonospacedDigits())
                         .padding(ui::EdgeInsets{0, 11, 0, 0});
    columns.push_back(ui::vStack({name, money}, ui::HorizontalAlignment::leading(), 1).fixedSize());
  }
  return ui::vStack({harnessBar(std::move(amounts)).frame(std::nullopt, kHarnessBarHeight),
                     ui::hStack(std::move(columns), ui::VerticalAlignment::top(), 0)},
                    ui::HorizontalAlignment::leading(), 8)
      .accessibilityElement(ui::AccessibilityChildren::combine);
}

ui::View emptyRow(const std::string& line) {
  return ui::text(line, oneLine())
      .font(ui::Font::system(12))
      .foregroundColor(color(Palette::ink3))
      .frame(fullWidth())
      .padding(ui::EdgeInsets::horizontal(8))
      .frame(std::nullopt, kCompactRowHeight);
}

ui::View modelRow(const Fmt& fmt, const MBModelUsage& model) {
  return ui::hStack({ui::fill(ui::Shape::circle(), color(Palette::harness(model.harness))).frame(kHarnessDotSize, kHarnessDotSize),
                     ui::text(model.name, oneLine()).frame(fullWidth()),
                     ui::text(fmt.money(model.money), oneLine())
                         .font(ui::Font::system(12, ui::FontWeight::semibold).withMonospacedDigits())},
                    ui::VerticalAlignment::center(), 8)
      .font(ui::Font::system(12).withMonospacedDigits())
      .padding(ui::EdgeInsets::horizontal(8))
      .frame(std::nullopt, kCompactRowHeight)
      .allowsHitTesting(false);
}

// One row of the page's scrolled column. A task's row says all it shows in its fields, so a
// task row that stays is handed on as it was; the other rows show what one build of the page
// worked out and are known by that build.
struct UsageRow {
  enum class Kind { head, model, task, empty, note };
  Kind kind = Kind::head;
  std::string id;
  std::uint64_t build = 0;  // the page build that worked it out; 0 for a task
  double width = 0;
  std::size_t model = 0;  // its place among the top models
  std::string line;       // an empty list's line
  std::optional<MBTask> task;
  std::string running;
  std::string money;
  friend bool operator==(const UsageRow&, const UsageRow&) = default;
};

UsageRow usageRow(UsageRow::Kind kind, std::string id, std::uint64_t build, double width) {
  UsageRow row;
  row.kind = kind;
  row.id = std::move(id);
  row.build = build;
  row.width = width;
  return row;
}

// The list below the picker: the range's top models or the host's tasks, by value.
void appendListRows(std::vector<UsageRow>& rows, const MenubarStore& store, const MBView& view,
                    const UsagePageData& data, bool models, std::uint64_t build, double width) {
  if (models) {
    if (data.topModels.empty()) {
      rows.push_back(usageRow(UsageRow::Kind::empty, "empty", build, width));
      rows.back().line = store.s("noUsage");
    }
    for (std::size_t i = 0; i < data.topModels.size(); ++i) {
      rows.push_back(usageRow(UsageRow::Kind::model, "model " + std::to_string(i), build, width));
      rows.back().model = i;
    }
    return;
  }
  if (view.tasks.empty()) {
    rows.push_back(usageRow(UsageRow::Kind::empty, "empty", build, width));
    rows.back().line = store.s("noTasksToday");
  }
  const std::string running = store.s("running");
  for (MBTask& task : taskOrder(view.tasks)) {
    UsageRow& row = rows.emplace_back(usageRow(UsageRow::Kind::task, "task " + task.sessionId, 0, width));
    row.money = store.fmt().money(task.value);
    row.running = running;
    row.task = std::move(task);
  }
}

}  // namespace

UsagePageData usagePageData(const MBView& view, int range) {
  UsagePageData data;
  data.range = range;
  const std::size_t count = static_cast<std::size_t>(std::max(0, range));
  data.days = lastOf(view.usage.days, count);
  const MBScopeData* scope = view.usage.scope(view.settings.scope);
  if (!scope) return data;
  data.daily = lastOf(scope->daily, count);
  for (const MBDaily& d : data.daily) {
    for (std::size_t i = 0; i < data.byHarness.size(); ++i) data.byHarness[i] += d.moneyAt(i);
  }
  data.total = 0 + data.byHarness[0] + data.byHarness[1] + data.byHarness[2];
  for (const MBModelUsage& model : scope->modelsForRange(range)) {
    if (model.money > 0) data.topModels.push_back(model);
  }
  std::stable_sort(data.topModels.begin(), data.topModels.end(),
                   [](const MBModelUsage& a, const MBModelUsage& b) { return a.money > b.money; });
  if (data.topModels.size() > UsagePageData::kTopModels) data.topModels.resize(UsagePageData::kTopModels);
  data.note = scope->note;
  return data;
}

std::optional<SelectedDay> selectedDay(const UsagePageData& data, std::optional<int> selection) {
  const std::size_t n = std::min(data.days.size(), data.daily.size());
  if (!selection || *selection < 0 || static_cast<std::size_t>(*selection) >= n) return std::nullopt;
  const std::size_t p = static_cast<std::size_t>(*selection);
  return SelectedDay{data.days[data.days.size() - n + p], data.daily[data.daily.size() - n + p]};
}

std::int64_t harnessPercent(double amount, double total) {
  return sharePercent(amount / std::max(kSmallestTotal, total));
}

UsageSummary usageSummary(const MenubarStore& store, const UsagePageData& data, const std::string& scope,
                          std::optional<int> selection) {
  const Fmt& fmt = store.fmt();
  if (const std::optional<SelectedDay> day = selectedDay(data, selection)) {
    const Date date = store.fmt().day(day->day);
    std::string spent;
    for (std::size_t index : kHarnessOrder) {
      const double amount = day->record.moneyAt(index);
      if (!(amount > 0)) continue;
      if (!spent.empty()) spent += kDot;
      spent += store.s(std::string("harness.") + kHarnessKeys[index]) + " " + fmt.money(amount);
    }
    return {fmt.money(day->record.total()),
            Fmt::monthDay(date, store.locale()) + " " + Fmt::weekday(date, store.locale()),
            spent.empty() ? store.s("noUsage") : spent};
  }
  const std::string range = std::to_string(data.range);
  double paid = 0;
  double tokens = 0;
  for (const MBDaily& d : data.daily) {
    paid += d.paid;
    for (double t : d.tokens) tokens += t;
  }
  return {fmt.money(data.total),
          store.s("wideCaptionMoney", {{"n", range}}) + kDot + store.s(scope == "local" ? "scopeLocal" : "scopeAll"),
          store.s("dailyAverage") + " " + fmt.money(data.total / std::max(1, data.range)) + kDot + store.s("paid") +
              " " + fmt.money(paid) + kDot + Fmt::tokens(tokens) + " " + store.s("tokenUnit")};
}

ui::View usagePage(MenubarStore& store, const MBView& view) {
  return ui::component("UsagePage", [&store, view](ui::Component& c) {
    c.observe(store.usageRange);
    c.observe(store.usageList);
    c.observe(store.shortLayout);
    c.observe(store.narrowWidth);
    c.observe(store.fillToken);
    const std::shared_ptr<const PanelActions> actions = panelActions(c.environment());
    const NumFont numbers = c.environment().get(kNumFontKey);
    const ui::State<std::optional<int>> selection = c.state<std::optional<int>>("selection", std::nullopt);
    const ui::State<double> offset = c.state("offset", 0.0);
    const ui::State<double> contentHeight = c.state("contentHeight", 0.0);
    const ui::State<double> headerHeight = c.state("headerHeight", 0.0);
    const ui::State<double> asked = c.state("askedHeight", 0.0);

    auto report = [asked, contentHeight, headerHeight](const double&, const double&) {
      askHeight(asked, wantedHeight(*headerHeight, *contentHeight, 0));
    };
    c.onChange<double>("contentHeight", *contentHeight, report);
    c.onChange<double>("headerHeight", *headerHeight, report);
    const int range = store.usageRange.get();
    c.onChange<int>("usageRange", range, [selection](const int&, const int&) { selection.set(std::nullopt); });
    auto keep = [](ui::State<double> state) { return [state](const double& h) { if (*state != h) state.set(h); }; };

    const UsagePageData data = usagePageData(view, range);
    const UsageSummary summary = usageSummary(store, data, view.settings.scope, *selection);
    const std::string rangeText = std::to_string(range);
    const std::optional<SelectedDay> day = selectedDay(data, *selection);
    const double amount = day ? day->record.total() : data.total;
    const bool models = store.usageList.get() == UsageList::models;
    const bool reduceMotion = c.environment().reduceMotion;
    const bool shortLayout = store.shortLayout.get();
    const double width = store.narrowWidth.get();
    // Counted with each build of the page, which a step of scrolling does not run.
    const std::shared_ptr<std::uint64_t> builds = *c.state("builds", std::make_shared<std::uint64_t>(0));
    const std::uint64_t build = ++*builds;

    std::vector<UsageRow> rows;
    rows.push_back(usageRow(UsageRow::Kind::head, "head", build, width));
    appendListRows(rows, store, view, data, models, build, width);
    if (!data.note.empty()) rows.push_back(usageRow(UsageRow::Kind::note, "note", build, width));

    auto head = [&store, data, summary, rangeText, amount, models, reduceMotion, shortLayout, numbers, selection] {
      std::vector<ui::View> column;
      column.push_back(ui::vStack({bigNumber(store.fmt(), amount, numbers, reduceMotion), caption(summary.first), caption(summary.second)},
                                  ui::HorizontalAlignment::leading(), 2)
                           .padding(ui::EdgeInsets::horizontal(18)));
      column.push_back(usageChart({.days = data.days,
                                   .daily = data.daily,
                                   .money = true,
                                   .compact = false,
                                   .selection = SelectionBinding::of(selection),
                                   .axisLabels = {}},
                                  store.fmt())
                           .frame(std::nullopt, shortLayout ? 84 : 100)
                           .padding(ui::EdgeInsets{12, 18, 0, 18}));
      column.push_back(dateRange(store, data.days).padding(ui::EdgeInsets{4, 18, 0, 18}));
      column.push_back(harnessSplit(store, data, numbers).padding(ui::EdgeInsets{14, 18, 0, 18}));
      column.push_back(segmentedPicker({store.s("listModels", {{"n", rangeText}}), store.s("listTasks")},
                                       models ? 0 : 1,
                                       [&store](std::size_t i) {
                                         store.usageList.set(i == 0 ? UsageList::models : UsageList::tasks);
                                       })
                           .padding(ui::EdgeInsets{16, 14, 4, 14}));
      return ui::vStack(std::move(column), ui::HorizontalAlignment::leading(), 0);
    };
    auto row = [&store, data, head, actions](const UsageRow& r) -> ui::View {
      ui::View shown = ui::emptyView();
      switch (r.kind) {
        case UsageRow::Kind::head:
          shown = head();
          break;
        case UsageRow::Kind::model:
          shown = modelRow(store.fmt(), data.topModels.at(r.model)).padding(ui::EdgeInsets::horizontal(10));
          break;
        case UsageRow::Kind::task:
          shown = usageTaskRow(*r.task, r.running, r.money,
                               [actions, id = r.task->sessionId] {
                                 actions->emitAndClose(base::Json{{"type", "open-session"}, {"sessionId", id}});
                               })
                      .padding(ui::EdgeInsets::horizontal(10));
          break;
        case UsageRow::Kind::empty:
          shown = emptyRow(r.line)
                      .padding(ui::EdgeInsets::horizontal(10));
          break;
        case UsageRow::Kind::note: {
          ui::TextStyle wrapping;
          wrapping.lineSpacing = 2;
          shown = ui::text(data.note, wrapping)
                      .font(ui::Font::system(10.5))
                      .foregroundColor(color(Palette::ink3))
                      .fixedSize(false, true)
                      .padding(ui::EdgeInsets{12, 18, 16, 18});
          break;
        }
      }
      return shown.frame(r.width, std::nullopt, ui::Alignment::leading());
    };
    ui::View content = ui::windowedList<UsageRow>(
        std::move(rows), [](const UsageRow& r) { return r.id; }, std::move(row),
        {.alignment = ui::HorizontalAlignment::leading(),
         .estimatedRowHeight = kCompactRowHeight,
         .onMetrics = [keepOffset = keep(offset), keepHeight = keep(contentHeight)](const ui::ScrollMetrics& m) {
           keepOffset(m.offset);
           keepHeight(m.contentHeight);
         }},
        [](const UsageRow& r) { return r.kind == UsageRow::Kind::task ? std::string("task") : std::string(); });

    const auto top = heightKey("usageHeader");
    ui::View page = ui::vStack({measured(usageHeader(store), top), edgeLine(*offset > 2),
                                std::move(content)},
                               ui::HorizontalAlignment::center(), 0)
                        .frame(ui::fillingFrame(ui::Alignment::top()))
                        .onPreferenceChange(top, keep(headerHeight));
    return askingHeight(std::move(page), *asked);
  });
}

}  // namespace statusdock::panel
