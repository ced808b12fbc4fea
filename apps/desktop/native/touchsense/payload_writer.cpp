#include "apps/desktop/native/touchsense/payload_writer.h"

#include <bit>

namespace touchsense {

const base::JsonStreamWriter& KeptNumber::text(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  if (bits_ != bits) {
    text_.clear();
    text_.number(value);
    bits_ = bits;
  }
  return text_;
}

const base::JsonStreamWriter& KeptTouch::text(int id, double x, double y) {
  const auto xBits = std::bit_cast<std::uint64_t>(x);
  const auto yBits = std::bit_cast<std::uint64_t>(y);
  if (xBits_ != xBits || yBits_ != yBits) {
    text_.clear();
    text_.beginObject().key<"id">().integer(id).key<"x">().value(x_.text(x)).key<"y">().value(y_.text(y)).endObject();
    xBits_ = xBits;
    yBits_ = yBits;
  }
  return text_;
}

std::optional<std::string_view> PayloadWriter::touches(std::string_view phase, std::span<const ListedTouch> touches) {
  if (phase != phase_ || phaseText_.text() == std::nullopt) {
    phaseText_.clear();
    phaseText_.string(phase);
    phase_ = phase;
  }
  auto& w = writer_;
  w.clear();
  w.beginObject().key<"phase">().value(phaseText_).key<"touches">().beginArray();
  double width = 0;
  double height = 0;
  for (const auto& [id, t] : touches) {
    const double x = t->normalizedX;
    const double y = 1 - t->normalizedY;
    if (id == 0 || id == 1) {
      w.value(touches_[static_cast<std::size_t>(id)].text(id, x, y));
    } else {
      w.beginObject().key<"id">().integer(id).key<"x">().number(x).key<"y">().number(y).endObject();
    }
    width = t->deviceWidth;
    height = t->deviceHeight;
  }
  w.endArray().key<"width">().value(width_.text(width)).key<"height">().value(height_.text(height)).endObject();
  return w.text();
}

}  // namespace touchsense
