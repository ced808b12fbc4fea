// The manage page's rows and its choice grid on the virtual clock: what a hidden or dragged row
// dims, the divider, the switch and its swing when the store refuses, the moves offered in the
// context menu and to assistive technology, and the chips' looks and choices.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/palette.h"
#include "apps/desktop/native/statusdock/panel/choice_grid.h"
#include "apps/desktop/native/statusdock/panel/kit_values.h"
#include "apps/desktop/native/statusdock/panel/manage_page.h"
#include "apps/desktop/native/statusdock/panel/manage_row.h"
#include "apps/desktop/native/statusdock/panel/panel_actions.h"
#include "apps/desktop/native/statusdock/panel/setting_controls.h"
#include "apps/desktop/native/statusdock/panel/tests/panel_host.h"
#include "apps/desktop/native/statusdock/store.h"
#include "apps/desktop/native/statusdock/tests/harness.h"
#include "ui/accessibility.h"
#include "ui/component.h"
#include "ui/render.h"

namespace statusdock::panel::manage_rows_test {
namespace {

using testing::PanelHostTest;
using ui::testing::findAll;
using ui::testing::frameOf;
using ui::testing::labelled;
using ui::testing::ofKind;

class ManageRows : public PanelHostTest {
 protected:
  ManageRows() : bridge(out.bridge()), fmt([] { return Date{}; }), store(bridge, fmt) {
    auto a = std::make_shared<PanelActions>();
    a->logo = [](const std::string&, ui::Color, double size) { return ui::emptyView().frame(size, size); };
    actions = a;
  }
  void apply(const std::vector<MBManageRow>& rows) {
    MBView v;
    v.manage = rows;
    for (const auto& r : rows) {
      v.settings.order.push_back(r.id);
      if (r.hidden) v.settings.hidden.push_back(r.id);
    }
    v.strings = {{"showSource", "Show {{name}}"}, {"moveUp", "Move up"}, {"moveDown", "Move down"},
                 {"reorderHint", "Drag to reorder"}};
    store.apply(v);
  }
  // The store's rows, the first dragged when `draggedIndex` says so, one above the other.
  void showRows(std::optional<std::size_t> draggedIndex = std::nullopt) {
    show(ui::component("List",
                       [this, draggedIndex](ui::Component& c) {
                         c.observe(store.view);
                         std::vector<ui::View> rows;
                         const auto all = store.manageRows();
                         for (std::size_t i = 0; i < all.size(); ++i)
                           rows.push_back(manageRow(store, all[i], i > 0, draggedIndex == i).id(all[i].id));
                         return ui::vStack(std::move(rows), ui::HorizontalAlignment::center(), 0);
                       })
             .environment(kPanelActionsKey, actions),
         {340, 200});
    settle();
  }
  base::Json row(const std::string& title) const { return labelled(dump(), title); }

  statusdock::testing::CapturedOutput out;
  Bridge bridge;
  Fmt fmt;
  MenubarStore store;
  std::shared_ptr<const PanelActions> actions;
};

double opacityOf(const base::Json& node) { return node.value("opacity", 1.0); }

// The node drawn for `kind` with `value` in field `field` inside `root`.
base::Json nodeWith(const base::Json& root, const std::string& field, const base::Json& value) {
  const auto found = findAll(root, [&](const base::Json& n) { return n.contains(field) && n[field] == value; });
  return found.empty() ? base::Json() : found.front();
}

// A row's parts: the handle, the logo tile, the title, the value and the switch.
struct Parts {
  double handle, logo, title, value, toggle;
  bool operator==(const Parts&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Parts& p) {
  return os << "{" << p.handle << ", " << p.logo << ", " << p.title << ", " << p.value << ", " << p.toggle << "}";
}

TEST_F(ManageRows, AHiddenSourceDimsItsLogoAndTextsTheDraggedRowDimsWholeAndLaterRowsHaveADivider) {
  struct Case {
    const char* name;
    bool hidden;
    bool dragged;
    Parts expected;
  };
  const Case cases[] = {
      {"shown", false, false, {1, 1, 1, 1, 1}},
      {"hidden", true, false, {1, 0.4, 0.4, 1, 1}},
      {"shown, dragged", false, true, {0.35, 0.35, 0.35, 0.35, 0.35}},
      {"hidden, dragged", true, true, {0.35, 0.14, 0.14, 0.35, 0.35}},
  };
  for (const Case& c : cases) {
    apply({{"a", "x", "Alpha", "sa", "1", false}, {"b", "x", "Beta", "sb", "29%", c.hidden}});
    showRows(c.dragged ? std::optional<std::size_t>(1) : std::nullopt);
    const base::Json beta = row("Beta");
    const Parts parts{opacityOf(nodeWith(beta, "symbol", "line.3.horizontal")),
                      opacityOf(nodeWith(beta, "fill", ui::toHex(color(Palette::ink5).resolve(ui::Appearance::light)))),
                      opacityOf(ui::testing::textNode(beta, "Beta")), opacityOf(ui::testing::textNode(beta, "29%")),
                      opacityOf(labelled(beta, "Show Beta"))};
    EXPECT_EQ(parts, c.expected) << c.name;
    EXPECT_NEAR(opacityOf(row("Alpha")), 1, 1e-9) << c.name;
  }
  // The hairline at the top of every row but the first, from 64 points in to 10 short of the end.
  auto dividers = [](const base::Json& r) {
    return findAll(r, [](const base::Json& n) { return n.value("kind", "") == "shape" && frameOf(n).height == 0.5; });
  };
  EXPECT_TRUE(dividers(row("Alpha")).empty());
  const auto betaDividers = dividers(row("Beta"));
  ASSERT_EQ(betaDividers.size(), 1u);
  const ui::Rect line = frameOf(betaDividers[0]), whole = frame("Beta");
  EXPECT_EQ(line.x, whole.x + 64);
  EXPECT_EQ(line.y, whole.y);
  EXPECT_EQ(line.x + line.width, whole.x + whole.width - 10);
}

// The switch asks the store and nothing else: it keeps showing the host's state, and swings
// right by 4 points and back when the store refuses to hide the last visible source, while the
// other rows stay still.
TEST_F(ManageRows, TheSwitchAsksTheStoreKeepsTheHostsStateAndSwingsWhenRefused) {
  struct Case {
    const char* name;
    bool betaHidden;
    std::string pressed;
    std::vector<std::string> written;
    bool swings;
  };
  const Case cases[] = {
      {"hiding one of two", false, "Show Alpha",
       {R"({"patch":{"hidden":["a"],"shown":[]},"type":"settings"})" "\n"}, false},
      {"showing a hidden one", true, "Show Beta",
       {R"({"patch":{"hidden":[],"shown":["b"]},"type":"settings"})" "\n"}, false},
      {"hiding the last visible one", true, "Show Alpha", {}, true},
  };
  // How far a switch is drawn from where it rests, mid-animation included.
  const double rest = 306;  // 340 wide, less the trailing padding and the switch
  auto swing = [this, rest](const std::string& label) { return frame(label).x - rest; };
  for (const Case& c : cases) {
    apply({{"a", "x", "Alpha", "", "", false}, {"b", "x", "Beta", "", "", c.betaHidden}});
    showRows();
    out.out.clear();
    const std::string before = labelled(dump(), c.pressed)["value"];
    click(c.pressed);
    EXPECT_EQ(out.out, c.written) << c.name;
    EXPECT_EQ(labelled(dump(), c.pressed)["value"], before) << c.name;
    advance(0.03);
    const double mid = swing(c.pressed);
    EXPECT_EQ(mid > 1 && mid < 3, c.swings) << c.name << ": " << mid;  // halfway to 4 points
    EXPECT_NEAR(swing("Show Beta"), 0, 1e-9) << c.name;
    advance(0.5);
    EXPECT_NEAR(swing(c.pressed), 0, 1e-9) << c.name;
    advance(1);
  }
}

TEST_F(ManageRows, MovingUpAndDownFromTheContextMenuOrAssistiveTechnologySendsTheNewOrder) {
  struct Case {
    const char* title;
    const char* command;
    bool contextMenu;
    std::optional<std::string> order;  // none: nothing written
  };
  const Case cases[] = {
      {"Beta", "Move up", true, R"(["b","a","c"])"},    {"Beta", "Move down", false, R"(["a","c","b"])"},
      {"Alpha", "Move up", false, std::nullopt},        {"Gamma", "Move down", true, std::nullopt},
      {"Alpha", "Move down", true, R"(["b","a","c"])"}, {"Gamma", "Move up", false, R"(["a","c","b"])"},
  };
  for (const Case& c : cases) {
    const std::string name = std::string(c.title) + " " + c.command + (c.contextMenu ? " (menu)" : " (action)");
    apply({{"a", "x", "Alpha", "", "", false}, {"b", "x", "Beta", "", "", false}, {"c", "x", "Gamma", "", "", false}});
    store.draftOrder.set(std::nullopt);
    showRows();
    out.out.clear();
    const std::vector<ui::Command> commands =
        c.contextMenu ? host().contextMenu(centreOf(c.title)) : host().accessibilityActions(c.title);
    ASSERT_EQ(commands.size(), 2u) << name;
    for (const ui::Command& command : commands) {
      if (command.title == c.command) command.action();
    }
    std::vector<std::string> expected;
    if (c.order) expected.push_back(R"({"patch":{"order":)" + *c.order + R"(},"type":"settings"})" "\n");
    EXPECT_EQ(out.out, expected) << name;
  }
}

// Assistive technology reads each row as one element named by its title, with the reorder hint
// and the two moves, holding its texts and its switch named after the source.
TEST_F(ManageRows, EachRowIsOneElementWithTheMovesHoldingItsNamedSwitch) {
  apply({{"a", "x", "Alpha", "", "", false}, {"b", "x", "Beta", "", "", true}});
  showRows();
  std::shared_ptr<const ui::RenderNode> presented;
  host().setOnPresented([&presented](std::shared_ptr<const ui::RenderNode> shown) { presented = std::move(shown); });
  const auto elements = ui::accessibilityElements(*presented);
  ASSERT_EQ(elements.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const auto& e = elements[i];
    const std::string title = i == 0 ? "Alpha" : "Beta";
    EXPECT_EQ(e.label, title);
    EXPECT_EQ(e.hint, "Drag to reorder");
    EXPECT_EQ(e.actions, (std::vector<std::string>{"Move up", "Move down"})) << title;
    ASSERT_FALSE(e.children.empty()) << title;
    EXPECT_EQ(e.children.front().label, title);
    EXPECT_EQ(e.children.back().label, "Show " + title);
    EXPECT_EQ(e.children.back().value, i == 0 ? "1" : "0");
  }
}

// A drag frame builds the list again in the draft's new order, as the page does: only the rows
// whose divider or drag mark changed run their bodies (and what those build), the others keep
// what they placed, and the rows stand in the new order.
TEST_F(ManageRows, ADragFrameRunsOnlyTheRowsWhoseLooksChanged) {
  struct Case {
    const char* name;
    std::function<void(MenubarStore&, const ui::State<std::optional<std::string>>&)> change;
    int rowsRun;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"the dragged row takes its neighbour's place", [](MenubarStore& s, auto&) { s.move("c", "d"); }, 0,
       {"Alpha", "Beta", "Delta", "Gamma", "Epsilon"}},
      {"the dragged row takes the first place", [](MenubarStore& s, auto&) { s.move("b", "a"); }, 2,
       {"Beta", "Alpha", "Gamma", "Delta", "Epsilon"}},
      {"a drag starts", [](MenubarStore&, auto& dragging) { dragging.set("c"); }, 1,
       {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    apply({{"a", "x", "Alpha", "", "1%", false},
           {"b", "x", "Beta", "", "2%", false},
           {"c", "x", "Gamma", "", "3%", true},
           {"d", "x", "Delta", "", "4%", false},
           {"e", "x", "Epsilon", "", "5%", false}});
    store.draftOrder.set(std::nullopt);
    std::optional<ui::State<std::optional<std::string>>> dragging;
    show(ui::component("List",
                       [this, &dragging](ui::Component& list) {
                         list.observe(store.draftOrder);
                         dragging = list.state("dragging", std::optional<std::string>());
                         std::vector<ui::View> rows;
                         const auto all = store.manageRows();
                         for (std::size_t i = 0; i < all.size(); ++i)
                           rows.push_back(manageRow(store, all[i], i > 0, **dragging == all[i].id).id(all[i].id));
                         return ui::vStack(std::move(rows), ui::HorizontalAlignment::center(), 0);
                       })
             .environment(kPanelActionsKey, actions),
         {340, 300});
    settle();
    // What one row's body costs, counted in bodies: its own and those it builds.
    const int built = host().lastBuildStats().bodiesRun - 1;
    ASSERT_EQ(built % 5, 0);
    const int perRow = built / 5;
    ASSERT_GE(perRow, 1);

    c.change(store, *dragging);
    settle();
    EXPECT_EQ(host().lastBuildStats().bodiesRun, 1 + c.rowsRun * perRow);
    advance(1);  // the rows' move to their new places
    std::vector<std::pair<double, std::string>> placed;
    for (const std::string title : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}) placed.emplace_back(frame(title).y, title);
    std::sort(placed.begin(), placed.end());
    std::vector<std::string> order;
    for (const auto& [y, title] : placed) order.push_back(title);
    EXPECT_EQ(order, c.order);
  }
}

// On the whole page a drag runs the source list's body (its own and its windowed list's) and the
// rows whose looks changed, as above, and nothing else: the header, the preview, the chips and
// the settings tile keep what they placed. The drag goes through the pointer, as a user's does,
// from the lift to the drop.
TEST_F(ManageRows, ADragOnThePageRunsOnlyTheSourceListAndTheRowsWhoseLooksChanged) {
  const std::vector<MBManageRow> rows{{"a", "x", "Alpha", "", "1%", false},
                                      {"b", "x", "Beta", "", "2%", false},
                                      {"c", "x", "Gamma", "", "3%", true},
                                      {"d", "x", "Delta", "", "4%", false},
                                      {"e", "x", "Epsilon", "", "5%", false}};
  apply(rows);
  // What one row's body costs, counted in bodies: its own and those it builds.
  showRows();
  const int perRow = (host().lastBuildStats().bodiesRun - 1) / static_cast<int>(rows.size());
  ASSERT_GE(perRow, 1);

  show(managePage(store, *store.view.get()).environment(kPanelActionsKey, actions), {368, 1000});
  ASSERT_GT(host().lastBuildStats().bodiesRun, 2 + static_cast<int>(rows.size()) * perRow) << "the page has more than its list";
  settle();
  std::vector<ui::Point> places;
  for (const MBManageRow& row : rows) places.push_back(centreOf(row.title));
  const ui::Point start = places[2];

  struct Step {
    const char* name;
    ui::PointerEvent pointer;
    int rowsRun;
    std::vector<std::string> order;
    std::vector<std::string> written;
  };
  const std::string patch = R"({"patch":{"order":["c","a","b","d","e"]},"type":"settings"})" "\n";
  const Step steps[] = {
      {"the lift dims the dragged row and moves none", {ui::PointerPhase::dragged, {start.x, start.y + 6}}, 1,
       {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}, {}},
      {"over its neighbour the two swap, neither looking different", {ui::PointerPhase::dragged, places[3]}, 0,
       {"Alpha", "Beta", "Delta", "Gamma", "Epsilon"}, {}},
      {"over the first row it takes the first place: it and Alpha trade the divider",
       {ui::PointerPhase::dragged, places[0]}, 2, {"Gamma", "Alpha", "Beta", "Delta", "Epsilon"}, {}},
      {"the drop undims it and writes the order once", {ui::PointerPhase::up, places[0]}, 1,
       {"Gamma", "Alpha", "Beta", "Delta", "Epsilon"}, {patch}},
  };
  out.out.clear();
  host().pointer({ui::PointerPhase::down, start});
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    host().pointer(step.pointer);
    settle();
    EXPECT_EQ(host().lastBuildStats().bodiesRun, 2 + step.rowsRun * perRow);
    advance(1);  // the rows' move to their new places
    std::vector<std::pair<double, std::string>> placed;
    for (const MBManageRow& row : rows) placed.emplace_back(frame(row.title).y, row.title);
    std::sort(placed.begin(), placed.end());
    std::vector<std::string> order;
    for (const auto& [y, title] : placed) order.push_back(title);
    EXPECT_EQ(order, step.order);
    EXPECT_EQ(out.out, step.written);
  }
}

// The switch takes a press wherever its capsule is, on the knob at either end of its travel
// and on the bare track, and nowhere outside it: in the corners of its 26 × 15 frame.
TEST_F(ManageRows, TheSwitchTakesAPressOnItsCapsuleAlone) {
  struct Case {
    const char* name;
    bool on;
    ui::Point at;  // from the switch's top-left corner
    bool taken;
  };
  const Case cases[] = {
      {"on the knob of a switch that is on", true, {19, 7.5}, true},
      {"on the knob of a switch that is off", false, {7, 7.5}, true},
      {"on the bare track past the knob", false, {21, 7.5}, true},
      {"the track's rounded end", true, {25.5, 7.5}, true},
      {"the top-left corner, outside the capsule", false, {0.5, 0.5}, false},
      {"the bottom-right corner, outside the capsule", true, {25.5, 14.5}, false},
  };
  for (const Case& c : cases) {
    int asked = 0;
    show(settingSwitch(c.on, "Switch", [&asked](bool) { ++asked; }).padding(20), {66, 55});
    settle();
    const ui::Rect r = frame("Switch");
    ASSERT_EQ(r.width, 26) << c.name;
    const ui::Point p{r.x + c.at.x, r.y + c.at.y};
    host().pointer({ui::PointerPhase::down, p});
    host().pointer({ui::PointerPhase::up, p});
    settle();
    EXPECT_EQ(asked, c.taken ? 1 : 0) << c.name;
  }
}

class Chips : public PanelHostTest {
 protected:
  void showGrid(std::vector<ChoiceOption> options, std::string selected) {
    show(choiceGrid({.label = "Status text",
                     .options = std::move(options),
                     .selected = std::move(selected),
                     .choose = [this](const std::string& id) { chosen.push_back(id); }}),
         {300, 120});
    settle();
  }
  std::vector<std::string> chosen;
};

const std::vector<ChoiceOption> kThree{{"icon", "Icon only"}, {"today", "Spent today"}, {"task", "Current task"}};

TEST_F(Chips, ChipsFillTwoColumnsRowByRowAndEveryPressReportsItsOwnId) {
  showGrid(kThree, "today");
  const ui::Rect first = frame("Icon only"), second = frame("Spent today"), third = frame("Current task");
  EXPECT_EQ(first.y, second.y);
  EXPECT_EQ(first.height, 28);
  EXPECT_EQ(second.x, first.x + first.width + 6);
  EXPECT_EQ(third.y, first.y + 28 + 6);
  EXPECT_EQ(third.x, first.x);
  EXPECT_EQ(third.width, first.width);  // the left column's half, not the whole width
  for (const char* label : {"Icon only", "Spent today", "Current task"}) click(label);
  EXPECT_EQ(chosen, (std::vector<std::string>{"icon", "today", "task"}));
}

// The picker assistive technology reads holds the choice as its value; a choice that matches no
// option selects none. Hovering changes only an unselected chip's fill.
TEST_F(Chips, OnlyTheMatchingChipIsSelectedAndHoverLightensOnlyUnselectedOnes) {
  const std::string ink = ui::toHex(color(Palette::ink).resolve(ui::Appearance::light));
  const std::string tile = ui::toHex(color(Palette::tile).resolve(ui::Appearance::light));
  const std::string ink5 = ui::toHex(color(Palette::ink5).resolve(ui::Appearance::light));
  struct Case {
    std::string selected;
    std::optional<std::string> value;
    std::vector<std::string> fills;         // resting, in option order
    std::vector<std::string> hoveredFills;  // with the pointer over each in turn
  };
  const Case cases[] = {
      {"today", "Spent today", {tile, ink, tile}, {ink5, ink, ink5}},
      {"lowest", std::nullopt, {tile, tile, tile}, {ink5, ink5, ink5}},
  };
  auto fillOf = [this](const std::string& label) {
    const auto capsules = shapesNamed(labelled(dump(), label), "capsule");
    return capsules.empty() ? std::string() : capsules.front().value("fill", std::string());
  };
  for (const Case& c : cases) {
    showGrid(kThree, c.selected);
    const base::Json grid = labelled(dump(), "Status text");
    EXPECT_EQ(grid.contains("value") ? std::optional(grid["value"].get<std::string>()) : std::nullopt, c.value);
    std::vector<std::string> fills, hovered;
    for (const ChoiceOption& o : kThree) {
      fills.push_back(fillOf(o.label));
      hover(o.label);
      advance(0.5);
      hovered.push_back(fillOf(o.label));
    }
    EXPECT_EQ(fills, c.fills) << c.selected;
    EXPECT_EQ(hovered, c.hoveredFills) << c.selected;
  }
}

// Assistive technology reads the grid as a radio group titled by its label, its value the chosen
// option's label, holding one radio button per option with its label and whether it is chosen;
// pressing a radio button chooses its option as a click does.
TEST_F(Chips, AssistiveTechnologyReadsARadioGroupOfTheOptions) {
  struct Case {
    std::vector<ChoiceOption> options;
    std::string selected;
    std::optional<std::string> value;
    std::vector<std::string> chosenValues;  // of the radio buttons, in option order
  };
  const Case cases[] = {
      {kThree, "today", "Spent today", {"0", "1", "0"}},
      {kThree, "lowest", std::nullopt, {"0", "0", "0"}},
      {{}, "today", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected + " of " + std::to_string(c.options.size()));
    showGrid(c.options, c.selected);
    const auto root = presented();
    const auto elements = ui::accessibilityElements(*root);
    ASSERT_EQ(elements.size(), 1u);
    const auto& group = elements[0];
    EXPECT_EQ(group.role, "AXRadioGroup");
    EXPECT_EQ(group.label, "Status text");
    EXPECT_EQ(group.value, c.value);
    ASSERT_EQ(group.children.size(), c.options.size());
    for (std::size_t i = 0; i < c.options.size(); ++i) {
      EXPECT_EQ(group.children[i].role, "AXRadioButton") << i;
      EXPECT_EQ(group.children[i].label, c.options[i].label) << i;
      EXPECT_EQ(group.children[i].value, c.chosenValues[i]) << i;
      EXPECT_EQ(group.children[i].actions, std::vector<std::string>{"AXPress"}) << i;
    }
    chosen.clear();
    if (!c.options.empty()) {
      ASSERT_TRUE(ui::performAccessibilityAction(*root, {0, 2}, "AXPress"));
      settle();
      EXPECT_EQ(chosen, std::vector<std::string>{"task"});
    }
  }
}

}  // namespace
}  // namespace statusdock::panel::manage_rows_test
