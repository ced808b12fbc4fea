#pragma once
// Figures that roll up from zero to their value when they appear and whenever their owner asks
// for a replay. A text holding exactly one number, with no other digits around it, is split
// into prefix, number and suffix; the rolling text is drawn over an invisible copy of the final
// one, so the layout never moves while it rolls. Any other text is shown as it is.

#include <optional>
#include <string>
#include <string_view>

#include "ui/font.h"
#include "ui/text_view.h"
#include "ui/view.h"

namespace statusdock::panel {

struct CountUpParts {
  std::string prefix;  // everything before the first digit
  double value = 0;    // the number without its grouping commas
  int decimals = 0;    // digits after the decimal point
  bool grouped = false;
  std::string suffix;  // everything after the number; holds no digit

  // Parts of a text whose digits form one number: a digit, then digits and commas, then
  // optionally a point and at least one digit. Nothing for any other text.
  static std::optional<CountUpParts> parse(std::string_view text);

  // The text at progress p (0…1, clamped): value × p with the number's decimals, grouped by
  // thousands (en_US) when the number was.
  std::string render(double progress) const;

  friend bool operator==(const CountUpParts&, const CountUpParts&) = default;
};

// `text` in `font` with monospaced digits, counting up over the liquid animation, `delay`
// seconds after each appearance and each change of `replayToken`. Under reduce motion it
// always shows the final text. `style` sets both the final text and the rolling one, so a
// figure that shrinks to fit shrinks while it rolls too.
ui::View countUpText(std::string text, ui::Font font, int replayToken, double delay, ui::TextStyle style = {});

}  // namespace statusdock::panel
