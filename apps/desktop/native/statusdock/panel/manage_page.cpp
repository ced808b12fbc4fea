#include "apps/desktop/native/statusdock/panel/manage_page.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/choice_grid.h"
#include "apps/desktop/native/statusdock/panel/controls.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/metrics.h"
#include "apps/desktop/native/statusdock/panel/page_height.h"
#include "apps/desktop/native/statusdock/panel/page_parts.h"
#include "apps/desktop/native/statusdock/panel/panel_actions.h"
#include "apps/desktop/native/statusdock/panel/setting_controls.h"
#include "apps/desktop/native/statusdock/panel/source_list.h"
#include "apps/desktop/native/statusdock/panel/status_preview.h"
#include "apps/desktop/native/statusdock/store.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"

namespace statusdock::panel {
namespace {

ui::View header(MenubarStore& store) {
  auto back = [&store] { store.go(Page::main()); };
  const std::string done = store.s("done");
  ui::View doneButton =
      pressScaleButton(back,
                       [done](bool) {
                         return ui::text(done, oneLine())
                             .font(ui::Font::system(12, ui::FontWeight::semibold))
                             .foregroundColor(color(Palette::onInk))
                             .padding(ui::EdgeInsets::horizontal(12))
                             .frame(std::nullopt, kDonePillHeight)
                             .background(ui::fill(ui::Shape::capsule(), color(Palette::cta)))
                             .contentShape(ui::Shape::capsule());
                       })
          .onKey([back](ui::Key key) {
            if (key != ui::Key::returnKey) return false;
            back();
            return true;
          })
          .accessibilityLabel(done);
  return ui::hStack({iconButton({.systemName = "chevron.left", .label = store.s("back"), .action = back}),
                     ui::text(store.s("manageTitle"), oneLine()).font(ui::Font::system(13, ui::FontWeight::bold)),
                     ui::spacer(0), doneButton},
                    ui::VerticalAlignment::center(), 4)
      .padding(ui::EdgeInsets{12, 10, 8, 14});
}

ui::View section(const std::string& title, std::optional<std::string> detail = std::nullopt) {
  std::vector<ui::View> parts{
      ui::text(title, oneLine()).font(ui::Font::system(12.5, ui::FontWeight::semibold)).fixedSize(), ui::spacer(0)};
  if (detail) {
    parts.push_back(ui::text(*detail, oneLine())
                        .font(ui::Font::system(11).withMonospacedDigits())
                        .foregroundColor(color(Palette::ink3)));
  }
  return ui::hStack(std::move(parts), ui::VerticalAlignment::firstTextBaseline(), 8)
      .padding(ui::EdgeInsets{16, 18, 6, 18})
      .accessibilityAddTraits(ui::AccessibilityTrait::header);
}

// `labelled`: the control carries the title to assistive technology, which then reads the
// line's text once, as the control's name.
ui::View settingRow(const std::string& title, ui::View control, bool labelled = false) {
  ui::View text = ui::text(title).font(ui::Font::system(12.5)).fixedSize(false, true);
  if (labelled) text = text.accessibilityHidden();
  ui::View label = ui::vStack({text},
                              ui::HorizontalAlignment::leading(), 1)
                       .frame(maxWidthFrame(ui::kInfinity, ui::Alignment::leading()));
  return ui::hStack({label, std::move(control)}, ui::VerticalAlignment::center(), 10).padding(ui::EdgeInsets::vertical(8));
}

ui::View settingsTile(MenubarStore& store, const MBSettings& settings) {
  auto flip = [&store](const char* key) {
    return [&store, key](bool on) { store.emitSettings(base::Json{{key, on}}); };
  };
  auto scopePicker = [&store, &settings] {
    return segmentedPicker({{"local", store.s("scopeLocal")}, {"all", store.s("scopeAll")}}, settings.scope,
                           [&store](const std::string& tag) { store.emitSettings(base::Json{{"scope", tag}}); });
  };
  const std::string scope = store.s("usageScope");
  ui::View scopeLine = ui::fitsOrFallback(
      {settingRow(scope, scopePicker()),
       ui::vStack({ui::text(scope).font(ui::Font::system(12.5)), scopePicker()}, ui::HorizontalAlignment::leading(), 6)
           .frame(maxWidthFrame(ui::kInfinity, ui::Alignment::leading()))
           .padding(ui::EdgeInsets::vertical(8))});
  const std::string lowAlert = store.s("lowAlert"), privacy = store.s("privacy");
  return tile(ui::vStack({settingRow(lowAlert, settingSwitch(settings.lowAlert, lowAlert, flip("lowAlert")), true), hairline(),
                          settingRow(privacy, settingSwitch(settings.privacy, privacy, flip("privacy")), true), hairline(),
                          scopeLine},
                         ui::HorizontalAlignment::center(), 0)
                  .padding(ui::EdgeInsets::horizontal(12))
                  .padding(ui::EdgeInsets::vertical(1)),
              14)
      .padding(ui::EdgeInsets::horizontal(12));
}

ui::View footer(MenubarStore& store, const std::shared_ptr<const PanelActions>& actions) {
  ui::TextStyle wrapping;
  wrapping.lineSpacing = 3;
  const std::string text = store.s("manageFoot");
  return ui::button([actions] { actions->emitAndClose(base::Json{{"type", "open-provider-settings"}}); },
                    [text, wrapping](bool) {
                      return ui::text(text, wrapping)
                          .font(ui::Font::system(11))
                          .foregroundColor(color(Palette::ink3))
                          .fixedSize(false, true);
                    })
      .accessibilityLabel(text)
      .padding(ui::EdgeInsets{14, 18, 16, 18});
}

// The sources' section header, above their tile.
ui::View sourcesHeader(MenubarStore& store, const MBView& view) {
  const auto shown = std::count_if(view.manage.begin(), view.manage.end(), [](const MBManageRow& r) { return !r.hidden; });
  const std::string counts =
      store.s("sourcesShown", {{"a", std::to_string(shown)}, {"b", std::to_string(view.manage.size())}});
  return section(store.s("sources"), counts);
}

// Everything below the sources' tile: the status item's text and preview, the other settings
// and the footer.
ui::View belowSources(MenubarStore& store, const MBView& view, const std::shared_ptr<const PanelActions>& actions) {
  std::vector<ChoiceOption> modes;
  for (const char* mode : kStatusTextModes) modes.push_back({mode, store.s(std::string("statusIconMode.") + mode)});
  const std::string statusIcon = store.s("statusIcon");
  return ui::vStack(
      {section(statusIcon), statusPreview(store, view).padding(ui::EdgeInsets::horizontal(12)),
       choiceGrid({.label = statusIcon,
                   .options = std::move(modes),
                   .selected = view.settings.statusText,
                   .choose = [&store](const std::string& id) { store.emitSettings(base::Json{{"statusText", id}}); }})
           .padding(ui::EdgeInsets{8, 12, 0, 12}),
       section(store.s("other")), settingsTile(store, view.settings), footer(store, actions)},
      ui::HorizontalAlignment::leading(), 0);
}

}  // namespace

ui::View managePage(MenubarStore& store, const MBView& view) {
  return ui::component("ManagePage", [&store, view](ui::Component& c) {
    const std::shared_ptr<const PanelActions> actions = panelActions(c.environment());
    const ui::State<double> offset = c.state("offset", 0.0);
    const ui::State<double> contentHeight = c.state("contentHeight", 0.0);
    const ui::State<double> headerHeight = c.state("headerHeight", 0.0);
    const ui::State<double> asked = c.state("askedHeight", 0.0);
    // Counted with each build of the page, which a step of scrolling or of a drag does not run.
    const std::shared_ptr<std::uint64_t> builds = *c.state("builds", std::make_shared<std::uint64_t>(0));

    auto report = [asked, contentHeight, headerHeight](const double&, const double&) {
      askHeight(asked, wantedHeight(*headerHeight, *contentHeight, 0));
    };
    c.onChange<double>("contentHeight", *contentHeight, report);
    c.onChange<double>("headerHeight", *headerHeight, report);
    auto keep = [](ui::State<double> state) { return [state](const double& h) { if (*state != h) state.set(h); }; };

    const auto headerKey = heightKey("manageHeader");
    const double width = store.narrowWidth.get();
    ui::View scroll = sourceList(store, {.above = sourcesHeader(store, view),
                                         .below = belowSources(store, view, actions),
                                         .build = ++*builds,
                                         .width = width,
                                         .onMetrics = [keepOffset = keep(offset), keepHeight = keep(contentHeight)](
                                                          const ui::ScrollMetrics& m) {
                                           keepOffset(m.offset);
                                           keepHeight(m.contentHeight);
                                         }})
                          .frame(width, std::nullopt, ui::Alignment::leading());
    ui::View page = ui::vStack({measured(header(store), headerKey), edgeLine(*offset > 2), scroll},
                               ui::HorizontalAlignment::center(), 0)
                        .onPreferenceChange(headerKey, keep(headerHeight));
    return askingHeight(std::move(page), *asked);
  });
}

}  // namespace statusdock::panel
