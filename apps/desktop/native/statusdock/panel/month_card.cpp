#include "apps/desktop/native/statusdock/panel/month_card.h"

#include <algorithm>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/controls.h"
#include "apps/desktop/native/statusdock/panel/count_up.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/num_font.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "apps/desktop/native/statusdock/panel/usage_chart.h"
#include "apps/desktop/native/statusdock/store.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

constexpr double kRadius = 14;
constexpr double kChartHeight = 28;
constexpr double kAmountDelay = 0.2;


}  // namespace

MonthCardData monthCardData(const MBView& view) {
  MonthCardData data;
  const std::string& scope = view.settings.scope;
  data.captionKey = scope == "local" ? "monthScopeLocal" : "monthScopeAll";
  data.days = lastOf(view.usage.days, MonthCardData::kDays);
  if (const MBScopeData* scopeData = view.usage.scope(scope)) data.daily = lastOf(scopeData->daily, MonthCardData::kDays);
  for (const MBDaily& day : data.daily) {
    for (double amount : day.money) data.total += amount;
  }
  return data;
}

ui::View monthCard(MenubarStore& store, const MBView& view) {
  return ui::component("MonthCard", [&store, data = monthCardData(view)](ui::Component& c) {
    c.observe(store.fillToken);
    const ui::State<bool> hovering = c.state("hovering", false);
    const NumFont numbers = c.environment().get(kNumFontKey);

    ui::View summary =
        ui::vStack({ui::text(store.s(data.captionKey), oneLine())
                        .font(ui::Font::system(10.5))
                        .foregroundColor(color(Palette::ink3)),
                    countUpText(store.fmt().money(data.total), numbers.font(22, ui::FontWeight::semibold),
                                store.fillToken.get(), kAmountDelay, oneLine())},
                   ui::HorizontalAlignment::leading(), 0)
            .fixedSize();
    ui::View chart = usageChart({.days = data.days, .daily = data.daily, .money = true, .compact = true}, store.fmt())
                         .frame(std::nullopt, kChartHeight);
    ui::View expand = ui::hStack({ui::text(store.s("expand"), oneLine()),
                                  ui::symbol("arrow.up.right").font(ui::Font::system(8.5, ui::FontWeight::semibold))},
                                 ui::VerticalAlignment::center(), 4)
                          .font(ui::Font::system(11.5, ui::FontWeight::semibold))
                          .foregroundColor(color(Palette::ink2))
                          .fixedSize();

    ui::StrokeStyle border;
    border.lineWidth = 0.5;
    const ui::Shape shape = ui::Shape::roundedRectangle(kRadius);
    ui::View card = ui::hStack({summary, chart, expand}, ui::VerticalAlignment::center(), 12)
                        .padding(ui::EdgeInsets{9, 12, 9, 12})
                        .background(ui::fill(shape, color(Palette::tile)))
                        .overlay(ui::strokeBorder(shape, color(Palette::line), border).allowsHitTesting(false))
                        .contentShape(shape)
                        .offset(0, *hovering ? -1 : 0);
    return ui::button([&store] {
             store.usageList.set(UsageList::models);
             store.go(Page::usage());
           },
                      [card](bool) { return card; })
        // The button takes its whole rectangle; the card takes presses and hover only inside
        // its rounded outline.
        .contentShape(shape)
        .onHover(quickHover(hovering))
        .accessibilityLabel(store.s("expandUsage"));
  });
}

}  // namespace statusdock::panel
