#include "apps/desktop/native/statusdock/panel/main_page.h"

#include <cmath>
#include <memory>

#include "apps/desktop/native/statusdock/motion.h"
#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/controls.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/month_card.h"
#include "apps/desktop/native/statusdock/panel/page_height.h"
#include "apps/desktop/native/statusdock/panel/remote_control_card.h"
#include "apps/desktop/native/statusdock/panel/task_overview.h"
#include "apps/desktop/native/statusdock/panel/wordmark.h"
#include "apps/desktop/native/statusdock/store.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

constexpr platform::Duration kAgeLinePeriod = std::chrono::seconds(15);
const ui::Animation kRefreshTurn = ui::Animation::timingCurve(0.4, 0.1, 0.3, 1.0, 0.9);

std::string wholeNumber(double value) { return std::to_string(static_cast<long long>(value)); }

ui::View topBar(MenubarStore& store, const MBView& view, const std::shared_ptr<const PanelActions>& actions) {
  ui::TextStyle oneLine;
  oneLine.lineLimit = 1;
  ui::View age = ui::timeline(kAgeLinePeriod, [&store, updatedAtMs = view.updatedAtMs](platform::WallTime now) {
    return ui::text(ageText(store, updatedAtMs, now), [] {
             ui::TextStyle s;
             s.lineLimit = 1;
             return s;
           }())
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

ui::View column(MenubarStore& store, const MBView& view, const LogoFn& logo) {
  const bool isShort = store.shortLayout.get();
  std::vector<MBCell> measuredCells, unmeasuredCells;
  for (const MBCell& cell : view.sources) (cell.measured() ? measuredCells : unmeasuredCells).push_back(cell);
  std::vector<ui::View> parts;
  parts.push_back(headline(view.headlinePrimary, view.headlineSecondary, view.headlineAlert.value_or(false), isShort)
                      .padding(ui::EdgeInsets{isShort ? 6.0 : 10.0, 20, 0, 20}));
  if (!measuredCells.empty()) {
    parts.push_back(cells(store, measuredCells, logo)
                        .padding(ui::EdgeInsets::horizontal(kCellRowInset))
                        .padding(ui::EdgeInsets{isShort ? 10.0 : 14.0, 0, 0, 0}));
  }
  if (!unmeasuredCells.empty()) {
    parts.push_back(unmeasuredSources(store, unmeasuredCells, logo)
                        .padding(ui::EdgeInsets::horizontal(10))
                        .padding(ui::EdgeInsets{measuredCells.empty() ? 12.0 : 4.0, 0, 0, 0}));
  }
  parts.push_back(taskOverview(store, view).padding(ui::EdgeInsets{isShort ? 12.0 : 16.0, 0, 0, 0}));
  parts.push_back(monthCard(store, view).padding(ui::EdgeInsets{8, 12, 12, 12}));
  return ui::vStack(std::move(parts), ui::HorizontalAlignment::leading(), 0);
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

    ui::View scroll = trackedScroll(column(store, view, actions->logo), keep(offset), keep(contentHeight))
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
