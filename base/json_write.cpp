// Our own JSON writer: its byte forms feed hashes and signatures, so they are pinned here
// rather than left to a library's defaults.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "base/json.h"
#include "base/json_number.h"
#include "base/json_secret.h"
#include "base/json_stream.h"
#include "base/text.h"

namespace base {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// Text goes out to a plain string, or to a wiping buffer when it carries a secret.
void put(std::string& out, std::string_view text) { out.append(text); }
void put(std::string& out, char c) { out.push_back(c); }
void put(SecretBytes& out, std::string_view text) { out.append(text); }
void put(SecretBytes& out, char c) { out.push_back(static_cast<std::uint8_t>(c)); }

}  // namespace

// Where a streamed text goes: the writer's string, kept larger than the text, so that each
// piece is one check of the room left and one copy, not a call that grows the string; a long
// reply is hundreds of thousands of small pieces.
struct JsonTextCursor {
  JsonStreamWriter& writer;
  char* room(std::size_t n) { return writer.room(n); }
  // Gives back the last n bytes of room taken and not written.
  void giveBack(std::size_t n) { writer.used_ -= n; }
};

namespace {

using Cursor = JsonTextCursor;

void put(Cursor& out, std::string_view text) {
  if (!text.empty()) std::memcpy(out.room(text.size()), text.data(), text.size());
}
void put(Cursor& out, char c) { *out.room(1) = c; }

bool needsEscape(unsigned char u, const JsonWriteOptions& options) {
  return u < 0x20 || u == '"' || u == '\\' || (u == '/' && options.escapeSlash);
}

// Printable ASCII that stands for itself, with "/" kept or escaped. Bytes of other characters
// are not in it either, so that a text made only of these needs no UTF-8 check.
constexpr std::array<bool, 256> plainAscii(bool escapeSlash) {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\' && !(escapeSlash && c == '/');
  return plain;
}
constexpr auto kPlainKeepingSlash = plainAscii(false);
constexpr auto kPlainEscapingSlash = plainAscii(true);

// Sixteen bytes side by side, compared all at once; signed, so that the bytes of non-ASCII
// characters are below every printable one.
using ByteLanes = signed char __attribute__((vector_size(16)));

// Where the first byte that is not plain ASCII stands; the size when there is none.
std::size_t plainPrefix(std::string_view s, const JsonWriteOptions& options) {
  const signed char slash = options.escapeSlash ? '/' : '"';
  // Whether some byte of the group needs a look of its own: a control, a quote, a backslash,
  // "/" when it is escaped, or a byte of a non-ASCII character.
  const auto special = [&](ByteLanes v) {
    const ByteLanes hit = (v < ' ') | (v == '"') | (v == '\\') | (v == slash);
    std::uint64_t halves[2];
    std::memcpy(halves, &hit, sizeof halves);
    return (halves[0] | halves[1]) != 0;
  };
  // A group from two stretches of the text, which may overlap: the bytes of both are looked at.
  const auto pair = [&]<std::size_t N>(std::size_t first, std::size_t second) {
    ByteLanes v{};
    std::memcpy(&v, s.data() + first, N);
    std::memcpy(reinterpret_cast<char*>(&v) + 8, s.data() + second, N);
    if constexpr (N < 8) {
      // The lanes left over repeat the first stretch, which is looked at anyway.
      std::memcpy(reinterpret_cast<char*>(&v) + N, s.data() + first, N);
      std::memcpy(reinterpret_cast<char*>(&v) + 8 + N, s.data() + second, N);
    }
    return special(v);
  };
  std::size_t first = 0;
  if (s.size() >= 16) {
    for (; first + 16 <= s.size(); first += 16) {
      ByteLanes v;
      std::memcpy(&v, s.data() + first, 16);
      if (special(v)) break;
    }
    // The bytes after the last whole group, as the last sixteen bytes of the text: those it
    // shares with the group before were found plain already.
    if (first + 16 > s.size()) {
      if (first == s.size()) return first;
      ByteLanes v;
      std::memcpy(&v, s.data() + s.size() - 16, 16);
      if (!special(v)) return s.size();
    }
  } else if (s.size() >= 8) {
    if (!pair.template operator()<8>(0, s.size() - 8)) return s.size();
  } else if (s.size() >= 4) {
    if (!pair.template operator()<4>(0, s.size() - 4)) return s.size();
  }
  const auto& plain = options.escapeSlash ? kPlainEscapingSlash : kPlainKeepingSlash;
  while (first < s.size() && plain[static_cast<unsigned char>(s[first])]) ++first;
  return first;
}

template <class Out>
bool appendString(Out& out, std::string_view s, const JsonWriteOptions& options) {
  // Keys and most texts are plain ASCII: one look at each byte, then one copy.
  const std::size_t first = plainPrefix(s, options);
  if (first == s.size()) {
    put(out, '"');
    put(out, s);
    put(out, '"');
    return true;
  }
  // What came before is ASCII, so the text is valid exactly when the rest is.
  if (!isValidUtf8(s.substr(first))) return false;
  // A wiping buffer grows geometrically on its own; reserving exact sizes would copy it per string.
  if constexpr (std::is_same_v<Out, std::string>) out.reserve(out.size() + s.size() + 2);
  put(out, '"');
  std::size_t plainFrom = 0;
  for (std::size_t i = first; i < s.size(); ++i) {
    const auto u = static_cast<unsigned char>(s[i]);
    if (!needsEscape(u, options)) continue;
    // Characters that stand for themselves go out in one piece; long base64 values are mostly that.
    put(out, s.substr(plainFrom, i - plainFrom));
    plainFrom = i + 1;
    switch (u) {
      case '"': put(out, "\\\""); break;
      case '\\': put(out, "\\\\"); break;
      case '/': put(out, "\\/"); break;
      case '\b': put(out, "\\b"); break;
      case '\f': put(out, "\\f"); break;
      case '\n': put(out, "\\n"); break;
      case '\r': put(out, "\\r"); break;
      case '\t': put(out, "\\t"); break;
      default:
        put(out, "\\u00");
        put(out, kHex[u >> 4]);
        put(out, kHex[u & 0xF]);
    }
  }
  put(out, s.substr(plainFrom));
  put(out, '"');
  return true;
}

template <class Out, class Int>
void appendInteger(Out& out, Int v) {
  constexpr std::size_t kMost = 24;
  if constexpr (std::is_same_v<Out, Cursor>) {
    // The digits go straight into the text.
    char* at = out.room(kMost);
    const auto r = std::to_chars(at, at + kMost, v);
    out.giveBack(static_cast<std::size_t>(at + kMost - r.ptr));
  } else {
    char buf[kMost];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    put(out, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
  }
}

template <class Out>
bool appendDouble(Out& out, double d) {
  char buf[kJsonNumberMost];
  const char* end = writeJsonNumber(buf, d);
  if (end == nullptr) return false;
  put(out, std::string_view(buf, static_cast<std::size_t>(end - buf)));
  return true;
}

template <class Out, class J>
bool appendValue(Out& out, const J& value, const JsonWriteOptions& options);

// A member written after (or, with sorted keys, among) an object's own, whose string value
// never sits in a JSON value.
struct ExtraMember {
  std::string_view key;
  std::string_view text;
};

template <class Out>
bool appendMember(Out& out, bool& first, std::string_view key, const JsonWriteOptions& options) {
  if (!first) put(out, ',');
  first = false;
  if (!appendString(out, key, options)) return false;
  put(out, ':');
  return true;
}

template <class Out, class J>
bool appendObject(Out& out, const J& value, const JsonWriteOptions& options, const ExtraMember* extra = nullptr) {
  using Item = typename J::object_t::value_type;
  std::vector<const Item*> items;
  items.reserve(value.size());
  for (const auto& item : *value.template get_ptr<const typename J::object_t*>()) {
    items.push_back(&item);
  }
  if (options.sortKeys) {
    // std::string compares as unsigned bytes, which is the order of code points in UTF-8.
    std::sort(items.begin(), items.end(),
              [](const Item* a, const Item* b) { return a->first < b->first; });
  }
  const auto appendExtra = [&](bool& first) {
    const bool ok = appendMember(out, first, extra->key, options) && appendString(out, extra->text, options);
    extra = nullptr;
    return ok;
  };
  put(out, '{');
  bool first = true;
  for (const Item* item : items) {
    if (extra != nullptr && options.sortKeys && std::string_view(item->first) > extra->key && !appendExtra(first)) {
      return false;
    }
    if (!appendMember(out, first, item->first, options)) return false;
    if (!appendValue(out, item->second, options)) return false;
  }
  if (extra != nullptr && !appendExtra(first)) return false;
  put(out, '}');
  return true;
}

template <class Out, class J>
bool appendValue(Out& out, const J& value, const JsonWriteOptions& options) {
  using nlohmann::detail::value_t;
  switch (value.type()) {
    case value_t::null: put(out, "null"); return true;
    case value_t::boolean: put(out, value.template get<bool>() ? "true" : "false"); return true;
    case value_t::number_integer:
      appendInteger(out, value.template get<std::int64_t>());
      return true;
    case value_t::number_unsigned:
      appendInteger(out, value.template get<std::uint64_t>());
      return true;
    case value_t::number_float: return appendDouble(out, value.template get<double>());
    case value_t::string:
      return appendString(out, *value.template get_ptr<const std::string*>(), options);
    case value_t::array: {
      put(out, '[');
      bool first = true;
      for (const auto& element : value) {
        if (!first) put(out, ',');
        first = false;
        if (!appendValue(out, element, options)) return false;
      }
      put(out, ']');
      return true;
    }
    case value_t::object: return appendObject(out, value, options);
    case value_t::binary:
    case value_t::discarded: return false;
  }
  return false;
}

template <class J>
std::optional<std::string> write(const J& value, const JsonWriteOptions& options) {
  try {
    std::string out;
    if (!appendValue(out, value, options)) return std::nullopt;
    return out;
  } catch (...) {
    // Allocation failure.
    return std::nullopt;
  }
}

// Appends whole or not at all: a failure takes back what was written (wiping it).
template <class Write>
bool appendSecret(SecretBytes& out, Write write) {
  const std::size_t before = out.size();
  bool ok = false;
  try {
    ok = write();
  } catch (...) {
    // Allocation failure.
  }
  if (!ok) {
    wipe(out.data() + before, out.size() - before);
    out.resize(before);
  }
  return ok;
}

}  // namespace

namespace {

// The text quoted, after a comma when one is due and before a colon when it is a key: plain
// ASCII in one step, anything else the general way.
bool appendQuoted(Cursor& out, std::string_view text, const JsonWriteOptions& options, bool comma, bool colon) {
  if (plainPrefix(text, options) == text.size()) {
    char* at = out.room(text.size() + 2 + (comma ? 1 : 0) + (colon ? 1 : 0));
    if (comma) *at++ = ',';
    *at++ = '"';
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    at += text.size();
    *at++ = '"';
    if (colon) *at = ':';
    return true;
  }
  if (comma) put(out, ',');
  const bool ok = appendString(out, text, options);
  if (colon) put(out, ':');
  return ok;
}

}  // namespace

void JsonStreamWriter::growJsonText(std::string& text, std::size_t used, std::size_t n) {
  text.resize(std::max(text.size() * 2, used + n + 4096));
}

void JsonStreamWriter::separate() {
  if (std::exchange(afterValue_, false)) *room(1) = ',';
}

JsonStreamWriter& JsonStreamWriter::open(char bracket) {
  separate();
  *room(1) = bracket;
  return *this;
}

JsonStreamWriter& JsonStreamWriter::close(char bracket) {
  *room(1) = bracket;
  afterValue_ = true;
  return *this;
}

JsonStreamWriter& JsonStreamWriter::beginObject() { return open('{'); }
JsonStreamWriter& JsonStreamWriter::endObject() { return close('}'); }
JsonStreamWriter& JsonStreamWriter::beginArray() { return open('['); }
JsonStreamWriter& JsonStreamWriter::endArray() { return close(']'); }

JsonStreamWriter& JsonStreamWriter::key(std::string_view name) {
  Cursor out{*this};
  if (!appendQuoted(out, name, options_, std::exchange(afterValue_, false), true)) ok_ = false;
  return *this;
}

JsonStreamWriter& JsonStreamWriter::string(std::string_view text) {
  Cursor out{*this};
  if (!appendQuoted(out, text, options_, std::exchange(afterValue_, true), false)) ok_ = false;
  return *this;
}

JsonStreamWriter& JsonStreamWriter::number(double value) {
  separate();
  Cursor out{*this};
  if (!appendDouble(out, value)) ok_ = false;
  afterValue_ = true;
  return *this;
}

JsonStreamWriter& JsonStreamWriter::signedInteger(std::int64_t value) {
  separate();
  Cursor out{*this};
  appendInteger(out, value);
  afterValue_ = true;
  return *this;
}

JsonStreamWriter& JsonStreamWriter::unsignedInteger(std::uint64_t value) {
  separate();
  Cursor out{*this};
  appendInteger(out, value);
  afterValue_ = true;
  return *this;
}

JsonStreamWriter& JsonStreamWriter::boolean(bool value) {
  separate();
  // Five bytes either way; "true" gives its fifth back.
  std::memcpy(room(5), value ? "true " : "false", 5);
  if (value) --used_;
  afterValue_ = true;
  return *this;
}

JsonStreamWriter& JsonStreamWriter::null() {
  separate();
  std::memcpy(room(4), "null", 4);
  afterValue_ = true;
  return *this;
}

JsonStreamWriter& JsonStreamWriter::value(const JsonStreamWriter& written) {
  separate();
  if (!written.ok_) ok_ = false;
  Cursor out{*this};
  put(out, std::string_view(written.out_.data(), written.used_));
  afterValue_ = true;
  return *this;
}

std::optional<std::string> JsonStreamWriter::take() && {
  if (!ok_) return std::nullopt;
  out_.resize(used_);
  return std::move(out_);
}

std::optional<std::string> writeJson(const Json& value, JsonWriteOptions options) {
  return write(value, options);
}

std::optional<std::string> writeJson(const OrderedJson& value, JsonWriteOptions options) {
  return write(value, options);
}

bool appendJson(SecretBytes& out, const Json& value, JsonWriteOptions options) {
  return appendSecret(out, [&] { return appendValue(out, value, options); });
}

bool appendJson(SecretBytes& out, const OrderedJson& value, JsonWriteOptions options) {
  return appendSecret(out, [&] { return appendValue(out, value, options); });
}

bool appendJsonString(SecretBytes& out, std::string_view text, JsonWriteOptions options) {
  return appendSecret(out, [&] { return appendString(out, text, options); });
}

bool appendJsonObjectWithSecret(SecretBytes& out, const OrderedJson& object, std::string_view key,
                                std::string_view secretText, JsonWriteOptions options) {
  if (!object.is_object() || object.contains(key)) return false;
  const ExtraMember extra{key, secretText};
  return appendSecret(out, [&] { return appendObject(out, object, options, &extra); });
}

}  // namespace base
