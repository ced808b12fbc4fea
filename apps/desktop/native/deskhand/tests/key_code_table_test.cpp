// The keys a remote viewer can press: the left-hand modifiers and F1 to F12 are in, the keys the
// viewer's table leaves out are not, whatever else the keyboard names.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "apps/desktop/native/deskhand/key_codes.h"

namespace deskhand {
namespace {

TEST(KeyCodeTable, HoldsTheViewersSeventyEightKeysAndLeavesOutTheRest) {
  const KeyCodeTable table = makeKeyCodeTable();
  EXPECT_EQ(table.size(), 78u);
  struct Case {
    std::string name;
    std::optional<std::uint16_t> code;
  };
  for (const Case& c : {
           Case{"MetaLeft", 55}, Case{"ShiftLeft", 56}, Case{"AltLeft", 58}, Case{"ControlLeft", 59},
           Case{"F1", 122}, Case{"F12", 111}, Case{"Backspace", 51}, Case{"Delete", 117}, Case{"Insert", 114},
           Case{"Enter", 36}, Case{"Backquote", 50}, Case{"ArrowUp", 126},
           Case{"MetaRight", std::nullopt}, Case{"ShiftRight", std::nullopt}, Case{"AltRight", std::nullopt},
           Case{"ControlRight", std::nullopt}, Case{"CapsLock", std::nullopt}, Case{"Fn", std::nullopt},
           Case{"F13", std::nullopt}, Case{"F20", std::nullopt}, Case{"NumpadEnter", std::nullopt},
       }) {
    const auto it = table.find(c.name);
    EXPECT_EQ(it == table.end() ? std::nullopt : std::optional(it->second), c.code) << c.name;
  }
}

}  // namespace
}  // namespace deskhand
