// Help texts: the help a window's content gives for a point (the innermost view with help that
// takes the pointer there, with its frame), following what is shown, and the help read as an
// element's accessibility hint where it has none of its own.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/virtual_clock.h"
#include "ui/shape_view.h"
#include "ui/text_view.h"
#include "ui/window_hosting.h"

namespace ui::help_test {
namespace {

class Help : public ::testing::Test {
 protected:
  void settle() { ASSERT_TRUE(clock.advance(platform::Duration::zero())); }
  platform::VirtualClock clock;
};

// Rows 40 points high, top to bottom, each 200 points wide.
View rows() {
  return vStack(
      {
          button([] {}, [](bool) { return fillRect(Color::hex(0x333333)); })
              .accessibilityLabel("Refresh")
              .help("Refresh \u2318R")
              .frame(200, 40),
          fillRect(Color::hex(0x444444)).frame(200, 40),
          hStack({fillRect(Color::hex(0x555555)).frame(100, 40), fillRect(Color::hex(0x666666)).frame(100, 40).help("Inner")},
                 VerticalAlignment::center(), 0)
              .help("Outer"),
          fillRect(Color::hex(0x777777)).frame(200, 40).allowsHitTesting(false).help("Not hit"),
      },
      HorizontalAlignment::leading(), 0);
}

TEST_F(Help, TheInnermostViewWithHelpThatTakesThePointerGivesItsTextAndFrame) {
  WindowHosting hosting(std::make_shared<ViewHost>(rows().frame(200, 160, Alignment::topLeading()), Size{200, 160}));
  struct Case {
    const char* name;
    Point at;
    std::optional<std::string> text;
    Rect frame{};
  };
  const std::vector<Case> cases{
      {"a button with help", {50, 20}, "Refresh \u2318R", {0, 0, 200, 40}},
      {"a view without help", {50, 60}, std::nullopt},
      {"a view with help inside one with help", {150, 100}, "Inner", {100, 80, 100, 40}},
      {"the outer view's help elsewhere in it", {50, 100}, "Outer", {0, 80, 200, 40}},
      {"a view that takes no pointer", {50, 140}, std::nullopt},
      {"outside every view", {50, 400}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto help = hosting.helpAt(c.at);
    ASSERT_EQ(help.has_value(), c.text.has_value());
    if (!help) continue;
    EXPECT_EQ(help->text, *c.text);
    EXPECT_EQ(help->frame, c.frame);
  }
  hosting.host().setRoot(fillRect(Color::hex(0x333333)).help("Changed").frame(200, 40).frame(200, 160, Alignment::topLeading()));
  settle();
  ASSERT_TRUE(hosting.helpAt({50, 20}));
  EXPECT_EQ(hosting.helpAt({50, 20})->text, "Changed") << "the help of what is shown now";
}

TEST_F(Help, AnElementWithoutAHintOfItsOwnReadsTheHelpGivenItAsItsHint) {
  const auto tap = [] {};
  WindowHosting hosting(std::make_shared<ViewHost>(
      vStack({
          button(tap, [](bool) { return text("Gear"); }).accessibilityLabel("Settings").help("Settings \u2318,"),
          button(tap, [](bool) { return text("Card"); }).help("Line\nOpens settings").accessibilityLabel("Card")
              .accessibilityHint("Settings"),
          text("Words").help("About the words"),
          button(tap, [](bool) { return hStack({text("Row"), text("Title").help("The title")}); }),
          hStack({text("One"), text("Two")}).help("Both"),
          text("Plain"),
      }),
      Size{300, 400}));
  struct Row {
    std::string label;
    std::optional<std::string> hint;
  };
  const std::vector<Row> expected{
      {"Settings", "Settings \u2318,"},
      {"Card", "Settings"},  // its own hint comes first
      {"Words", "About the words"},
      {"Row, Title", "The title"},  // the help inside the element
      {"One", "Both"},
      {"Two", "Both"},
      {"Plain", std::nullopt},
  };
  const auto elements = hosting.accessibility().elements();
  ASSERT_EQ(elements->size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].label);
    EXPECT_EQ(elements->at(i).label, expected[i].label);
    EXPECT_EQ(elements->at(i).hint, expected[i].hint);
  }
}

}  // namespace
}  // namespace ui::help_test
