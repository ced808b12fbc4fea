#pragma once
// The shared JSON writer in a streaming form, for a reply too large to build as a value first.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/json.h"

namespace base {

// A key fixed in the program's text, checked when the program is built to need no escaping in
// any of the writer's forms, and kept with its quotes and colon: a long reply writes tens of
// thousands of such keys, each then one copy of known size.
template <std::size_t N>
struct JsonName {
  static constexpr std::size_t size = N + 2;  // the name, its two quotes and the colon
  char quoted[size]{};

  consteval JsonName(const char (&name)[N]) {  // NOLINT: written as a string literal
    quoted[0] = '"';
    for (std::size_t i = 0; i + 1 < N; ++i) {
      const char c = name[i];
      // Not a control, quote, backslash, "/" (escaped in one form) or a byte of a non-ASCII character.
      if (c < 0x20 || c > 0x7E || c == '"' || c == '\\' || c == '/') throw "a fixed key must need no escaping";
      quoted[i + 1] = c;
    }
    quoted[N] = '"';
    quoted[N + 1] = ':';
  }
};

// The same bytes as writeJson, written as the caller goes rather than from a value built
// first: for a large reply whose values are cheaper to write as they are read. Keys go out in
// the order given, so a caller that wants the sorted form gives them sorted. A string that is
// not UTF-8 or a non-finite number refuses the whole text: take() gives nullopt.
class JsonStreamWriter {
 public:
  explicit JsonStreamWriter(JsonWriteOptions options = {}) : options_(options) {}

  JsonStreamWriter& beginObject();
  JsonStreamWriter& endObject();
  JsonStreamWriter& beginArray();
  JsonStreamWriter& endArray();
  JsonStreamWriter& key(std::string_view name);
  // A fixed key: out.key<"depth">().
  template <JsonName Name>
  JsonStreamWriter& key() {
    const bool comma = std::exchange(afterValue_, false);
    char* at = room(Name.size + 1);
    *at = ',';
    std::memcpy(at + (comma ? 1 : 0), Name.quoted, Name.size);
    if (!comma) --used_;
    return *this;
  }
  JsonStreamWriter& string(std::string_view text);
  JsonStreamWriter& number(double value);
  template <class Int>
    requires(std::is_integral_v<Int> && !std::is_same_v<Int, bool>)
  JsonStreamWriter& integer(Int value) {
    if constexpr (std::is_signed_v<Int>) return signedInteger(value);
    else return unsignedInteger(value);
  }
  JsonStreamWriter& boolean(bool value);
  JsonStreamWriter& null();
  // The whole text of another writer of the same options, as one value here; its refusal is
  // this text's refusal.
  JsonStreamWriter& value(const JsonStreamWriter& written);

  bool ok() const { return ok_; }
  std::optional<std::string> take() &&;
  // The text written so far; none once refused.
  std::optional<std::string_view> text() const {
    if (!ok_) return std::nullopt;
    return std::string_view(out_.data(), used_);
  }
  // Starts a new text in the room of the last one: a writer kept for many small texts makes
  // no allocation of its own per text.
  void clear() {
    used_ = 0;
    ok_ = true;
    afterValue_ = false;
  }

 private:
  JsonStreamWriter& signedInteger(std::int64_t value);
  JsonStreamWriter& unsignedInteger(std::uint64_t value);
  // A comma when a value has gone before in the same container.
  void separate();
  // Starts or ends an object or an array.
  JsonStreamWriter& open(char bracket);
  JsonStreamWriter& close(char bracket);
  // Room for n more bytes at the end of the text, which then counts them as written.
  char* room(std::size_t n) {
    if (out_.size() - used_ < n) [[unlikely]] growJsonText(out_, used_, n);
    char* at = out_.data() + used_;
    used_ += n;
    return at;
  }
  // Makes the string larger than `used` + n, keeping its first `used` bytes.
  static void growJsonText(std::string& text, std::size_t used, std::size_t n);
  friend struct JsonTextCursor;

  std::string out_;  // larger than the text, which is its first used_ bytes
  std::size_t used_ = 0;
  JsonWriteOptions options_;
  bool ok_ = true;
  bool afterValue_ = false;
};

}  // namespace base
