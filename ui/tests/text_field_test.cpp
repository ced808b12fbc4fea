// The text field's editing: its caret and selection moved by keys and the pointer, the caret's
// blinking on the platform clock, and the pasteboard commands, secure fields giving nothing away.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/secret_bytes.h"
#include "base/tests/process_memory.h"
#include "platform/events.h"
#include "platform/key_codes.h"
#include "platform/pasteboard.h"
#include "ui/tests/host_fixture.h"
#include "ui/tests/typing_with_corrections.h"
#include "ui/internal/text_editing.h"
#include "ui/text_layout.h"
#include "ui/window_hosting.h"

namespace ui {
namespace {

using testing::HostTest;

struct EditingCase {
  const char* name;
  std::string text;
  std::size_t anchor, caret;
  std::function<void(TextEditing&)> edit;
  std::string wantText;
  std::size_t wantAnchor, wantCaret;
};

TEST(TextEditingTest, EditsAndMovesCountWholeCharacters) {
  const std::string flag = "\U0001F1EB\U0001F1F7";  // one character of two code points
  const std::string e = "e\u0301";                  // a letter with its accent, also one
  const std::vector<EditingCase> cases = {
      {"typing goes in at the caret", "ac", 1, 1, [](TextEditing& t) { t.replaceSelection("b"); }, "abc", 2, 2},
      {"typing replaces the selection", "abcd", 3, 1, [](TextEditing& t) { t.replaceSelection("X"); }, "aXd", 2, 2},
      {"an accent typed after its letter joins it", "ab", 1, 1, [](TextEditing& t) { t.replaceSelection("\u0301"); },
       "a\u0301b", 1, 1},
      {"delete takes the whole character before the caret", "a" + flag + e, 3, 3,
       [](TextEditing& t) { t.deleteBackward(); }, "a" + flag, 2, 2},
      {"delete takes the selection only", "abcd", 1, 3, [](TextEditing& t) { t.deleteBackward(); }, "ad", 1, 1},
      {"delete at the start does nothing", "ab", 0, 0, [](TextEditing& t) { t.deleteBackward(); }, "ab", 0, 0},
      {"shift-left grows from the anchor, shift-right shrinks back", "abcd", 3, 3,
       [](TextEditing& t) {
         t.moveLeft(true);
         t.moveLeft(true);
         t.moveRight(true);
       },
       "abcd", 3, 2},
      {"left collapses a selection to its start", "abcd", 3, 1, [](TextEditing& t) { t.moveLeft(false); }, "abcd", 1,
       1},
      {"right collapses a selection to its end", "abcd", 3, 1, [](TextEditing& t) { t.moveRight(false); }, "abcd", 3,
       3},
      {"moves stop at the ends", flag, 1, 1, [](TextEditing& t) { t.moveRight(true); }, flag, 1, 1},
      {"to the start with shift selects what lies before", "abcd", 2, 2, [](TextEditing& t) { t.moveToStart(true); },
       "abcd", 2, 0},
      {"select all", "a" + e, 1, 1, [](TextEditing& t) { t.selectAll(); }, "a" + e, 0, 2},
      {"positions past the end are the end", "ab", 99, 99, [](TextEditing&) {}, "ab", 2, 2},
  };
  for (const auto& c : cases) {
    TextEditing t(c.text, c.anchor, c.caret);
    c.edit(t);
    EXPECT_EQ(t.text(), c.wantText) << c.name;
    EXPECT_EQ(t.anchor(), c.wantAnchor) << c.name;
    EXPECT_EQ(t.caret(), c.wantCaret) << c.name;
  }
  TextEditing t("x" + flag + "y", 3, 1);
  EXPECT_EQ(t.selectedText(), flag + "y");
}

double widthOf(const std::string& text) {
  return measureText({TextRun{text, std::nullopt, std::nullopt}}, {}, Font::system(13), Proposal::unspecified())
      .size.width;
}

void setPasteboard(const std::string& text) {
  platform::pasteboard::Item item;
  item.setString(platform::pasteboard::kTypeString, text);
  platform::pasteboard::clearContents();
  platform::pasteboard::writeObjects({item});
}

std::optional<std::string> pasteboardText() {
  for (const auto& item : platform::pasteboard::items())
    if (auto text = item.data(platform::pasteboard::kTypeString)) return text;
  return std::nullopt;
}

// A name field above a secure password field that takes the focus first, each 200 by 20.
class TextFieldTest : public HostTest {
 protected:
  void showForm(std::string nameText = "", std::string passwordText = "") {
    show(component("Form",
                   [this, nameText, passwordText](Component& c) {
                     name = c.state("name", nameText);
                     password = c.state("password", base::SecretBytes(std::string_view(passwordText)));
                     return vStack({textField("name", *name).frame(200, 20),
                                    secureField("password", *password, {.autofocus = true}).frame(200, 20)},
                                   {}, 0);
                   }),
         {200, 40});
    settle();
  }
  void click(Point at) {
    host().pointer({PointerPhase::down, at});
    host().pointer({PointerPhase::up, at});
    settle();
  }
  // The caret's and the selection's frames in the field labelled `label`, absent when not shown.
  std::optional<Rect> bar(const std::string& label, const std::string& fill) const {
    const auto found =
        testing::findAll(testing::labelled(dump(), label), [&](const base::Json& n) { return n.value("fill", "") == fill; });
    if (found.empty()) return std::nullopt;
    EXPECT_EQ(found.size(), 1u);
    return testing::frameOf(found.front());
  }
  std::optional<Rect> caret(const std::string& label) const { return bar(label, "#000000D9"); }
  std::optional<Rect> selection(const std::string& label) const { return bar(label, "#B3D7FFFF"); }

  std::optional<State<std::string>> name;
  std::optional<State<base::SecretBytes>> password;
};

TEST_F(TextFieldTest, TheCaretBlinksOnTheClockInTheFieldWithTheFocusAndShowsAtOnceAfterAnEdit) {
  showForm();
  ASSERT_TRUE(caret("password"));
  EXPECT_EQ(caret("password")->x, 0);
  EXPECT_FALSE(caret("name"));
  advance(0.5);
  EXPECT_FALSE(caret("password")) << "hidden for the second half of each blink";
  advance(0.5);
  EXPECT_TRUE(caret("password"));
  advance(0.6);
  ASSERT_FALSE(caret("password"));
  host().type("ab");
  settle();
  ASSERT_TRUE(caret("password")) << "typing shows the caret again";
  EXPECT_NEAR(caret("password")->x, widthOf("\u2022\u2022"), 0.01);
  EXPECT_GT(caret("password")->x, 0);

  click({100, 10});
  EXPECT_FALSE(caret("password"));
  ASSERT_TRUE(caret("name"));
  EXPECT_EQ(caret("name")->x, 0);
  advance(0.5);
  EXPECT_FALSE(caret("name"));
}

TEST_F(TextFieldTest, APressPlacesTheCaretADragSelectsAndShiftArrowsGrowTheSelection) {
  showForm("hello world");
  click({widthOf("hello") + 1, 10});
  ASSERT_TRUE(caret("name"));
  EXPECT_NEAR(caret("name")->x, widthOf("hello"), 0.01);
  host().type(",");
  settle();
  EXPECT_EQ(**name, "hello, world");
  click({150, 10});
  host().type("!");
  settle();
  EXPECT_EQ(**name, "hello, world!") << "a press past the text puts the caret at its end";

  host().pointer({PointerPhase::down, {1, 10}});
  host().pointer({PointerPhase::dragged, {widthOf("hello") - 1, 10}});
  host().pointer({PointerPhase::up, {widthOf("hello") - 1, 10}});
  settle();
  EXPECT_FALSE(caret("name")) << "a selection shows instead of the caret";
  ASSERT_TRUE(selection("name"));
  EXPECT_EQ(selection("name")->x, 0);
  EXPECT_NEAR(selection("name")->width, widthOf("hello"), 0.01);

  EXPECT_TRUE(host().key(Key::rightArrow, {.shift = true}));
  EXPECT_TRUE(host().key(Key::rightArrow, {.shift = true}));
  settle();
  EXPECT_NEAR(selection("name")->width, widthOf("hello, "), 0.01);
  host().type("bye ");
  settle();
  EXPECT_EQ(**name, "bye world!");
  EXPECT_TRUE(host().key(Key::leftArrow, {.shift = true, .command = true}));
  settle();
  EXPECT_NEAR(selection("name")->width, widthOf("bye "), 0.01);
  EXPECT_TRUE(host().key(Key::rightArrow));
  EXPECT_TRUE(host().key(Key::rightArrow));
  host().key(Key::deleteBackward);
  settle();
  EXPECT_EQ(**name, "bye orld!") << "right collapsed the selection to its end, then moved one on";
}

TEST_F(TextFieldTest, SelectAllCopyCutAndPasteGoThroughThePasteboardAndASecureFieldGivesNothingAway) {
  struct Case {
    const char* field;
    EditCommand command;
    bool taken;
    std::string wantField, wantPasteboard;
  };
  const std::vector<Case> cases = {
      {"name", EditCommand::copy, true, "ann", "ann"},
      {"name", EditCommand::cut, true, "", "ann"},
      {"name", EditCommand::paste, true, "pasted", "pasted"},
      {"password", EditCommand::copy, false, "ann", "pasted"},
      {"password", EditCommand::cut, false, "ann", "pasted"},
      {"password", EditCommand::paste, true, "pasted", "pasted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(static_cast<int>(c.command)));
    showForm("ann", "ann");
    setPasteboard("pasted");
    click({100, std::string(c.field) == "name" ? 10.0 : 30.0});
    EXPECT_TRUE(host().command(EditCommand::selectAll));
    settle();
    ASSERT_TRUE(selection(c.field));
    EXPECT_EQ(host().command(c.command), c.taken);
    settle();
    EXPECT_EQ(std::string(c.field) == "name" ? std::string_view(**name) : (*password)->text(), c.wantField);
    EXPECT_EQ(pasteboardText(), c.wantPasteboard);
  }
  showForm("ann", "");
  click({100, 10});
  EXPECT_FALSE(host().command(EditCommand::copy)) << "nothing selected, nothing copied";
  platform::pasteboard::clearContents();
  EXPECT_FALSE(host().command(EditCommand::paste)) << "no text to paste";
  EXPECT_EQ(**name, "ann");
}

TEST_F(TextFieldTest, AWindowsKeysReachTheFieldAsMovesAndEditingCommands) {
  auto hosted = std::make_shared<ViewHost>(
      component("Form", [this](Component& c) {
        name = c.state<std::string>("name", "abc");
        return textField("name", *name, {.autofocus = true});
      }),
      Size{200, 20});
  WindowHosting window(hosted);
  auto key = [&](std::uint16_t code, platform::events::EventFlags flags, std::string characters = "") {
    platform::app::InputEvent event;
    event.type = platform::events::EventType::keyDown;
    event.keyCode = code;
    event.modifierFlags = flags;
    event.characters = std::move(characters);
    return window.key(event);
  };
  using platform::events::kFlagCommand;
  using platform::events::kFlagShift;
  namespace keys = platform::keys;
  setPasteboard("");
  EXPECT_TRUE(key(keys::kLeftArrow, kFlagShift));  // selects the "c"
  settle();
  EXPECT_TRUE(key(keys::kC, kFlagCommand, "c"));
  EXPECT_EQ(pasteboardText(), "c");
  EXPECT_TRUE(key(keys::kA, kFlagCommand, "a"));
  settle();
  EXPECT_TRUE(key(keys::kX, kFlagCommand, "x"));
  settle();
  EXPECT_EQ(**name, "");
  EXPECT_EQ(pasteboardText(), "abc");
  EXPECT_TRUE(key(keys::kV, kFlagCommand, "v"));
  EXPECT_TRUE(key(keys::kV, kFlagCommand, "v"));
  settle();
  EXPECT_EQ(**name, "abcabc");
  EXPECT_FALSE(key(keys::kV, kFlagCommand | kFlagShift, "V")) << "not a paste";
}

// A long password typed key by key with the corrections people make, then taken by the
// field's owner as a password panel takes it: once the window is gone, no run of 8 of its
// bytes is left anywhere in the process (as typed, or as UTF-16), though
// each edit replaced the field's text and an allocator overwrites only the start of a block
// it is given back.
TEST_F(TextFieldTest, ATypedPasswordLeavesNoRunOfItInMemoryAfterEditsOnceTheWindowClosed) {
  static constexpr auto kTyped = base::test_memory::masked(
      "5,75%:yx%8@=xm5Msl)~[f;Y5^=^u>b(iheyE;d7P4:z&D[L#a_k6^J0+kGOD%Kdi-nZnLXic}aBAg8WY1j-@z|IRlNQb0prFmbh7!w},y5%yq1]XoY1BaI:");
  for (const std::size_t length : {29, 36, 120}) {
    SCOPED_TRACE(length);
    const base::test_memory::MaskedBytes typed{{kTyped.begin(), kTyped.begin() + length}};
    ASSERT_FALSE(base::test_memory::processMemoryHoldsAnyRun(typed, 8));
    {
      auto hosted = std::make_shared<ViewHost>(
          component("Panel", [this](Component& c) {
            password = c.state("password", base::SecretBytes());
            return secureField("password", *password, {.autofocus = true});
          }),
          Size{200, 20});
      WindowHosting window(hosted);
      const auto key = [&](std::uint16_t code, std::string characters = "") {
        platform::app::InputEvent event;
        event.type = platform::events::EventType::keyDown;
        event.keyCode = code;
        event.characters = std::move(characters);
        window.key(event);
        settle();
        hosted->dump();  // drawn and read as a window is, after every key
      };
      ui::testing::typeWithCorrections(typed, key);
      ASSERT_TRUE(base::test_memory::processMemoryHolds(typed)) << "the field holds it whole while open";
      password->set(base::SecretBytes());
      settle();
      password.reset();
    }
    EXPECT_FALSE(base::test_memory::processMemoryHoldsAnyRun(typed, 8)) << "as typed (UTF-8)";
    EXPECT_FALSE(base::test_memory::processMemoryHoldsAnyRun(typed.asciiAsUtf16(), 16)) << "as UTF-16";
  }
}

}  // namespace
}  // namespace ui
