#include "apps/desktop/native/touchsense/payload_writer.h"

#include <bit>
#include <charconv>
#include <cstring>

namespace touchsense {
namespace {

char* put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// The text up to the first touch, by change.
constexpr std::string_view kOpening[] = {
    R"({"phase":"begin","touches":[)",
    R"({"phase":"change","touches":[)",
    R"({"phase":"end","touches":[)",
};

}  // namespace

std::optional<std::string_view> KeptNumber::text(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  if (bits_ != bits) {
    const char* end = base::writeJsonNumber(text_.data(), value);
    ok_ = end != nullptr;
    size_ = ok_ ? static_cast<std::uint8_t>(end - text_.data()) : 0;
    bits_ = bits;
  }
  if (!ok_) return std::nullopt;
  return std::string_view(text_.data(), size_);
}

std::optional<std::string_view> KeptTouch::text(int id, double x, double y) {
  const auto xBits = std::bit_cast<std::uint64_t>(x);
  const auto yBits = std::bit_cast<std::uint64_t>(y);
  if (xBits_ != xBits || yBits_ != yBits || id_ != id) {
    const auto xs = x_.text(x);
    const auto ys = y_.text(y);
    ok_ = xs && ys;
    if (ok_) {
      char* at = put(text_.data(), R"({"id":)");
      at = std::to_chars(at, at + 16, id).ptr;
      at = put(put(at, R"(,"x":)"), *xs);
      at = put(put(at, R"(,"y":)"), *ys);
      *at++ = '}';
      size_ = static_cast<std::uint8_t>(at - text_.data());
    }
    xBits_ = xBits;
    yBits_ = yBits;
    id_ = id;
  }
  if (!ok_) return std::nullopt;
  return std::string_view(text_.data(), size_);
}

std::optional<std::string_view> PayloadWriter::touches(TouchChange change, std::span<const ListedTouch> touches) {
  if (touches.size() > kMostTouches) return std::nullopt;
  char* at = put(text_.data(), kOpening[static_cast<std::size_t>(change)]);
  double width = 0;
  double height = 0;
  for (std::size_t i = 0; i < touches.size(); ++i) {
    const auto& [id, t] = touches[i];
    KeptTouch& kept = id == 0 || id == 1 ? touches_[static_cast<std::size_t>(id)] : other_;
    const auto text = kept.text(id, t->normalizedX, 1 - t->normalizedY);
    if (!text) return std::nullopt;
    if (i != 0) *at++ = ',';
    at = put(at, *text);
    width = t->deviceWidth;
    height = t->deviceHeight;
  }
  const auto widthText = width_.text(width);
  const auto heightText = height_.text(height);
  if (!widthText || !heightText) return std::nullopt;
  at = put(put(at, R"(],"width":)"), *widthText);
  at = put(put(at, R"(,"height":)"), *heightText);
  *at++ = '}';
  return std::string_view(text_.data(), static_cast<std::size_t>(at - text_.data()));
}

}  // namespace touchsense
