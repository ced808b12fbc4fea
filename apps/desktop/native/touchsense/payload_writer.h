#pragma once
// The JSON texts of a capture's touch changes, in the bytes the shared JSON writer gives them.
// A text has always the same shape, so it is written straight from kept pieces: a finger at
// rest keeps its position from one change to the next, so the text of each number and of each
// listed touch is kept and written again only when what it shows changes, and the cost of a
// change follows what moved.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/json_number.h"
#include "platform/touches.h"

namespace touchsense {

// A touch as reported: its id within the two-finger touch and the touch itself.
struct ListedTouch {
  int id = 0;
  const platform::events::Touch* touch = nullptr;
};

enum class TouchChange { begin, change, end };

// One number's JSON text, formatted again only when the number is not the one last asked for
// (bit for bit, so 0 and -0 or two NaNs are never mixed up).
class KeptNumber {
 public:
  // None when the number cannot be written (not finite).
  std::optional<std::string_view> text(double value);

 private:
  std::optional<std::uint64_t> bits_;
  bool ok_ = false;
  std::uint8_t size_ = 0;
  std::array<char, base::kJsonNumberMost> text_{};
};

// One listed touch's {"id", "x", "y"} text, written again only when its id or position changed.
class KeptTouch {
 public:
  // None when a number cannot be written.
  std::optional<std::string_view> text(int id, double x, double y);

  // The longest text: an id of any int and two numbers.
  static constexpr std::size_t kMost = 32 + 2 * base::kJsonNumberMost;

 private:
  std::optional<std::uint64_t> xBits_;
  std::uint64_t yBits_ = 0;
  int id_ = 0;
  bool ok_ = false;
  std::uint8_t size_ = 0;
  KeptNumber x_;
  KeptNumber y_;
  std::array<char, kMost> text_{};
};

class PayloadWriter {
 public:
  // The touches one text lists: those of a two-finger touch.
  static constexpr std::size_t kMostTouches = 2;

  // A "begin", "change" or "end" text; valid until the next call. None when a number cannot
  // be written (not finite) or more than kMostTouches touches are given.
  std::optional<std::string_view> touches(TouchChange change, std::span<const ListedTouch> touches);

 private:
  // By touch id, 0 or 1 (the only ids a two-finger touch gives out); any other id is written
  // in `other_`.
  std::array<KeptTouch, 2> touches_;
  KeptTouch other_;
  KeptNumber width_;
  KeptNumber height_;
  std::array<char, 64 + kMostTouches * (KeptTouch::kMost + 1) + 2 * base::kJsonNumberMost> text_{};
};

}  // namespace touchsense
