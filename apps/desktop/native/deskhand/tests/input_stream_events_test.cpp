// The input stream end to end: lines of events in, "ok" out, and exactly the system events
// they prescribe in the world's log.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "apps/desktop/native/deskhand/tests/input_stream_fixture.h"

namespace deskhand_test {
namespace {

using Events = std::vector<std::string>;

std::string keyEvent(const std::string& code, bool down) {
  return R"({"kind":"key","code":")" + code + R"(","down":)" + (down ? "true" : "false") + "}";
}

TEST_F(InputStreamTest, KeysPostTheirCodeWithTheHeldModifierFlags) {
  struct Case {
    std::string line;
    Events posted;
  };
  testkit::Program p = start();
  // One process, in order: the held set carries over from line to line.
  for (const Case& c : {
           // A modifier's own down carries its flag; its up no longer does.
           Case{"[" + keyEvent("MetaLeft", true) + "," + keyEvent("KeyC", true) + "," + keyEvent("KeyC", false) + "]",
                {"keyDown 55 0x100100", "keyDown 8 0x100100", "keyUp 8 0x100100"}},
           // Text typed meanwhile gets no modifier flags and leaves the held keys alone.
           Case{R"([{"kind":"text","text":"hé"}])",
                {"keyDown 0 0x100 'h'", "keyUp 0 0x100 'h'", "keyDown 0 0x100 'é'", "keyUp 0 0x100 'é'"}},
           Case{"[" + keyEvent("MetaLeft", false) + "]", {"keyUp 55 0x100"}},
           // The system's own flags of arrow and function keys stay; held modifiers are added.
           Case{"[" + keyEvent("ShiftLeft", true) + "," + keyEvent("AltLeft", true) + "," + keyEvent("ControlLeft", true) +
                    "," + keyEvent("ArrowUp", true) + "," + keyEvent("F5", true) + "]",
                {"keyDown 56 0x20100", "keyDown 58 0xa0100", "keyDown 59 0xe0100", "keyDown 126 0xae0100",
                 "keyDown 96 0x8e0100"}},
           Case{"[" + keyEvent("ControlLeft", false) + "," + keyEvent("AltLeft", false) + "," + keyEvent("ShiftLeft", false) +
                    "," + keyEvent("ArrowUp", false) + "," + keyEvent("F5", false) + "]",
                {"keyUp 59 0xa0100", "keyUp 58 0x20100", "keyUp 56 0x100", "keyUp 126 0xa00100", "keyUp 96 0x800100"}},
           // Keys whose codes are not what their names suggest.
           Case{"[" + keyEvent("Backspace", true) + "," + keyEvent("Delete", true) + "," + keyEvent("Insert", true) + "," +
                    keyEvent("Enter", true) + "]",
                {"keyDown 51 0x100", "keyDown 117 0x800100", "keyDown 114 0x800100", "keyDown 36 0x100"}},
           // Outside the table, mistyped or incomplete: nothing, and the line still answers.
           Case{"[" + keyEvent("ShiftRight", true) + "," + keyEvent("CapsLock", true) + "," + keyEvent("Numpad1", true) +
                    R"(,{"kind":"key","code":"KeyA"},{"kind":"key","code":"KeyA","down":1},{"kind":"key","code":7,"down":true}])",
                {}},
       }) {
    EXPECT_EQ(send(p, c.line), c.posted) << c.line;
  }
}

TEST_F(InputStreamTest, MouseButtonsAndDragsPostTheirTypes) {
  struct Case {
    std::string line;
    Events posted;
  };
  testkit::Program p = start();
  for (const Case& c : {
           // A release before any press carries click state 0.
           Case{R"([{"kind":"button","x":1,"y":2,"button":0,"down":false}])", {"leftMouseUp 1,2 click=0 0x0"}},
           Case{R"([{"kind":"move","x":3.5,"y":4}])", {"mouseMoved 3.5,4 0x0"}},
           Case{R"([{"kind":"button","x":10,"y":20,"button":0,"down":true},{"kind":"move","x":30,"y":40},)"
                R"({"kind":"button","x":31,"y":41,"button":0,"down":false}])",
                {"leftMouseDown 10,20 click=1 0x0", "leftMouseDragged 30,40 0x0", "leftMouseUp 31,41 click=1 0x0"}},
           // The secondary button outranks the middle one for the drag type.
           Case{R"([{"kind":"button","x":0,"y":0,"button":1,"down":true},{"kind":"move","x":1,"y":1},)"
                R"({"kind":"button","x":1,"y":1,"button":2,"down":true},{"kind":"move","x":2,"y":2},)"
                R"({"kind":"button","x":2,"y":2,"button":2,"down":false},{"kind":"button","x":2,"y":2,"button":1,"down":false}])",
                {"otherMouseDown 0,0 click=1 0x0", "otherMouseDragged 1,1 0x0", "rightMouseDown 1,1 click=1 0x0",
                 "rightMouseDragged 2,2 0x0", "rightMouseUp 2,2 click=1 0x0", "otherMouseUp 2,2 click=1 0x0"}},
           // Another number acts as the main button but is no drag of it; "release" lets it go.
           Case{R"([{"kind":"button","x":50,"y":50,"button":5,"down":true},{"kind":"move","x":60,"y":60},{"kind":"release"}])",
                {"leftMouseDown 50,50 click=1 0x0", "mouseMoved 60,60 0x0", "leftMouseUp 60,60 click=1 0x0"}},
           // A button event lacking "down" is a move; lacking "x" (or finite numbers) nothing at all.
           Case{R"([{"kind":"button","x":10,"y":20,"button":0},{"kind":"button","y":20,"button":0,"down":true},)"
                R"({"kind":"move","x":"1","y":2},{"kind":"button","x":1,"y":2,"button":0.5,"down":true}])",
                {"mouseMoved 10,20 0x0", "mouseMoved 1,2 0x0"}},
           // Held modifiers reach mouse events too.
           Case{"[" + keyEvent("ShiftLeft", true) + R"(,{"kind":"move","x":7,"y":8},)" + keyEvent("ShiftLeft", false) + "]",
                {"keyDown 56 0x20100", "mouseMoved 7,8 0x20000", "keyUp 56 0x100"}},
       }) {
    EXPECT_EQ(send(p, c.line), c.posted) << c.line;
  }
}

TEST_F(InputStreamTest, PressesCountClicksWithinFivePointsAndHalfASecondUpToThree) {
  testkit::Program p = start();
  auto click = [&](double x, int button = 0) {
    const std::string at = R"("x":)" + number(x) + R"(,"y":100,"button":)" + std::to_string(button);
    const auto posted = send(p, R"([{"kind":"button",)" + at + R"(,"down":true},{"kind":"button",)" + at + R"(,"down":false}])");
    EXPECT_EQ(posted.size(), 2u);
    // The release carries its press's state.
    const auto state = [](const std::string& e) { return e.substr(e.find("click=")); };
    EXPECT_EQ(state(posted.at(0)), state(posted.at(1)));
    return std::stoi(state(posted.at(0)).substr(6));
  };
  EXPECT_EQ(click(100), 1);
  p.control().advance(0.3);
  EXPECT_EQ(click(100), 2);
  p.control().advance(0.3);
  EXPECT_EQ(click(104), 3);  // within 5 points of the last press
  p.control().advance(0.3);
  EXPECT_EQ(click(104), 3);  // stays at 3
  p.control().advance(0.3);
  EXPECT_EQ(click(109), 1);  // 5 points away
  p.control().advance(0.5);
  EXPECT_EQ(click(109), 1);  // half a second later
  p.control().advance(0.1);
  EXPECT_EQ(click(109, 2), 1);  // another button
  p.control().advance(0.1);
  EXPECT_EQ(click(109, 2), 2);
}

TEST_F(InputStreamTest, ScrollsNegateTruncatedDeltasOnTwoWheelsAndSaturate) {
  struct Case {
    std::string deltas;
    Events posted;
  };
  testkit::Program p = start();
  for (const Case& c : {
           Case{R"("dx":0,"dy":3.9)", {"scrollWheel v=-3 h=0"}},
           Case{R"("dx":-7.5,"dy":-2)", {"scrollWheel v=2 h=7"}},
           // Deltas saturate before they are negated, so both directions reach the same size.
           Case{R"("dx":1e12,"dy":-1e12)", {"scrollWheel v=2147483647 h=-2147483647"}},
           Case{R"("dx":2147483648,"dy":-2147483648)", {"scrollWheel v=2147483647 h=-2147483647"}},
           Case{R"("dx":-2147483647.9,"dy":2147483647)", {"scrollWheel v=-2147483647 h=2147483647"}},
           Case{R"("dy":3)", {}},
           Case{R"("dx":"1","dy":3)", {}},
       }) {
    EXPECT_EQ(send(p, R"([{"kind":"scroll",)" + c.deltas + "}]"), c.posted) << c.deltas;
  }
  // The wheel event sits where the pointer is and carries no flags of its own.
  send(p, R"([{"kind":"move","x":40,"y":50}])");
  p.writeLine(R"([{"kind":"scroll","dx":0,"dy":1}])");
  ASSERT_EQ(p.readLine(), "ok");
  const auto last = postedJson(p).back();
  EXPECT_EQ(last.at("location"), (base::Json{40, 50}));
  EXPECT_EQ(last.at("flags"), 0);
  EXPECT_EQ(last.at("wheelCount"), 2);
  EXPECT_EQ(last.at("scrollUnit"), "pixel");
}

TEST_F(InputStreamTest, TextTypesEachCharacterAsOnePairUpToTheLimit) {
  testkit::Program p = start();
  // A thumbs-up with a skin tone is four UTF-16 units and one character.
  EXPECT_EQ(send(p, R"([{"kind":"text","text":"a👍🏽"}])"),
            (Events{"keyDown 0 0x100 'a'", "keyUp 0 0x100 'a'", "keyDown 0 0x100 '👍🏽'", "keyUp 0 0x100 '👍🏽'"}));
  EXPECT_EQ(send(p, R"([{"kind":"text","text":""},{"kind":"text","text":5}])"), Events{});
  // Eight thousand logged events take a while under the sanitizers on a busy machine.
  const auto posted = send(p, R"([{"kind":"text","text":")" + std::string(4000, 'x') + std::string(1000, 'y') + R"("}])",
                           testkit::Timeout(300'000));
  ASSERT_EQ(posted.size(), 2u * 4096);
  EXPECT_EQ(posted.back(), "keyUp 0 0x100 'y'");
  EXPECT_EQ(posted.at(2 * 4000), "keyDown 0 0x100 'y'");
}

// The default desktop's front application has a focused text field; what the viewer types
// lands there, keys with their Shift state, text as it is, Command chords not at all.
TEST_F(InputStreamTest, KeysAndTextReachTheFocusedTextField) {
  testkit::Program p = start();
  send(p, "[" + keyEvent("ShiftLeft", true) + "," + keyEvent("KeyH", true) + "," + keyEvent("KeyH", false) + "," +
              keyEvent("ShiftLeft", false) + "," + keyEvent("KeyI", true) + "," + keyEvent("KeyI", false) + "," +
              keyEvent("MetaLeft", true) + "," + keyEvent("KeyX", true) + "," + keyEvent("KeyX", false) + "," +
              keyEvent("MetaLeft", false) + R"(,{"kind":"text","text":" é👍🏽"}])");
  const auto changes = p.control().logOf("value-changed");
  ASSERT_FALSE(changes.empty());
  // Each keystroke logs what it added; nothing was removed.
  std::string typed;
  for (const auto& change : changes) {
    EXPECT_EQ(change.at("via"), "typing");
    EXPECT_EQ(change.at("removed"), "");
    typed += change.at("inserted").get<std::string>();
  }
  EXPECT_EQ(typed, "Hi é👍🏽");
}

// The field's log says what each keystroke took away from the end and put in its place, never
// the whole text again: typing a long text stays linear in the log.
TEST_F(InputStreamTest, TypingLogsWhatEachKeystrokeChangedAndNotTheWholeText) {
  using Changes = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    std::string line;
    Changes removedInserted;
  };
  testkit::Program p = start();
  std::size_t seen = 0;
  const auto newChanges = [&] {
    auto all = p.control().logOf("value-changed");
    std::vector<base::Json> out(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())), all.end());
    seen = all.size();
    return out;
  };
  for (const Case& c : {
           Case{R"([{"kind":"text","text":"ab👍🏽"}])", {{"", "a"}, {"", "b"}, {"", "👍🏽"}}},
           // Backspace takes the last grapheme cluster whole.
           Case{"[" + keyEvent("Backspace", true) + "," + keyEvent("Backspace", false) + "]", {{"👍🏽", ""}}},
           // After select-all the next character replaces the whole text, the default field's
           // own "Buy milk" with it.
           Case{"[" + keyEvent("MetaLeft", true) + "," + keyEvent("KeyA", true) + "," + keyEvent("KeyA", false) + "," +
                    keyEvent("MetaLeft", false) + R"(,{"kind":"text","text":"é"}])",
                {{"Buy milkab", "é"}}},
       }) {
    send(p, c.line);
    Changes got;
    for (const auto& change : newChanges()) {
      EXPECT_FALSE(change.contains("value")) << change.dump();
      got.emplace_back(change.value("removed", "?"), change.value("inserted", "?"));
    }
    EXPECT_EQ(got, c.removedInserted) << c.line;
  }

  const std::string longText(1000, 'x');
  send(p, R"([{"kind":"text","text":")" + longText + R"("}])");
  const auto changes = newChanges();
  ASSERT_EQ(changes.size(), longText.size());
  // The last entry is as small as the first: none carries the text typed so far.
  for (const auto& change : changes) ASSERT_LT(change.dump().size(), 200u) << change.dump();
}

TEST_F(InputStreamTest, LinesThatAreNotArraysOfObjectsGetNoReplyAndChangeNothing) {
  testkit::Program p = start();
  const std::string key = keyEvent("KeyA", true);
  for (const std::string& line : std::vector<std::string>{
           "{\"kind\":\"release\"}",
           "[" + key + ",3]",
           "[" + key + ",[]]",
           "[" + key,
           "\"[]\"",
           "",
           // One byte over the limit.
           "[" + key + std::string(65536 - key.size() - 1, ' ') + "]",
       }) {
    p.writeLine(line);
  }
  // The next answer is the empty array's: nothing of the lines above was applied.
  EXPECT_EQ(send(p, "[]"), Events{});
  EXPECT_EQ(postedSoFar(p), Events{});
  // Exactly at the limit the line is taken.
  const std::string move = R"({"kind":"move","x":1,"y":1})";
  EXPECT_EQ(send(p, "[" + move + std::string(65536 - move.size() - 2, ' ') + "]"), Events{"mouseMoved 1,1 0x0"});
  // A much longer line is consumed to its newline.
  p.writeLine("[" + key + std::string(1 << 20, ' ') + "]");
  EXPECT_EQ(send(p, R"([{"kind":"unknown"},{"kind":1},{}])"), Events{});
  EXPECT_EQ(postedSoFar(p), Events{"mouseMoved 1,1 0x0"});
}

TEST_F(InputStreamTest, WindowWithOneMoreArgumentIsNoConfinementRequest) {
  testkit::Program p = start({"--window", "5", "123", "more"});
  EXPECT_EQ(send(p, "[" + keyEvent("KeyA", true) + "]"), Events{"keyDown 0 0x100"});
}

}  // namespace
}  // namespace deskhand_test
