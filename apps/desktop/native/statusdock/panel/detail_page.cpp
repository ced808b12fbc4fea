#include "apps/desktop/native/statusdock/panel/detail_page.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/controls.h"
#include "apps/desktop/native/statusdock/panel/count_up.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/num_font.h"
#include "apps/desktop/native/statusdock/panel/page_height.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "apps/desktop/native/statusdock/panel/panel_actions.h"
#include "apps/desktop/native/statusdock/panel/rings_view.h"
#include "apps/desktop/native/statusdock/store.h"
#include "base/text.h"
#include "ui/component.h"
#include "ui/filling_frame.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"
#include "ui/windowed_list.h"

namespace statusdock::panel {
namespace {

// Fact values this long or longer are set smaller.
constexpr std::size_t kLongFact = 15;
// The fact grid: its columns, the room between its cards and around it.
constexpr std::size_t kFactColumns = 2;
constexpr double kFactSpacing = 8;
constexpr double kFactInset = 14;
// A row of fact cards before one is measured: three lines and the card's insets.
constexpr double kEstimatedFactRowHeight = 64;

ui::View header(MenubarStore& store, const MBDetail& detail, const LogoFn& logo) {
  return ui::hStack({iconButton({.systemName = "chevron.left",
                                 .label = store.s("back"),
                                 .help = std::nullopt,
                                 .rotation = 0,
                                 .action = [&store] { store.go(Page::main()); }}),
                     logo(detail.logoSvg, color(Palette::ink), 13),
                     ui::text(detail.title, oneLine()).font(ui::Font::system(13, ui::FontWeight::semibold)),
                     ui::text(detail.plan, oneLine())
                         .font(ui::Font::system(10.5, ui::FontWeight::medium))
                         .foregroundColor(color(Palette::ink3)),
                     ui::spacer(0)},
                    ui::VerticalAlignment::center(), 6)
      .padding(ui::EdgeInsets{12, 10, 10, 14});
}

ui::View ringBlock(const MBDetail& detail, int fillToken, double ringSize, const NumFont& numbers) {
  std::vector<ui::View> figure{
      countUpText(detail.bigValue,
                  numbers.font(DetailGeometry::valueSize(ringSize, detail.bigCompact), ui::FontWeight::medium),
                  fillToken, 0, oneLine(0.7))
          .foregroundColor(color(detail.bigColor ? Palette::named(*detail.bigColor) : Palette::ink))};
  if (detail.bigUnit) {
    figure.push_back(ui::text(*detail.bigUnit)
                         .font(numbers.font(DetailGeometry::unitSize(ringSize), ui::FontWeight::medium).withMonospacedDigits())
                         .foregroundColor(color(Palette::ink3)));
  }
  ui::View centre =
      ui::vStack({ui::hStack(std::move(figure), ui::VerticalAlignment::firstTextBaseline(), 2),
                  ui::text(detail.bigCaption, oneLine()).font(ui::Font::system(11)).foregroundColor(color(Palette::ink3))},
                 ui::HorizontalAlignment::center(), 3)
          .frame(maxWidthFrame(DetailGeometry::centreWidth(ringSize)));
  return ui::zStack({ringsView(detail.rings, fillToken, ringSize), centre})
      .frame(maxWidthFrame(ui::kInfinity))
      .accessibilityElement(ui::AccessibilityChildren::combine);
}

ui::View legend(const std::vector<MBLegend>& entries) {
  std::vector<ui::View> items;
  for (const MBLegend& entry : entries) {
    items.push_back(ui::hStack({ui::fill(ui::Shape::circle(), color(Palette::named(entry.color))).frame(kLegendDotSize, kLegendDotSize),
                                ui::text(entry.label, oneLine())},
                               ui::VerticalAlignment::center(), 5));
  }
  return ui::hStack(std::move(items), ui::VerticalAlignment::center(), 12)
      .font(ui::Font::system(11).withMonospacedDigits())
      .foregroundColor(color(Palette::ink2))
      .frame(maxWidthFrame(ui::kInfinity))
      .padding(ui::EdgeInsets{10, 16, 0, 16});
}

ui::View summary(const MBDetail& detail, const std::string& locale) {
  std::vector<ui::TextRun> runs{{detail.sayPrimary, std::nullopt, std::nullopt}};
  if (detail.saySecondary) {
    runs.push_back({summarySeparator(locale) + *detail.saySecondary, std::nullopt, color(Palette::ink3)});
  }
  ui::TextStyle style;
  style.tracking = -0.3;
  style.lineSpacing = 2;
  return ui::text(std::move(runs), style)
      .font(ui::Font::system(15.5, ui::FontWeight::semibold))
      .fixedSize(false, true)
      .padding(ui::EdgeInsets{14, 20, 0, 20});
}

// One row of the page's scrolled column: the rings, the legend, the summary, or a row of the
// fact grid. A row of facts says all it shows in its fields, so it is handed on as it was while
// it stays; the others show what one build of the page worked out and are known by that build.
struct DetailRow {
  enum class Kind { rings, legend, summary, facts };
  Kind kind = Kind::rings;
  std::string id;
  std::uint64_t build = 0;  // the page build that worked it out; 0 for facts
  double width = 0;
  std::vector<MBFact> facts;  // a grid row's cards, left to right
  bool first = false;         // the grid's first row, and its last
  bool last = false;
  friend bool operator==(const DetailRow&, const DetailRow&) = default;
};

// The grid of fact cards as rows of its columns, 14 points around the whole grid (also around
// none) and 8 between rows, as one grid shows them.
void appendFactRows(std::vector<DetailRow>& rows, const std::vector<MBFact>& list, double width) {
  const std::size_t count = std::max<std::size_t>(1, (list.size() + kFactColumns - 1) / kFactColumns);
  for (std::size_t r = 0; r < count; ++r) {
    DetailRow& row = rows.emplace_back();
    row.kind = DetailRow::Kind::facts;
    row.id = "facts " + std::to_string(r);
    row.width = width;
    const std::size_t from = std::min(list.size(), r * kFactColumns);
    row.facts.assign(list.begin() + static_cast<std::ptrdiff_t>(from),
                     list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), from + kFactColumns)));
    row.first = r == 0;
    row.last = r + 1 == count;
  }
}

ui::View factRow(const DetailRow& row) {
  std::vector<ui::View> cards;
  for (const MBFact& fact : row.facts) cards.push_back(factCard(fact));
  return ui::flexibleGrid(std::move(cards), kFactSpacing, kFactSpacing, ui::Alignment::center(),
                          static_cast<int>(kFactColumns))
      .padding(ui::EdgeInsets{row.first ? kFactInset : kFactSpacing, kFactInset, row.last ? kFactInset : 0, kFactInset});
}

}  // namespace

std::string summarySeparator(const std::string& locale) {
  return locale.starts_with("zh") || locale.starts_with("ja") ? "" : " ";
}

ui::View factCard(const MBFact& fact) {
  const bool isLong = base::graphemeCount(fact.value) >= kLongFact;
  const ui::Shape card = ui::Shape::roundedRectangle(12);
  ui::StrokeStyle edge;
  edge.lineWidth = 0.5;
  ui::View label = ui::text(fact.label, oneLine()).font(ui::Font::system(10.5)).foregroundColor(color(Palette::ink3));
  ui::View value = ui::text(fact.value, oneLine(0.8, isLong ? 0 : -0.3))
                       .font(ui::Font::system(isLong ? 12 : 15, ui::FontWeight::semibold).withMonospacedDigits())
                       .padding(ui::EdgeInsets{isLong ? 4.0 : 2.0, 0, 0, 0});
  ui::View sub = ui::text(fact.sub, oneLine())
                     .font(ui::Font::system(10.5))
                     .foregroundColor(color(Palette::ink3))
                     .padding(ui::EdgeInsets{1, 0, 0, 0});
  return ui::vStack({label, value, sub}, ui::HorizontalAlignment::leading(), 0)
      .frame(maxWidthFrame(ui::kInfinity, ui::Alignment::leading()))
      .padding(ui::EdgeInsets{9, 11, 9, 11})
      .background(ui::fill(card, color(Palette::tile)))
      .overlay(ui::strokeBorder(card, color(Palette::line), edge).allowsHitTesting(false));
}

ui::View detailPage(MenubarStore& store, const MBDetail& detail) {
  return ui::component("DetailPage", [&store, detail](ui::Component& c) {
    c.observe(store.fillToken);
    c.observe(store.shortLayout);
    c.observe(store.narrowWidth);
    const std::shared_ptr<const PanelActions> actions = panelActions(c.environment());
    const NumFont numbers = c.environment().get(kNumFontKey);
    const ui::State<double> offset = c.state("offset", 0.0);
    const ui::State<double> contentHeight = c.state("contentHeight", 0.0);
    const ui::State<double> headerHeight = c.state("headerHeight", 0.0);
    const ui::State<double> footerHeight = c.state("footerHeight", 0.0);
    const ui::State<double> asked = c.state("askedHeight", 0.0);

    auto report = [asked, contentHeight, headerHeight, footerHeight](const double&, const double&) {
      askHeight(asked, wantedHeight(*headerHeight, *contentHeight, *footerHeight));
    };
    c.onChange<double>("contentHeight", *contentHeight, report);
    c.onChange<double>("headerHeight", *headerHeight, report);
    c.onChange<double>("footerHeight", *footerHeight, report);
    auto keep = [](ui::State<double> state) { return [state](const double& h) { if (*state != h) state.set(h); }; };

    const double ringSize = store.shortLayout.get() ? DetailGeometry::kShortRingSize : DetailGeometry::kRingSize;
    const int fillToken = store.fillToken.get();
    const double width = store.narrowWidth.get();
    const std::string locale = store.locale();
    // Counted with each build of the page, which a step of scrolling does not run.
    const std::shared_ptr<std::uint64_t> builds = *c.state("builds", std::make_shared<std::uint64_t>(0));
    const std::uint64_t build = ++*builds;

    std::vector<DetailRow> rows;
    auto add = [&rows, build, width](DetailRow::Kind kind, std::string id) {
      DetailRow& row = rows.emplace_back();
      row.kind = kind;
      row.id = std::move(id);
      row.build = build;
      row.width = width;
    };
    add(DetailRow::Kind::rings, "rings");
    if (!detail.legend.empty()) add(DetailRow::Kind::legend, "legend");
    add(DetailRow::Kind::summary, "summary");
    appendFactRows(rows, detail.facts, width);

    auto row = [detail, fillToken, ringSize, numbers, locale](const DetailRow& r) -> ui::View {
      ui::View shown = ui::emptyView();
      switch (r.kind) {
        case DetailRow::Kind::rings:
          shown = ringBlock(detail, fillToken, ringSize, numbers);
          break;
        case DetailRow::Kind::legend:
          shown = legend(detail.legend);
          break;
        case DetailRow::Kind::summary:
          shown = summary(detail, locale);
          break;
        case DetailRow::Kind::facts:
          shown = factRow(r);
          break;
      }
      return shown.frame(r.width, std::nullopt, ui::Alignment::leading());
    };
    ui::View scroll = ui::windowedList<DetailRow>(
        std::move(rows), [](const DetailRow& r) { return r.id; }, std::move(row),
        {.alignment = ui::HorizontalAlignment::leading(),
         .estimatedRowHeight = kEstimatedFactRowHeight,
         .onMetrics = [keepOffset = keep(offset), keepHeight = keep(contentHeight)](const ui::ScrollMetrics& m) {
           keepOffset(m.offset);
           keepHeight(m.contentHeight);
         }},
        [](const DetailRow& r) { return r.kind == DetailRow::Kind::facts ? std::string("facts") : std::string(); });
    if (*contentHeight > 0) {
      ui::FlexibleFrame limit;
      limit.maxHeight = *contentHeight;
      scroll = scroll.frame(limit);
    }

    const bool disabled = detail.action.kind == "none";
    ui::View action =
        inkPillButton({.title = detail.actionLabel,
                       .shortcut = std::nullopt,
                       .height = 32,
                       .fullWidth = true,
                       .disabled = disabled,
                       .brandMark = false,
                       .replayToken = 0,
                       .action = [actions, id = detail.id, disabled] {
                         if (!disabled) actions->emitAndClose(base::Json{{"type", "detail-action"}, {"sourceId", id}});
                       }})
            .padding(ui::EdgeInsets{0, 14, 14, 14});

    const auto top = heightKey("detailHeader"), foot = heightKey("detailFooter");
    ui::View page = ui::vStack({measured(header(store, detail, actions->logo), top), edgeLine(*offset > 2), scroll,
                                measured(action, foot)},
                               ui::HorizontalAlignment::center(), 0)
                        .frame(ui::fillingFrame(ui::Alignment::top()))
                        .onPreferenceChange(top, keep(headerHeight))
                        .onPreferenceChange(foot, keep(footerHeight));
    return askingHeight(std::move(page), *asked);
  });
}

}  // namespace statusdock::panel
