// The manage page in the real panel window on the virtual clock: the height it asks for, the
// counts of its sources header, and the status preview's picture of the status item.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/panel/status_preview.h"
#include "apps/desktop/native/statusdock/panel/tests/panel_host.h"
#include "apps/desktop/native/statusdock/status_controller.h"
#include "apps/desktop/native/statusdock/store.h"
#include "apps/desktop/native/statusdock/tests/harness.h"
#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "platform/app_window.h"
#include "platform/virtual_clock.h"
#include "ui/tests/dump_queries.h"

namespace statusdock::panel {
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

class ManagePage : public ::testing::Test {
 protected:
  void openOnManage(const base::Json& json) {
    std::string error;
    auto view = MBView::fromJson(json, error);
    ASSERT_TRUE(view) << error;
    store.apply(*view);
    controller.open();
    advance(1);
    store.go(Page::manage());
    advance(1);
  }
  void advance(double s) { ASSERT_TRUE(clock.advance(platform::seconds(s))); }
  platform::app::WindowContent& content() { return *controller.panel()->content(); }
  base::Json dump() { return content().dump(); }

  platform::VirtualClock clock;
  statusdock::testing::CapturedOutput output;
  Bridge bridge = output.bridge();
  Fmt fmt{[] { return statusdock::Date{}; }};
  MenubarStore store{bridge, fmt};
  StatusController controller{store, bridge};
};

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
    openOnManage(withRows(c.rows, c.hidden));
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
    controller.close();
    advance(1);
  }
}

class Preview : public testing::PanelHostTest {
 protected:
  Preview() : bridge(out.bridge()), fmt([] { return Date{}; }), store(bridge, fmt) {}
  void showPreview(const MBView& view, ui::Appearance appearance) {
    show(statusPreview(store, view).frame(344, std::nullopt).appearance(appearance), {344, 68});
    settle();
  }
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

}  // namespace
}  // namespace statusdock::panel
