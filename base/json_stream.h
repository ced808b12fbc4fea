#pragma once
// The shared JSON writer in a streaming form, for a reply too large to build as a value first.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/json.h"

namespace base {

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

 private:
  JsonStreamWriter& signedInteger(std::int64_t value);
  JsonStreamWriter& unsignedInteger(std::uint64_t value);
  // A comma when a value has gone before in the same container.
  void separate();

  std::string out_;  // larger than the text, which is its first used_ bytes
  std::size_t used_ = 0;
  JsonWriteOptions options_;
  bool ok_ = true;
  bool afterValue_ = false;
};

}  // namespace base
