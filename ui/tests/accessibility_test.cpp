// What a window's content offers assistive technology: the elements its views make (roles,
// labels, values, hints, traits, grouping, actions), published anew when what it shows changes,
// and actions that run what the views would run.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/virtual_clock.h"
#include "ui/component.h"
#include "ui/shape_view.h"
#include "ui/symbols.h"
#include "ui/text_view.h"
#include "ui/window_hosting.h"

namespace ui {
namespace {

using platform::app::AccessibleElement;
using platform::app::AccessibleElements;

struct Row {
  std::string role;
  std::string label;
  std::string value;  // "-" for none
  std::string hint;   // "-" for none
  std::vector<std::string> traits;
  std::vector<std::string> actions;
  std::size_t children = 0;
};

Row rowOf(const AccessibleElement& e) {
  return {e.role, e.label, e.value.value_or("-"), e.hint.value_or("-"), e.traits, e.actions, e.children.size()};
}

void expectRows(const AccessibleElements& elements, const std::vector<Row>& expected) {
  ASSERT_EQ(elements.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("element " + std::to_string(i) + " " + expected[i].label);
    const Row got = rowOf(elements[i]);
    EXPECT_EQ(got.role, expected[i].role);
    EXPECT_EQ(got.label, expected[i].label);
    EXPECT_EQ(got.value, expected[i].value);
    EXPECT_EQ(got.hint, expected[i].hint);
    EXPECT_EQ(got.traits, expected[i].traits);
    EXPECT_EQ(got.actions, expected[i].actions);
    EXPECT_EQ(got.children, expected[i].children);
  }
}

class ContentAccessibility : public ::testing::Test {
 protected:
  View root() {
    const auto logging = [this](std::string what) { return [this, what] { log.push_back(what); }; };
    return vStack({
        hStack({symbol("lock.fill"), text("Shown")}),
        hStack({symbol("xmark"), text("Hidden text")}).accessibilityHidden(),
        hStack({symbol("checkmark"), text("Inside")}).accessibilityLabel("Go"),
        vStack({text("Usage"), text("3 of 5")}).accessibilityAddTraits(AccessibilityTrait::header),
        button(logging("settings"), [](bool) { return hStack({symbol("gearshape"), text("Settings")}); }),
        text("Week").onTap(logging("week")).accessibilityAddTraits(AccessibilityTrait::selected),
        hStack({text("A"), text("B").accessibilityHidden()})
            .accessibilityElement(AccessibilityChildren::contain)
            .accessibilityLabel("Pair"),
        fillRect(Color::hex(0x30d158)).frame(20, 8).accessibilityLabel("Level").accessibilityValue("40%")
            .accessibilityHint("Opens the details"),
        hStack({text("Card"), text("body")}).accessibilityAction("Dismiss", logging("dismiss")),
        hStack({text("Ignored")}).accessibilityElement(AccessibilityChildren::ignore),
    });
  }
  void settle() { ASSERT_TRUE(clock.advance(platform::Duration::zero())); }

  platform::VirtualClock clock;
  std::vector<std::string> log;
};

TEST_F(ContentAccessibility, ViewsMakeElementsWithTheirRolesTextsTraitsGroupingAndActions) {
  const WindowHosting hosting(std::make_shared<ViewHost>(root(), Size{300, 400}));
  const auto elements = hosting.accessibility().elements();
  using V = std::vector<std::string>;
  expectRows(*elements, {
                            {"AXImage", "", "-", "-", V{"image"}, V{}},
                            {"AXStaticText", "Shown", "Shown", "-", V{"staticText"}, V{}},
                            {"AXGroup", "Go", "-", "-", V{}, V{}},
                            {"AXHeading", "Usage, 3 of 5", "Usage, 3 of 5", "-", V{"header"}, V{}},
                            {"AXButton", "Settings", "-", "-", V{"button"}, V{"AXPress"}},
                            {"AXButton", "Week", "-", "-", V{"button", "selected"}, V{"AXPress"}},
                            {"AXGroup", "Pair", "-", "-", V{}, V{}, 1},
                            {"AXGroup", "Level", "40%", "Opens the details", V{}, V{}},
                            {"AXStaticText", "Card, body", "Card, body", "-", V{"staticText"}, V{"Dismiss"}},
                            {"AXStaticText", "", "-", "-", V{"staticText"}, V{}},
                        });
  expectRows((*elements)[6].children, {{"AXStaticText", "A", "A", "-", V{"staticText"}, V{}}});
  for (const auto& e : *elements) {
    EXPECT_GT(e.frame.width, 0) << e.label;
    EXPECT_GE(e.frame.y, 0) << e.label;
  }
  EXPECT_LT((*elements)[1].frame.y, (*elements)[4].frame.y) << "in reading order, top to bottom";
}

// A secure field is a secure text field with no value, whatever it holds or is given, and says
// when it has the focus; a switch is a check box of the switch kind whose value says whether it
// is on.
TEST_F(ContentAccessibility, SecureFieldsAndSwitchesReadAsTheirKindsWithTheFocusAndNoSecureValue) {
  std::optional<State<base::SecretBytes>> secret;
  std::optional<State<std::string>> name;
  const auto view = component("Form", [&](Component& c) {
    secret = c.state("secret", base::SecretBytes(std::string_view("hunter2")));
    name = c.state<std::string>("name", "ann");
    return vStack({secureField("Password", *secret, {.autofocus = true}).frame(200, 20),
                   textField("Name", *name).frame(200, 20),
                   fillRect(Color::hex(0x30d158)).frame(26, 15).accessibilityLabel("Wi-Fi").accessibilityValue("1")
                       .accessibilityRole(AccessibilityRole::toggleSwitch),
                   fillRect(Color::hex(0x30d158)).frame(26, 15).accessibilityLabel("PIN").accessibilityValue("1234")
                       .accessibilityRole(AccessibilityRole::secureTextField)});
  });
  const WindowHosting hosting(std::make_shared<ViewHost>(view, Size{200, 100}));
  settle();
  const auto elements = hosting.accessibility().elements();
  struct Kind {
    std::string role, subrole, label, value;  // "-" for no value
    bool focused;
    bool operator==(const Kind&) const = default;
  };
  std::vector<Kind> got;
  for (const auto& e : *elements) got.push_back({e.role, e.subrole, e.label, e.value.value_or("-"), e.focused});
  const std::vector<Kind> expected{{"AXTextField", "AXSecureTextField", "Password", "-", true},
                                   {"AXTextField", "", "Name", "-", false},
                                   {"AXCheckBox", "AXSwitch", "Wi-Fi", "1", false},
                                   {"AXTextField", "AXSecureTextField", "PIN", "-", false}};
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(got[i] == expected[i]) << expected[i].label;
}

TEST_F(ContentAccessibility, ActionsRunWhatTheViewsRunAndAnythingElseIsRefused) {
  WindowHosting hosting(std::make_shared<ViewHost>(root(), Size{300, 400}));
  struct Case {
    std::vector<std::size_t> path;
    std::string action;
    bool performed;
    std::vector<std::string> ran;
  };
  for (const Case& c : {Case{{4}, "AXPress", true, {"settings"}},
                        Case{{5}, "AXPress", true, {"week"}},
                        Case{{8}, "Dismiss", true, {"dismiss"}},
                        Case{{8}, "AXPress", false, {}},
                        Case{{1}, "AXPress", false, {}},
                        Case{{6, 0}, "AXPress", false, {}},
                        Case{{6, 1}, "AXPress", false, {}},
                        Case{{42}, "AXPress", false, {}},
                        Case{{}, "AXPress", false, {}}}) {
    SCOPED_TRACE(c.action + " at " + (c.path.empty() ? std::string("nothing") : std::to_string(c.path.front())));
    log.clear();
    EXPECT_EQ(hosting.performAccessibilityAction(c.path, c.action), c.performed);
    settle();
    EXPECT_EQ(log, c.ran);
  }
}

TEST_F(ContentAccessibility, TheElementsFollowWhatIsShownAndModifiersOnOneViewMerge) {
  auto model = std::make_shared<std::string>("Before");
  WindowHosting hosting(std::make_shared<ViewHost>(text(*model), Size{200, 100}));
  EXPECT_EQ(hosting.accessibility().elements()->at(0).label, "Before");
  const auto kept = hosting.accessibility().elements();
  hosting.host().setRoot(text("After")
                             .accessibilityLabel("Inner")
                             .accessibilityHint("First hint")
                             .accessibilityLabel("Outer")
                             .accessibilityHint("Second hint")
                             .accessibilityAddTraits(AccessibilityTrait::header)
                             .accessibilityRemoveTraits(traitBits(AccessibilityTrait::header)));
  settle();
  const auto now = hosting.accessibility().elements();
  ASSERT_EQ(now->size(), 1U);
  EXPECT_EQ(now->at(0).label, "Inner") << "the label nearest the text";
  EXPECT_EQ(now->at(0).hint, "First hint");
  EXPECT_EQ(now->at(0).role, "AXStaticText") << "a removed trait is not added";
  EXPECT_EQ(kept->at(0).label, "Before") << "a tree read before stays as it was";
  EXPECT_EQ(hosting.frameOfLabel("Inner")->width, now->at(0).frame.width);
  EXPECT_FALSE(hosting.frameOfLabel("After")) << "a label replaces the text's words";
}

}  // namespace
}  // namespace ui
