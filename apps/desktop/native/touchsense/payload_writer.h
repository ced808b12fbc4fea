#pragma once
// The JSON texts of a capture's touch changes. A finger at rest keeps its position from one
// change to the next, so the text of each number, of each listed touch and of the phase is
// kept and written again only when what it shows changes: the cost of a change follows what
// moved.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/json_stream.h"
#include "platform/touches.h"

namespace touchsense {

// A touch as reported: its id within the two-finger touch and the touch itself.
struct ListedTouch {
  int id = 0;
  const platform::events::Touch* touch = nullptr;
};

// One number's JSON text, formatted again only when the number is not the one last asked for
// (bit for bit, so 0 and -0 or two NaNs are never mixed up).
class KeptNumber {
 public:
  const base::JsonStreamWriter& text(double value);

 private:
  std::optional<std::uint64_t> bits_;
  base::JsonStreamWriter text_;
};

// One listed touch's {"id", "x", "y"} text, written again only when its position changed.
class KeptTouch {
 public:
  const base::JsonStreamWriter& text(int id, double x, double y);

 private:
  std::optional<std::uint64_t> xBits_;
  std::uint64_t yBits_ = 0;
  KeptNumber x_;
  KeptNumber y_;
  base::JsonStreamWriter text_;
};

class PayloadWriter {
 public:
  // A "begin", "change" or "end" text; valid until the next call. None when a number cannot be
  // written (not finite).
  std::optional<std::string_view> touches(std::string_view phase, std::span<const ListedTouch> touches);

 private:
  base::JsonStreamWriter writer_;
  std::string phase_;
  base::JsonStreamWriter phaseText_;
  // By touch id, 0 or 1 (the only ids a two-finger touch gives out).
  std::array<KeptTouch, 2> touches_;
  KeptNumber width_;
  KeptNumber height_;
};

}  // namespace touchsense
