// The manage page in the real panel window on the virtual clock: the height it asks for, the
// counts of its sources header, and the status preview's picture of the status item.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/list_bounds.h"
#include "apps/desktop/native/statusdock/logos.h"
#include "apps/desktop/native/statusdock/panel/panel_actions.h"
#include "apps/desktop/native/statusdock/panel/status_preview.h"
#include "apps/desktop/native/statusdock/panel/tests/open_panel.h"
#include "apps/desktop/native/statusdock/panel/tests/panel_host.h"
#include "apps/desktop/native/statusdock/status_controller.h"
#include "apps/desktop/native/statusdock/store.h"
#include "apps/desktop/native/statusdock/tests/harness.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "platform/app_window.h"
#include "platform/virtual_clock.h"
#include "ui/render.h"
#include "ui/tests/dump_queries.h"

namespace statusdock::panel::manage_page_test {
namespace {

using ui::testing::findAll;
using ui::testing::frameOf;
using ui::testing::labelled;
using ui::testing::ofKind;
using ui::testing::textNode;

// `count` sources, those whose index `hidden` names hidden.
base::Json withRows(int count, std::vector<int> hidden = {}) {
  base::Json v = statusdock::testing::validViewJson();
  v["strings"] = {{"settings", "Settings"}, {"sourcesShown", "{{a}} of {{b}} shown"}};
  v["manage"] = base::Json::array();
  v["settings"]["order"] = base::Json::array();
  for (int i = 0; i < count; ++i) {
    const std::string id = "s" + std::to_string(i);
    const bool isHidden = std::find(hidden.begin(), hidden.end(), i) != hidden.end();
    v["manage"].push_back({{"id", id}, {"logoSvg", "x"}, {"title", "Source " + std::to_string(i)},
                           {"subtitle", "plan"}, {"value", "1%"}, {"hidden", isHidden}});
    v["settings"]["order"].push_back(id);
  }
  return v;
}

class ManagePage : public testing::OpenPanel {};

// The page asks for the ceiling of its header and its scrolled content plus one point, whatever
// the number of rows, and its sources header counts the view's shown rows and all of them.
TEST_F(ManagePage, AsksForTheCeilingOfItsHeaderAndContentPlusOneAndCountsItsSources) {
  struct Case {
    int rows;
    std::vector<int> hidden;
    std::string counts;
  };
  const Case cases[] = {{0, {}, "0 of 0 shown"}, {3, {1}, "2 of 3 shown"}, {12, {0, 11}, "10 of 12 shown"}};
  for (const Case& c : cases) {
    openOn(withRows(c.rows, c.hidden), Page::manage());
    const base::Json page = dump();
    ASSERT_EQ(ofKind(page, "ManagePage").size(), 1u) << c.rows;
    EXPECT_FALSE(textNode(page, c.counts).empty()) << c.rows;
    EXPECT_EQ(ofKind(page, "ManageRow").size(), static_cast<std::size_t>(c.rows));
    const auto scroll = ofKind(ofKind(page, "ManagePage")[0], "scroll");
    ASSERT_EQ(scroll.size(), 1u) << c.rows;
    const double header = frameOf(scroll[0]).y - frameOf(ofKind(page, "ManagePage")[0]).y - 0.5;
    const double contentHeight = scroll[0]["contentHeight"].get<double>();
    const double asked = content().preferredSize().value_or(platform::Size{}).height;
    EXPECT_EQ(asked, std::ceil(header + contentHeight + 1)) << c.rows << ": " << header << " + " << contentHeight;
    close();
  }
}

// Sources to the bound: only the rows that can show are placed; scrolling places those further
// down and no longer the first, the page keeps its height, and at the end the last rows, the
// tile's end and the settings below it show. A row placed by scrolling takes a press of its
// switch as any row does.
TEST_F(ManagePage, OfSourcesAtTheBoundOnlyTheRowsThatCanShowArePlacedAndScrollingBringsTheNext) {
  auto title = [](std::size_t i) {
    char text[16];
    std::snprintf(text, sizeof text, "Source %03zu", i);
    return std::string(text);
  };
  base::Json v = withRows(0);
  v["strings"]["showSource"] = "Show {{name}}";
  v["strings"]["manageFoot"] = "Provider settings";
  for (std::size_t i = 0; i < kMaxViewSources; ++i) {
    const std::string id = "s" + std::to_string(i);
    v["manage"].push_back({{"id", id}, {"logoSvg", "x"}, {"title", title(i)}, {"subtitle", "plan"}, {"value", "1%"},
                           {"hidden", false}});
    v["settings"]["order"].push_back(id);
  }
  openOn(v, Page::manage());
  const double height = controller.panel()->frame().height;
  const std::vector<std::string> first = testing::placedLabels(dump(), "Source ");
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.front(), title(0));
  EXPECT_LT(first.size(), 40u) << "rows far below the panel's foot are not placed";
  EXPECT_EQ(ofKind(dump(), "ManageRow").size(), first.size()) << "nor built";
  EXPECT_TRUE(textNode(dump(), "Provider settings").empty());

  const platform::Point inside{100, height / 2};
  auto scrollBy = [&](double dy) {
    testing::scrollGesture(content(), inside, dy);
    advance(1);
  };
  scrollBy(-3000);
  const std::vector<std::string> later = testing::placedLabels(dump(), "Source ");
  ASSERT_FALSE(later.empty());
  EXPECT_GT(later.front(), first.back()) << "the rows placed now lie below all those placed before";
  EXPECT_LT(later.size(), 40u);
  EXPECT_EQ(controller.panel()->frame().height, height);

  scrollBy(-1e6);
  const std::vector<std::string> last = testing::placedLabels(dump(), "Source ");
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(last.back(), title(kMaxViewSources - 1));
  EXPECT_LT(last.size(), 40u);
  EXPECT_FALSE(textNode(dump(), "Provider settings").empty());
  EXPECT_EQ(controller.panel()->frame().height, height);

  const std::string& shown = last[last.size() / 2];
  output.out.clear();
  click("Show " + shown);
  ASSERT_EQ(output.out.size(), 1u);
  EXPECT_NE(output.out[0].find("\"hidden\":[\"s" + std::to_string(std::stoi(shown.substr(7))) + "\"]"), std::string::npos)
      << output.out[0];
}

// A square of one colour, as a host's icon.
std::shared_ptr<const ui::ImageData> solidIcon(const std::string& hex) {
  auto data = ui::ImageData::fromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">)"
                                     R"(<rect width="20" height="20" fill=")" + hex + R"("/></svg>)");
  return data ? std::make_shared<const ui::ImageData>(std::move(*data)) : nullptr;
}

MBView previewView(const std::string& mode, bool controlled, std::optional<std::string> locale = std::nullopt) {
  base::Json json = statusdock::testing::validViewJson();
  json["settings"]["statusText"] = mode;
  json["remotelyControlled"] = controlled;
  if (locale) json["locale"] = *locale;
  std::string error;
  auto view = MBView::fromJson(json, error);
  EXPECT_TRUE(view) << error;
  return view.value_or(MBView{});
}

class Preview : public testing::PanelHostTest {
 protected:
  Preview() : bridge(out.bridge()), fmt([] { return Date{}; }), store(bridge, fmt) {}
  // The preview with the status icons of `logos`, as the panel gives them.
  void showPreview(const MBView& view, ui::Appearance appearance, Logos& logos) {
    auto actions = std::make_shared<const PanelActions>(PanelActions{
        .emitAndClose = [](const base::Json&) {},
        .openApp = [] {},
        .logo = [](const std::string&, ui::Color, double) { return ui::emptyView(); },
        .statusIcon = [&logos](bool dark, bool controlled) { return logos.statusIcon(dark, controlled); }});
    show(statusPreview(store, view).frame(344, std::nullopt).appearance(appearance).environment(kPanelActionsKey, actions),
         {344, 68});
    settle();
  }
  void showPreview(const MBView& view, ui::Appearance appearance) { showPreview(view, appearance, tavik); }
  Logos tavik{HostBrand::Values{"Tavik", nullptr}};
  statusdock::testing::CapturedOutput out;
  Bridge bridge;
  Fmt fmt;
  MenubarStore store;
};

// The item shows the icon and the title of the chosen mode (an empty title leaves the icon
// alone and the name alone to assistive technology), on the backdrop of the appearance.
TEST_F(Preview, TheItemShowsTheIconAndTheModesTitleOnTheAppearancesBackdrop) {
  struct Case {
    std::string mode;
    std::optional<int> attention;
    ui::Appearance appearance;
    std::string title;  // empty: none drawn
    std::string base;   // the backdrop's base colour
  };
  const Case cases[] = {
      {"today", std::nullopt, ui::Appearance::light, "$4.20", "#E3E1DBFF"},
      {"icon", std::nullopt, ui::Appearance::dark, "", "#0E0F12FF"},
      {"icon", 2, ui::Appearance::light, "2", "#E3E1DBFF"},
      {"today", 3, ui::Appearance::dark, "3 \u00B7 $4.20", "#0E0F12FF"},
  };
  for (const Case& c : cases) {
    std::string error;
    base::Json json = statusdock::testing::validViewJson();
    json["settings"]["statusText"] = c.mode;
    if (c.attention) json["attentionCount"] = *c.attention;
    auto view = MBView::fromJson(json, error);
    ASSERT_TRUE(view) << error;
    showPreview(*view, c.appearance);
    const std::string name = c.mode + (c.attention ? " with attention" : "");
    const base::Json preview = labelled(dump(), c.title.empty() ? "Tavik" : "Tavik " + c.title);
    ASSERT_TRUE(preview.contains("frame")) << name;
    EXPECT_EQ(frameOf(preview).height, kStatusPreviewHeight) << name;
    EXPECT_EQ(ofKind(preview, "image").size(), 1u) << name;  // the status icon
    const auto texts = ofKind(preview, "text");  // the title, if any, then the clock
    ASSERT_EQ(texts.size(), c.title.empty() ? 1u : 2u) << name;
    if (!c.title.empty()) {
      EXPECT_EQ(texts.front()["text"], c.title) << name;
    }
    const auto fills = findAll(preview, [](const base::Json& n) { return n.value("kind", "") == "shape" && n.contains("fill"); });
    ASSERT_FALSE(fills.empty()) << name;
    EXPECT_EQ(fills.front()["fill"], c.base) << name;
  }
}

// Under a custom brand the chip shows the host's icon as the status button does, with the
// remote-control dot in a clear ring cut out of the icon while this Mac is controlled; without
// an icon only the title shows, and with neither only the clock. The built-in
// icon carries the same ring and dot.
TEST_F(Preview, TheChipShowsTheStatusButtonsOwnIconUnderEveryBrand) {
  constexpr double kScale = 4;
  const ui::Rgba blue{0, 0, 1, 1}, orange{1, 159.0 / 255, 10.0 / 255, 1};
  Logos acme(HostBrand::Values{"Acme", solidIcon("#0000ff")});
  Logos iconless(HostBrand::Values{"Acme", nullptr});
  struct Case {
    const char* name;
    Logos& logos;
    bool controlled;
    const char* mode;
    bool icon;
    std::optional<ui::Rgba> corner, ring, dot;  // at the icon's (1, 1), 2.9 right of the dot's centre, and on it
  };
  const Case cases[] = {
      {"custom icon", acme, false, "icon", true, blue, blue, blue},
      {"custom icon, controlled", acme, true, "icon", true, std::nullopt, std::nullopt, orange},
      {"built-in icon, controlled", tavik, true, "icon", true, std::nullopt, std::nullopt, orange},
      {"custom brand without an icon", iconless, true, "today", false, {}, {}, {}},
      {"custom brand without an icon or a title", iconless, false, "icon", false, {}, {}, {}},
  };
  auto near = [](ui::Rgba a, ui::Rgba b) {
    return std::abs(a.r - b.r) < 0.02 && std::abs(a.g - b.g) < 0.02 && std::abs(a.b - b.b) < 0.02;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    showPreview(previewView(c.mode, c.controlled), ui::Appearance::light, c.logos);
    const auto images = ofKind(dump(), "image");
    ASSERT_EQ(images.size(), c.icon ? 1u : 0u);
    if (!c.icon) {
      const auto texts = ofKind(dump(), "text");  // the title, if any, then the clock
      EXPECT_EQ(texts.size(), std::string(c.mode) == "today" ? 2u : 1u);
      continue;
    }
    const ui::Rect icon = frameOf(images[0]);
    EXPECT_EQ(icon.width, 18);
    const ui::Bitmap pixels = host().rasterize(kScale);
    auto at = [&](double x, double y) {
      return pixels.at(static_cast<int>((icon.x + x) * kScale), static_cast<int>((icon.y + y) * kScale));
    };
    if (c.corner) {
      EXPECT_TRUE(near(at(1, 1), *c.corner));
    }
    // The ring around the dot is clear: whatever is drawn there is the chip over the backdrop.
    if (!c.ring) {
      EXPECT_FALSE(near(at(4.5 + 2.9, 4.5), blue));
    } else {
      EXPECT_TRUE(near(at(4.5 + 2.9, 4.5), *c.ring));
    }
    EXPECT_TRUE(near(at(4.5, 4.5), *c.dot));
    EXPECT_TRUE(near(at(14, 14), blue) == (&c.logos == &acme));
  }
}

// The clock shows the time of each thirty-second step from when the preview appears, in the
// view's locale ("en" while the store holds no view).
TEST_F(Preview, TheClockStepsEveryThirtySecondsInTheViewsLocale) {
  struct Case {
    const char* name;
    std::optional<std::string> storeLocale;  // the locale of the view the store holds, if any
  };
  const Case cases[] = {{"no view in the store", std::nullopt}, {"a German view", "de"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.storeLocale) store.apply(previewView("icon", false, c.storeLocale));
    const std::string locale = c.storeLocale.value_or("en");
    const platform::WallTime start = platform::wallNow();
    auto clockAfter = [&](double seconds) {
      return Fmt::clockTime(std::chrono::time_point_cast<std::chrono::milliseconds>(start + platform::seconds(seconds)),
                            locale);
    };
    showPreview(previewView("icon", false), ui::Appearance::light);
    auto shown = [&] {
      const auto texts = ofKind(dump(), "text");
      return texts.empty() ? std::string() : texts.back()["text"].get<std::string>();
    };
    EXPECT_EQ(shown(), clockAfter(0));
    advance(59);
    EXPECT_EQ(shown(), clockAfter(30));
    EXPECT_NE(clockAfter(30), clockAfter(60));  // the minute turns between the two steps
    advance(1);
    EXPECT_EQ(shown(), clockAfter(60));
  }
}

}  // namespace
}  // namespace statusdock::panel::manage_page_test
