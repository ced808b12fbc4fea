// One line of deskhand's input-event stream, decoded as the stream reads it: the line, then
// every field an event of any kind reads, the key table, the wheel's delta and the text's
// characters.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "apps/desktop/native/deskhand/input_event.h"
#include "apps/desktop/native/deskhand/input_synthesis.h"
#include "apps/desktop/native/deskhand/key_codes.h"
#include "base/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const deskhand::KeyCodeTable keyCodes = deskhand::makeKeyCodeTable();
  const auto events = deskhand::parseInputLine(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!events) return 0;
  for (const auto& event : *events) {
    if (!event.json().is_object()) std::abort();
    (void)event.kind();
    (void)event.boolean("down");
    (void)event.integer("button");
    // Text is typed one user-perceived character at a time, each as UTF-16.
    if (const auto text = event.string("text")) {
      for (const auto character : base::graphemeClusters(*text, deskhand::kMaxTextCharacters)) {
        (void)base::utf8ToUtf16(character);
      }
    }
    if (const auto code = event.string("code")) (void)keyCodes.find(*code);
    for (const char* axis : {"dx", "dy"}) {
      if (const auto delta = event.number(axis)) (void)deskhand::wheelDelta(*delta);
    }
    const auto x = event.number("x");
    const auto y = event.number("y");
    if (x && y) (void)event.movedTo(*x, *y);
  }
  return 0;
}
