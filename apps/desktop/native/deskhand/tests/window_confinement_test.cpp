// `deskhand --window <window> <pid>` end to end on the default desktop (Notes' window 1201 in
// front at 220,140 sized 900 by 620 with the focus; Safari's window 1202 behind it at 120,80
// sized 1100 by 760): coordinates map into the window, presses need the window's own point,
// keys need its focus and stay clear of the system's combinations, and releases of what the
// viewer holds always get through.

#include <string>
#include <vector>

#include "apps/desktop/native/deskhand/tests/input_stream_fixture.h"

namespace deskhand_test {
namespace {

using Events = std::vector<std::string>;

std::string key(const std::string& code, bool down) {
  return R"({"kind":"key","code":")" + code + R"(","down":)" + (down ? "true" : "false") + "}";
}
std::string move(double x, double y) {
  return R"({"kind":"move","x":)" + number(x) + R"(,"y":)" + number(y) + "}";
}
std::string button(double x, double y, bool down) {
  return R"({"kind":"button","button":0,"x":)" + number(x) + R"(,"y":)" + number(y) + R"(,"down":)" +
         (down ? "true" : "false") + "}";
}

class WindowConfinement : public InputStreamTest {
 protected:
  testkit::Program startConfined(const std::string& window, const std::string& pid) {
    return start({"--window", window, pid});
  }
};

TEST_F(WindowConfinement, FractionsMapIntoTheWindowClampedToItsLastPoint) {
  testkit::Program p = startConfined("1201", "502");
  EXPECT_EQ(send(p, "[" + move(0, 0) + "," + move(1, 1) + "," + move(1.7, -2) + "," + move(0.5, 0.25) + "]"),
            (Events{"mouseMoved 220,140 0x0", "mouseMoved 1119,759 0x0", "mouseMoved 1119,140 0x0",
                    "mouseMoved 669.5,294.75 0x0"}));
  // Coordinates that are no finite numbers are dropped, a release among them.
  EXPECT_EQ(send(p, R"([{"kind":"move","x":"1","y":0},{"kind":"button","button":0,"x":null,"y":0,"down":false}])"),
            Events{});
}

TEST_F(WindowConfinement, APressNeedsTheWindowsOwnPointUnlessAButtonIsHeld) {
  testkit::Program p = startConfined("1202", "503");
  // The middle of Safari's window lies under Notes'.
  EXPECT_EQ(send(p, "[" + move(0.5, 0.5) + "," + button(0.5, 0.5, true) + "]"), Events{});
  // Its top-left corner is its own; once pressed there, the drag follows the button.
  EXPECT_EQ(send(p, "[" + button(0, 0, true) + "," + move(0.5, 0.5) + "," + button(2, 2, false) + "]"),
            (Events{"leftMouseDown 120,80 click=1 0x0", "leftMouseDragged 669.5,459.5 0x0",
                    "leftMouseUp 1219,839 click=1 0x0"}));
}

TEST_F(WindowConfinement, AWindowThatIsGoneTakesOnlyReleasesWhereThePointerIs) {
  testkit::Program p = startConfined("1201", "502");
  ASSERT_EQ(send(p, "[" + button(0.5, 0.5, true) + "," + key("KeyA", true) + "]"),
            (Events{"leftMouseDown 669.5,449.5 click=1 0x0", "keyDown 0 0x100"}));
  base::Json windows = base::Json::array();
  for (const auto& window : p.control().dump("windows")) {
    if (window.at("number") != 1201) windows.push_back(window);
  }
  p.control().set("windows", {{"windows", windows}});
  EXPECT_EQ(send(p, "[" + move(0.1, 0.1) + "," + key("KeyB", true) + R"(,{"kind":"text","text":"x"},)" +
                        R"({"kind":"scroll","dx":0,"dy":3}])"),
            Events{});
  EXPECT_EQ(send(p, "[" + button(0.1, 0.1, false) + "," + key("KeyA", false) + "]"),
            (Events{"leftMouseUp 669.5,449.5 click=1 0x0", "keyUp 0 0x100"}));
}

TEST_F(WindowConfinement, AWindowOfAnotherProcessIsNoTarget) {
  testkit::Program p = startConfined("1201", "503");
  EXPECT_EQ(send(p, "[" + move(0.5, 0.5) + "," + button(0.5, 0.5, true) + "," + key("KeyA", true) + "]"), Events{});
  // "release" is never looked at; a button release goes where the pointer is.
  EXPECT_EQ(send(p, "[" + button(0.5, 0.5, false) + R"(,{"kind":"release"}])"), Events{"leftMouseUp 0,0 click=0 0x0"});
}

TEST_F(WindowConfinement, KeysFollowTheRulesInTheirOrder) {
  struct Case {
    const char* rule;
    std::string line;
    Events posted;
  };
  testkit::Program p = startConfined("1201", "502");
  for (const Case& c : {
           Case{"a key of the focused window", "[" + key("KeyA", true) + "," + key("KeyA", false) + "]",
                {"keyDown 0 0x100", "keyUp 0 0x100"}},
           Case{"function keys, down and never-held up", "[" + key("F5", true) + "," + key("F5", false) + "]", {}},
           Case{"names outside the table", "[" + key("ShiftRight", true) + "," + key("KeyA", false) + "]", {}},
           Case{"Command passes, then system keys with it do not",
                "[" + key("MetaLeft", true) + "," + key("Tab", true) + "," + key("Backquote", true) + "," +
                    key("KeyC", true) + "," + key("KeyC", false) + "]",
                {"keyDown 55 0x100100", "keyDown 8 0x100100", "keyUp 8 0x100100"}},
           Case{"Control joining Command passes; every key after it does not",
                "[" + key("ControlLeft", true) + "," + key("KeyQ", true) + "," + key("KeyF", true) + "]",
                {"keyDown 59 0x140100"}},
           Case{"held keys are let go", "[" + key("MetaLeft", false) + "]", {"keyUp 55 0x40100"}},
           Case{"with Control alone, system keys are refused and others pass",
                "[" + key("ArrowLeft", true) + "," + key("Space", true) + "," + key("KeyK", true) + "," +
                    key("KeyK", false) + "," + key("ControlLeft", false) + "]",
                {"keyDown 40 0x40100", "keyUp 40 0x40100", "keyUp 59 0x100"}},
           Case{"text of the focused window", R"([{"kind":"text","text":"hi"}])",
                {"keyDown 0 0x100 'h'", "keyUp 0 0x100 'h'", "keyDown 0 0x100 'i'", "keyUp 0 0x100 'i'"}},
           Case{"a key held across a change of focus", "[" + key("KeyD", true) + "]", {"keyDown 2 0x100"}},
       }) {
    EXPECT_EQ(send(p, c.line), c.posted) << c.rule;
  }
  // Another application comes to the front: new keys and text stop, the held key is let go.
  p.control().set("applications", {{"frontmost", 503}});
  EXPECT_EQ(send(p, "[" + key("KeyB", true) + R"(,{"kind":"text","text":"x"},)" + key("KeyD", false) + "]"),
            Events{"keyUp 2 0x100"});
}

TEST_F(WindowConfinement, AScrollIsJudgedByWhereThePointerLastMoved) {
  testkit::Program p = startConfined("1201", "502");
  const std::string scroll = R"({"kind":"scroll","dx":0,"dy":3})";
  // Before any move the pointer is at 0,0, outside the window.
  EXPECT_EQ(send(p, "[" + scroll + "]"), Events{});
  EXPECT_EQ(send(p, "[" + move(0.5, 0.5) + "," + scroll + "]"), (Events{"mouseMoved 669.5,449.5 0x0", "scrollWheel v=-3 h=0"}));
}

}  // namespace
}  // namespace deskhand_test
