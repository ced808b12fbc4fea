// A small XML property-list reader: tags, text and the five predefined entities plus numeric
// character references; comments, the XML declaration and the document type are skipped.

#include "platform/sim/codesign_plist.h"

#include "base/text.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace platform::sim {
namespace {

struct Token {
  enum Kind { open, close, empty, text } kind;
  std::string value;  // tag name, or decoded text
};


std::optional<std::string> decodeText(std::string_view raw) {
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '&') {
      out += raw[i];
      continue;
    }
    const auto semi = raw.find(';', i);
    if (semi == std::string_view::npos) return std::nullopt;
    const std::string_view entity = raw.substr(i + 1, semi - i - 1);
    if (entity == "amp") out += '&';
    else if (entity == "lt") out += '<';
    else if (entity == "gt") out += '>';
    else if (entity == "quot") out += '"';
    else if (entity == "apos") out += '\'';
    else if (entity.size() > 1 && entity[0] == '#') {
      const bool hex = entity[1] == 'x';
      const std::string_view digits = entity.substr(hex ? 2 : 1);
      std::uint32_t cp = 0;
      const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
      if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || cp == 0 || cp > 0x10FFFF ||
          (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
      }
      base::appendUtf8(out, static_cast<char32_t>(cp));
    } else {
      return std::nullopt;
    }
    i = semi;
  }
  return out;
}

std::optional<std::vector<Token>> tokenize(std::string_view xml) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < xml.size()) {
    if (xml[i] != '<') {
      const auto next = xml.find('<', i);
      const auto raw = xml.substr(i, next == std::string_view::npos ? xml.size() - i : next - i);
      auto text = decodeText(raw);
      if (!text) return std::nullopt;
      tokens.push_back({Token::text, std::move(*text)});
      i = next == std::string_view::npos ? xml.size() : next;
      continue;
    }
    if (xml.substr(i, 4) == "<!--") {
      const auto end = xml.find("-->", i + 4);
      if (end == std::string_view::npos) return std::nullopt;
      i = end + 3;
      continue;
    }
    const auto end = xml.find('>', i);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view tag = xml.substr(i + 1, end - i - 1);
    i = end + 1;
    if (!tag.empty() && (tag.front() == '?' || tag.front() == '!')) continue;
    Token token{Token::open, {}};
    if (!tag.empty() && tag.front() == '/') {
      token.kind = Token::close;
      tag.remove_prefix(1);
    } else if (!tag.empty() && tag.back() == '/') {
      token.kind = Token::empty;
      tag.remove_suffix(1);
    }
    const auto nameEnd = tag.find_first_of(" \t\r\n");
    token.value = std::string(tag.substr(0, nameEnd));
    if (token.value.empty()) return std::nullopt;
    tokens.push_back(std::move(token));
  }
  return tokens;
}

bool isBlank(const Token& t) {
  return t.kind == Token::text && t.value.find_first_not_of(" \t\r\n") == std::string::npos;
}

class Reader {
 public:
  explicit Reader(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  const Token* next() {
    while (pos_ < tokens_.size() && isBlank(tokens_[pos_])) ++pos_;
    return pos_ < tokens_.size() ? &tokens_[pos_++] : nullptr;
  }

  // Reads the text up to the closing tag `name`, the opening tag already consumed.
  std::optional<std::string> textUntilClose(const std::string& name) {
    std::string text;
    while (pos_ < tokens_.size() && tokens_[pos_].kind == Token::text) text += tokens_[pos_++].value;
    if (pos_ >= tokens_.size() || tokens_[pos_].kind != Token::close || tokens_[pos_].value != name) {
      return std::nullopt;
    }
    ++pos_;
    return text;
  }

  // Skips the rest of an element whose opening tag `name` has been consumed.
  bool skipElement(const std::string& name) {
    int depth = 1;
    while (pos_ < tokens_.size()) {
      const Token& t = tokens_[pos_++];
      if (t.kind == Token::open) ++depth;
      if (t.kind == Token::close && --depth == 0) return t.value == name;
    }
    return false;
  }

 private:
  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::map<std::string, std::string>> readPlistStrings(std::string_view xml) {
  auto tokens = tokenize(xml);
  if (!tokens) return std::nullopt;
  Reader reader(std::move(*tokens));
  const Token* t = reader.next();
  if (t && t->kind == Token::open && t->value == "plist") t = reader.next();
  if (!t || t->kind != Token::open || t->value != "dict") return std::nullopt;
  std::map<std::string, std::string> out;
  for (;;) {
    t = reader.next();
    if (!t) return std::nullopt;
    if (t->kind == Token::close && t->value == "dict") return out;
    if (t->kind != Token::open || t->value != "key") return std::nullopt;
    auto key = reader.textUntilClose("key");
    if (!key) return std::nullopt;
    const Token* value = reader.next();
    if (!value || value->kind == Token::close || value->kind == Token::text) return std::nullopt;
    if (value->kind == Token::empty) continue;
    const std::string name = value->value;
    if (name == "string") {
      auto text = reader.textUntilClose(name);
      if (!text) return std::nullopt;
      out[*key] = std::move(*text);
    } else if (!reader.skipElement(name)) {
      return std::nullopt;
    }
  }
}

}  // namespace platform::sim
