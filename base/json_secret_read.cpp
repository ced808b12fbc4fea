#include "base/json_secret.h"

#include <algorithm>
#include <charconv>

#include "base/text.h"

namespace base {
namespace {

void put(std::string& out, char c) { out.push_back(c); }
void put(SecretBytes& out, char c) { out.push_back(static_cast<std::uint8_t>(c)); }

// The index just past the closing quote of the string that starts at `open`; npos if none.
std::size_t stringEnd(std::string_view text, std::size_t open) {
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

std::optional<char32_t> hexQuad(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + 4, value, 16);
  if (error != std::errc() || end != text.data() + at + 4) return std::nullopt;
  return static_cast<char32_t>(value);
}

template <class Out>
void putUtf8(Out& out, char32_t c) {
  if (c < 0x80) {
    put(out, static_cast<char>(c));
  } else if (c < 0x800) {
    put(out, static_cast<char>(0xC0 | (c >> 6)));
    put(out, static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    put(out, static_cast<char>(0xE0 | (c >> 12)));
    put(out, static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    put(out, static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    put(out, static_cast<char>(0xF0 | (c >> 18)));
    put(out, static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    put(out, static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    put(out, static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The contents of a JSON string (between its quotes), unescaped as the shared reader does:
// the eight short escapes, \uXXXX with surrogates only in pairs, no raw control characters,
// and well-formed UTF-8.
template <class Out>
bool unescape(std::string_view body, Out& out) {
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (c != '\\') {
      put(out, c);
      continue;
    }
    if (++i >= body.size()) return false;
    switch (body[i]) {
      case '"': put(out, '"'); break;
      case '\\': put(out, '\\'); break;
      case '/': put(out, '/'); break;
      case 'b': put(out, '\b'); break;
      case 'f': put(out, '\f'); break;
      case 'n': put(out, '\n'); break;
      case 'r': put(out, '\r'); break;
      case 't': put(out, '\t'); break;
      case 'u': {
        auto unit = hexQuad(body, i + 1);
        if (!unit) return false;
        i += 4;
        char32_t code = *unit;
        if (code >= 0xDC00 && code <= 0xDFFF) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
          if (i + 2 >= body.size() || body[i + 1] != '\\' || body[i + 2] != 'u') return false;
          const auto low = hexQuad(body, i + 3);
          if (!low || *low < 0xDC00 || *low > 0xDFFF) return false;
          i += 6;
          code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
        }
        putUtf8(out, code);
        break;
      }
      default: return false;
    }
  }
  return true;
}

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

const SecretBytes* SecretMembers::find(std::string_view replacement) const {
  std::size_t index = 0;
  const auto [end, error] = std::from_chars(replacement.data(), replacement.data() + replacement.size(), index);
  if (replacement.empty() || error != std::errc() || end != replacement.data() + replacement.size() ||
      index >= values.size()) {
    return nullptr;
  }
  return &values[index];
}

std::optional<SecretMembers> takeSecretMembers(std::string_view text, std::span<const std::string_view> names) {
  SecretMembers out;
  out.rest.reserve(text.size());
  std::vector<bool> inObject;  // one entry per open container: an object, or an array
  bool expectKey = false;      // the next string in this object names a member
  bool secretValue = false;    // the next value belongs to a member of a secret name
  std::size_t copiedTo = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c != '"') {
      if (c == '{' || c == '[') {
        inObject.push_back(c == '{');
        expectKey = c == '{';
      } else if (c == '}' || c == ']') {
        if (!inObject.empty()) inObject.pop_back();
        expectKey = false;
      } else if (c == ',') {
        expectKey = !inObject.empty() && inObject.back();
      }
      if (c != ':' && !isWhiteSpace(c)) secretValue = false;
      ++i;
      continue;
    }
    const std::size_t end = stringEnd(text, i);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view body = text.substr(i + 1, end - i - 2);
    if (expectKey) {
      std::string key;
      if (!unescape(body, key)) return std::nullopt;
      secretValue = std::find(names.begin(), names.end(), key) != names.end();
      expectKey = false;
    } else if (secretValue) {
      SecretBytes value;
      if (!unescape(body, value) || !isValidUtf8(value.text())) return std::nullopt;
      out.rest.append(text.substr(copiedTo, i - copiedTo));
      out.rest += '"';
      out.rest += std::to_string(out.values.size());
      out.rest += '"';
      copiedTo = end;
      out.values.push_back(std::move(value));
      secretValue = false;
    }
    i = end;
  }
  out.rest.append(text.substr(copiedTo));
  return out;
}

}  // namespace base
