#include "apps/desktop/native/deskhand/handoff_ax.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "apps/desktop/native/deskhand/handoff_text.h"
#include "base/decimal.h"
#include "platform/windows.h"

namespace deskhand::handoff {

namespace ax = platform::ax;

Reply errorReply(std::string_view code) { return Reply{{"error", code}}; }

WrittenReply written(const Reply& reply) { return WrittenReply{base::writeJson(reply)}; }

std::optional<std::string> stringField(const Request& request, std::string_view key) {
  const auto it = request.find(key);
  if (it == request.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<bool> boolField(const Request& request, std::string_view key) {
  const auto it = request.find(key);
  if (it == request.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

std::optional<std::vector<double>> numbersField(const Request& request, std::string_view key, std::size_t count) {
  const auto it = request.find(key);
  if (it == request.end() || !it->is_array() || it->size() != count) return std::nullopt;
  std::vector<double> out;
  out.reserve(count);
  for (const auto& item : *it) {
    if (!item.is_number()) return std::nullopt;
    const double v = item.get<double>();
    if (!std::isfinite(v)) return std::nullopt;
    out.push_back(v);
  }
  return out;
}

Reply frameJson(const Frame& frame) {
  Reply out = Reply::array();
  out.get_ref<Reply::array_t&>().reserve(frame.size());
  for (double v : frame) out.push_back(v);
  return out;
}

std::optional<ax::Value> attr(const ax::Element& element, std::string_view name) {
  ax::Value value;
  if (ax::copyAttributeValue(element, name, value) != ax::Error::success) return std::nullopt;
  return value;
}

std::optional<ax::Element> asElement(const std::optional<ax::Value>& value) {
  if (!value) return std::nullopt;
  if (const auto* element = value->as<ax::Element>()) return *element;
  return std::nullopt;
}

namespace {

// The text a string, attributed string or URL value carries; none for any other value.
std::string* textIn(ax::Value& value) {
  if (auto* s = std::get_if<std::string>(&value.data)) return s;
  if (auto* a = std::get_if<ax::AttributedString>(&value.data)) return &a->text;
  if (auto* u = std::get_if<ax::Url>(&value.data)) return &u->absolute;
  return nullptr;
}

}  // namespace

std::optional<std::string_view> textAttr(const ax::Element& element, std::string_view name, ax::Value& value,
                                         std::size_t limit) {
  if (ax::copyAttributeValue(element, name, value) != ax::Error::success) return std::nullopt;
  const std::string* text = textIn(value);
  if (!text) return std::nullopt;
  const std::string_view trimmed = trimWhiteSpace(*text);
  if (trimmed.empty()) return std::nullopt;
  // A text no longer in bytes than the limit has no more characters than it either.
  if (trimmed.size() <= limit) return trimmed;
  return firstCharacters(trimmed, limit);
}

std::optional<std::string> stringAttr(const ax::Element& element, std::string_view name, std::size_t limit) {
  ax::Value value;
  const auto text = textAttr(element, name, value, limit);
  if (!text) return std::nullopt;
  // Most texts are kept whole: then the value read is the answer, not a copy of it.
  std::string* whole = textIn(value);
  if (text->size() == whole->size()) return std::move(*whole);
  return std::string(*text);
}

std::optional<bool> boolAttr(const ax::Element& element, std::string_view name) {
  ax::Value value;
  if (ax::copyAttributeValue(element, name, value) != ax::Error::success) return std::nullopt;
  if (const auto* b = value.as<bool>()) return *b;
  if (const auto* n = value.as<double>()) return *n != 0;
  return std::nullopt;
}

namespace {

// A list of elements only: a list holding anything else reads as no list.
ax::ValueList elementsOnly(ax::Value& value) {
  auto* list = std::get_if<ax::ValueList>(&value.data);
  if (!list) return {};
  for (const auto& item : *list) {
    if (!item.is<ax::Element>()) return {};
  }
  return std::move(*list);
}

std::vector<ax::Element> elementArray(const ax::Element& element, std::string_view name) {
  ax::Value value;
  if (ax::copyAttributeValue(element, name, value) != ax::Error::success) return {};
  auto list = elementsOnly(value);
  std::vector<ax::Element> out;
  out.reserve(list.size());
  for (auto& item : list) out.push_back(std::move(*std::get_if<ax::Element>(&item.data)));
  return out;
}

bool rectContains(const platform::Rect& r, Point p) {
  return p.x >= r.minX() && p.x < r.maxX() && p.y >= r.minY() && p.y < r.maxY();
}


}  // namespace

std::vector<ax::Element> childrenOf(const ax::Element& element) { return elementArray(element, "AXChildren"); }

ax::ValueList childValues(const ax::Element& element) {
  ax::Value value;
  if (ax::copyAttributeValue(element, "AXChildren", value) != ax::Error::success) return {};
  return elementsOnly(value);
}

std::vector<ax::Element> windowsOf(const ax::Element& application) { return elementArray(application, "AXWindows"); }

std::optional<std::array<double, 4>> frameValues(const ax::Element& element) {
  // Read in place: every listed node has a frame.
  ax::Value position;
  if (ax::copyAttributeValue(element, "AXPosition", position) != ax::Error::success) return std::nullopt;
  ax::Value size;
  if (ax::copyAttributeValue(element, "AXSize", size) != ax::Error::success) return std::nullopt;
  const auto* p = position.as<ax::Point>();
  const auto* s = size.as<ax::Size>();
  if (!p || !s) return std::nullopt;
  return std::array<double, 4>{p->x, p->y, s->width, s->height};
}

std::optional<Frame> frameOf(const ax::Element& element) {
  const auto values = frameValues(element);
  if (!values) return std::nullopt;
  return Frame(values->begin(), values->end());
}

bool sameFrame(const std::optional<Frame>& a, const std::optional<Frame>& b) {
  if (!a || !b || a->size() != 4 || b->size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    // Written so that a difference that is not a number fails.
    if (!(std::fabs((*a)[i] - (*b)[i]) <= 1)) return false;
  }
  return true;
}

bool ownsPoint(std::int32_t pid, Point point) {
  const auto windows = platform::windowList(platform::WindowListOptions{.onScreenOnly = true, .excludeDesktopElements = false});
  for (const auto& window : windows) {
    if (window.alpha <= 0.01) continue;
    if (!rectContains(window.bounds, point)) continue;
    return window.ownerPid == pid;
  }
  return false;
}

bool isSecure(const ax::Element& element) {
  return stringAttr(element, "AXSubrole") == "AXSecureTextField";
}

std::optional<std::string_view> titleElementTextAttr(const ax::Element& element, ax::Value& titleElement,
                                                     ax::Value& text) {
  if (ax::copyAttributeValue(element, "AXTitleUIElement", titleElement) != ax::Error::success) return std::nullopt;
  const auto* title = titleElement.as<ax::Element>();
  if (!title) return std::nullopt;
  if (auto value = textAttr(*title, "AXValue", text)) return value;
  return textAttr(*title, "AXTitle", text);
}

void appendFingerprint(std::string& out, const FingerprintTexts& texts) {
  const std::array fields{&texts.role,        &texts.subrole,     &texts.title,
                          &texts.description, &texts.placeholder, &texts.titleElement};
  // Sized once and filled in place: a snapshot makes one for every node it lists.
  std::size_t size = out.size() + fields.size() - 1;
  for (const auto* field : fields) size += field->value_or("").size();
  const std::size_t start = out.size();
  out.resize(size);
  char* at = out.data() + start;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) *at++ = '|';
    if (const std::string_view text = fields[i]->value_or(""); !text.empty()) {
      std::memcpy(at, text.data(), text.size());
      at += text.size();
    }
  }
}

std::string fingerprint(const FingerprintTexts& texts) {
  std::string out;
  out.reserve(64);
  appendFingerprint(out, texts);
  return out;
}

std::string fingerprint(const ax::Element& element) {
  std::array<ax::Value, 7> values;
  // Read in this order: the braces evaluate left to right.
  return fingerprint(FingerprintTexts{textAttr(element, "AXRole", values[0]), textAttr(element, "AXSubrole", values[1]),
                                      textAttr(element, "AXTitle", values[2]),
                                      textAttr(element, "AXDescription", values[3]),
                                      textAttr(element, "AXPlaceholderValue", values[4]),
                                      titleElementTextAttr(element, values[5], values[6])});
}

void prepare(ax::Element& application) {
  ax::setMessagingTimeout(application, 0.5F);
  ax::setAttributeValue(application, "AXManualAccessibility", ax::Value(true));
}

std::optional<std::int32_t> requestPid(const Request& request) {
  if (!request.is_object()) return std::nullopt;
  const auto it = request.find("pid");
  if (it == request.end()) return std::nullopt;
  return base::jsonInteger<std::int32_t>(*it);
}

std::optional<ResolvedWindow> resolveWindow(const ax::Element& application, const Request& request) {
  const auto windows = windowsOf(application);
  const auto titleOf = [&](std::size_t i) { return stringAttr(windows[i], "AXTitle").value_or(""); };
  const auto selector = request.is_object() ? request.find("window") : request.end();
  if (selector != request.end() && selector->is_object()) {
    std::optional<std::string> title;
    std::optional<std::int64_t> index;
    if (auto t = selector->find("title"); t != selector->end() && t->is_string()) title = t->get<std::string>();
    if (auto i = selector->find("index"); i != selector->end()) index = base::jsonInteger<std::int64_t>(*i);
    if (index && *index >= 0 && static_cast<std::size_t>(*index) < windows.size()) {
      const auto i = static_cast<std::size_t>(*index);
      if (!title || titleOf(i) == *title) return ResolvedWindow{windows[i], *index};
    }
    if (title) {
      for (std::size_t i = 0; i < windows.size(); ++i) {
        if (titleOf(i) == *title) return ResolvedWindow{windows[i], static_cast<std::int64_t>(i)};
      }
    }
    return std::nullopt;
  }
  for (const char* attribute : {"AXFocusedWindow", "AXMainWindow"}) {
    const auto window = asElement(attr(application, attribute));
    if (!window) continue;
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (windows[i] == *window) return ResolvedWindow{*window, static_cast<std::int64_t>(i)};
    }
  }
  if (windows.empty()) return std::nullopt;
  return ResolvedWindow{windows[0], 0};
}

std::optional<ax::Element> resolveRef(const ax::Element& window, std::string_view ref) {
  ax::Element current = window;
  std::size_t start = 0;
  while (start <= ref.size()) {
    const std::size_t dot = std::min(ref.find('.', start), ref.size());
    const std::string_view piece = ref.substr(start, dot - start);
    start = dot + 1;
    if (piece.empty()) continue;
    const auto index = base::parseDecimal<std::int64_t>(piece);
    if (!index) return std::nullopt;
    const auto children = childrenOf(current);
    if (*index < 0 || static_cast<std::uint64_t>(*index) >= children.size()) return std::nullopt;
    current = children[static_cast<std::size_t>(*index)];
  }
  return current;
}

}  // namespace deskhand::handoff
