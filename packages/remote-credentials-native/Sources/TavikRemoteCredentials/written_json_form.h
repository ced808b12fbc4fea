#pragma once
// A cursor along a JSON text in the one form this library's writers make of a record: members in
// a fixed order, compact, texts of printable ASCII with only "/" escaped (as "\/"), whole numbers
// in their shortest spelling. A reader of that form walks the text with it and hands anything
// else to the shared JSON reader, so each step only says whether the text is still of the form.

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace credentials {

// Bytes the writer puts into a text as themselves: printable ASCII and DEL, but for the quote,
// the reverse solidus and "/", which it escapes.
inline constexpr std::array<bool, 256> kWrittenPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\' && c != '/';
  return plain;
}();

// A string of the written form, still escaped, between its quotes.
struct WrittenText {
  std::string_view escaped;
  std::size_t slashes = 0;  // "\/" pairs in it

  template <class Out>
  void unescapeInto(Out& out) const {
    out.reserve(escaped.size() - slashes);
    std::size_t from = 0;
    for (std::size_t at = escaped.find('\\'); at != std::string_view::npos; at = escaped.find('\\', from)) {
      out.append(escaped.substr(from, at - from));
      out.append(std::string_view("/"));
      from = at + 2;
    }
    out.append(escaped.substr(from));
  }
};

// Walks a text along the written form; each step fails at the first byte the form does not
// have there.
class WrittenForm {
 public:
  explicit WrittenForm(std::string_view text) : text_(text) {}

  bool literal(std::string_view expected) {
    if (text_.substr(at_, expected.size()) != expected) return false;
    at_ += expected.size();
    return true;
  }

  // The rest of a string whose opening quote was taken, up to and with its closing quote.
  std::optional<WrittenText> text() {
    WrittenText out;
    const std::size_t start = at_;
    while (at_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (kWrittenPlain[c]) {
        ++at_;
      } else if (c == '\\' && at_ + 1 < text_.size() && text_[at_ + 1] == '/') {
        ++out.slashes;
        at_ += 2;
      } else if (c == '"') {
        out.escaped = text_.substr(start, at_ - start);
        ++at_;
        return out;
      } else {
        return std::nullopt;
      }
    }
    return std::nullopt;
  }

  template <class Out = std::string>
  std::optional<Out> plainText() {
    const auto read = text();
    if (!read) return std::nullopt;
    Out out;
    read->unescapeInto(out);
    return out;
  }

  // A whole number as the writer writes one: no sign, no leading zero, no fraction or exponent,
  // within 64 bits.
  std::optional<std::uint64_t> number() {
    const char* first = text_.data() + at_;
    const char* last = text_.data() + text_.size();
    if (first == last || *first < '0' || *first > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || (*first == '0' && end - first > 1)) return std::nullopt;
    at_ += static_cast<std::size_t>(end - first);
    return value;
  }

  // The same for a number that may be negative; "-0" is not the writer's.
  std::optional<std::int64_t> signedNumber() {
    const bool negative = at_ < text_.size() && text_[at_] == '-';
    const char* first = text_.data() + at_ + (negative ? 1 : 0);
    const char* last = text_.data() + text_.size();
    if (first == last || *first < '0' || *first > '9' || (negative && *first == '0')) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text_.data() + at_, last, value);
    if (error != std::errc() || (*first == '0' && end - first > 1)) return std::nullopt;
    at_ = static_cast<std::size_t>(end - text_.data());
    return value;
  }

  bool atEnd() const { return at_ == text_.size(); }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace credentials
