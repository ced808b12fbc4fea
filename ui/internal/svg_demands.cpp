#include "ui/internal/svg_demands.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "base/base64.h"
#include "platform/image_source.h"

namespace ui {
namespace {

struct FreeDoc {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct FreeXmlText {
  void operator()(xmlChar* text) const { xmlFree(text); }
};
using XmlText = std::unique_ptr<xmlChar, FreeXmlText>;

std::string textOf(XmlText text) { return text ? std::string(reinterpret_cast<const char*>(text.get())) : std::string(); }

bool named(const xmlNode* node, const char* name) { return std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0; }
bool named(const xmlAttr* attribute, const char* name) {
  return std::strcmp(reinterpret_cast<const char*>(attribute->name), name) == 0;
}

// The ids named by `url(#id)` in a value: a presentation attribute, a style attribute or a
// style sheet.
void urlTargets(std::string_view value, std::vector<std::string>& out) {
  for (std::size_t at = value.find("url("); at != std::string_view::npos; at = value.find("url(", at + 4)) {
    std::size_t i = at + 4;
    while (i < value.size() && (value[i] == ' ' || value[i] == '"' || value[i] == '\'')) ++i;
    if (i >= value.size() || value[i] != '#') continue;
    const std::size_t start = ++i;
    while (i < value.size() && value[i] != ')' && value[i] != '"' && value[i] != '\'' && value[i] != ' ') ++i;
    out.emplace_back(value.substr(start, i - start));
  }
}

// More numbers than a shape has vertices: a marker is drawn at each vertex of a path, line or
// polygon.
double vertexBound(const xmlNode* node) {
  double numbers = 0;
  for (const xmlAttr* a = node->properties; a; a = a->next) {
    if (!named(a, "d") && !named(a, "points")) continue;
    const std::string value = textOf(XmlText(xmlNodeListGetString(node->doc, a->children, 1)));
    bool inNumber = false;
    for (const char c : value) {
      const bool digit = c >= '0' && c <= '9';
      if (digit && !inNumber) ++numbers;
      inNumber = digit || c == '.';
    }
  }
  return numbers + 2;
}

// The pixels a data URL's picture claims in its header; none for one that is not a PNG, JPEG or
// GIF in Base64 (another document, say), whose cost cannot be told.
std::optional<double> embeddedPixels(std::string_view url) {
  const std::size_t comma = url.find(',');
  if (comma == std::string_view::npos || !url.substr(0, comma).ends_with(";base64")) return std::nullopt;
  std::string payload;
  for (const char c : url.substr(comma + 1)) {
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') payload += c;
  }
  const auto decoded = base::base64Decode(payload);
  if (!decoded) return std::nullopt;
  std::string bytes(decoded->begin(), decoded->end());
  // Only the raster formats the kit decodes itself: the decoder would read another document (an
  // SVG) as a picture of the size it claims, whatever drawing it asks for.
  if (!bytes.starts_with("\x89PNG\r\n\x1a\n") && !bytes.starts_with("\xff\xd8\xff") && !bytes.starts_with("GIF87a") &&
      !bytes.starts_with("GIF89a")) {
    return std::nullopt;
  }
  const auto source = platform::images::ImageSource::create(std::move(bytes));
  if (!source) return std::nullopt;
  return static_cast<double>(source->width()) * static_cast<double>(source->height()) *
         static_cast<double>(std::max<std::size_t>(1, source->imageCount()));
}

struct Demand {
  double elements = 0;
  double filters = 0;
  int depth = 0;  // references followed one inside another
};

class Counter {
 public:
  Counter(const SvgLimits& limits, xmlNode* root) : limits_(limits) { collect(root); }

  std::optional<std::string> beyond() {
    if (static_cast<double>(elements_.size()) > limits_.elements) return "more than " + limitText(limits_.elements) + " elements";
    if (!failure_.empty()) return failure_;
    if (!demandOf(0, 0)) return failure_;
    return std::nullopt;
  }

 private:
  struct Element {
    xmlNode* node = nullptr;
    std::vector<std::size_t> children;
    std::vector<std::string> references;
    enum class State : char { unseen, visiting, done } state = State::unseen;
    Demand demand;
  };

  static std::string limitText(double n) { return std::to_string(static_cast<long long>(n)); }

  std::size_t collect(xmlNode* node) {
    const std::size_t index = elements_.size();
    elements_.emplace_back().node = node;
    std::vector<std::string> references;
    for (const xmlAttr* a = node->properties; a; a = a->next) {
      const std::string value = textOf(XmlText(xmlNodeListGetString(node->doc, a->children, 1)));
      // The first element of an id is the one a reference draws.
      if (named(a, "id")) ids_.emplace(value, index);
      if (named(a, "href") && value.starts_with('#')) references.push_back(value.substr(1));
      if (named(a, "href") && value.starts_with("data:") && (named(node, "image") || named(node, "feImage"))) {
        const std::optional<double> pixels = embeddedPixels(value);
        embedded_ += pixels.value_or(0);
        if (!pixels) failure_ = "an embedded picture that is not a PNG, JPEG or GIF in Base64";
        if (embedded_ > limits_.embeddedPixels) failure_ = "embedded pictures of more than " + limitText(limits_.embeddedPixels) + " pixels";
      }
      urlTargets(value, references);
    }
    // A style sheet may give any element a reference: each one it names counts for every element.
    if (named(node, "style")) urlTargets(textOf(XmlText(xmlNodeGetContent(node))), sheetReferences_);
    std::vector<std::size_t> children;
    for (xmlNode* child = node->children; child; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      if (static_cast<double>(elements_.size()) > limits_.elements) break;
      children.push_back(collect(child));
    }
    elements_[index].children = std::move(children);
    elements_[index].references = std::move(references);
    return index;
  }

  // What drawing element `i` asks, `depth` references in; none, with the failure told, beyond the
  // limits.
  std::optional<Demand> demandOf(std::size_t i, int depth) {
    Element& e = elements_[i];
    if (e.state == Element::State::done) return e.demand;
    e.state = Element::State::visiting;
    Demand d{1, 0, 0};
    for (const std::size_t child : e.children) {
      const std::optional<Demand> c = demandOf(child, depth);
      if (!c) return std::nullopt;
      d.elements += c->elements;
      d.filters += c->filters;
      d.depth = std::max(d.depth, c->depth);
    }
    const auto follow = [&](const std::string& id) {
      const auto found = ids_.find(id);
      if (found == ids_.end()) return true;  // a reference to nothing draws nothing
      // A reference back to what is being drawn draws nothing: the renderer stops there. (A
      // sheet's reference, counted for every element, meets the paint server it names so.)
      if (elements_[found->second].state == Element::State::visiting) return true;
      // Told on the way in as well as from what was worked out, so a long chain is not followed
      // to its end first.
      if (depth + 1 > limits_.referenceDepth) {
        refuse(tooDeep());
        return false;
      }
      const std::optional<Demand> target = demandOf(found->second, depth + 1);
      if (!target) return false;
      const xmlNode* targetNode = elements_[found->second].node;
      const double times = named(targetNode, "marker") ? vertexBound(e.node) : 1;
      // A gradient paints; its stops draw nothing.
      const bool gradient = named(targetNode, "linearGradient") || named(targetNode, "radialGradient");
      d.elements += times * (gradient ? 1 : target->elements);
      d.filters += times * (target->filters + (named(targetNode, "filter") ? 1 : 0));
      d.depth = std::max(d.depth, target->depth + 1);
      return true;
    };
    for (const std::string& id : e.references) {
      if (!follow(id)) return std::nullopt;
    }
    for (const std::string& id : sheetReferences_) {
      if (!follow(id)) return std::nullopt;
    }
    if (d.depth > limits_.referenceDepth) return refuse(tooDeep());
    if (d.elements > limits_.elements) return refuse("more than " + limitText(limits_.elements) + " elements drawn");
    if (d.filters > limits_.filters) return refuse("more than " + limitText(limits_.filters) + " filters applied");
    e.state = Element::State::done;
    e.demand = d;
    return d;
  }

  std::string tooDeep() const { return "references nested more than " + std::to_string(limits_.referenceDepth) + " deep"; }
  std::optional<Demand> refuse(std::string why) {
    failure_ = std::move(why);
    return std::nullopt;
  }

  const SvgLimits& limits_;
  std::vector<Element> elements_;
  std::unordered_map<std::string, std::size_t> ids_;
  std::vector<std::string> sheetReferences_;
  double embedded_ = 0;
  std::string failure_;
};

}  // namespace

std::optional<std::string> svgBeyondLimits(std::string_view text, const SvgLimits& limits) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return "too long";
  // The parser sets up its tables once, and only safely before two threads first use it.
  [[maybe_unused]] static const bool parserReady = (xmlInitParser(), true);
  const auto parse = [&](int options) {
    return std::unique_ptr<xmlDoc, FreeDoc>(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                                          options | XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  };
  // Read first as it is, entities left in place: the parser replacing them would read the files
  // an entity names (a device or a pipe never ends). The renderer knows none of them, and a
  // document that declares one is refused.
  {
    const auto declared = parse(0);
    if (!declared) return "not well-formed XML";
    if (declared->intSubset) {
      for (const xmlNode* n = declared->intSubset->children; n; n = n->next) {
        if (n->type != XML_ENTITY_DECL) continue;
        const auto type = reinterpret_cast<const xmlEntity*>(n)->etype;
        if (type != XML_INTERNAL_GENERAL_ENTITY && type != XML_INTERNAL_PARAMETER_ENTITY) return "an external entity";
      }
    }
  }
  // Then as the renderer reads it: entities replaced.
  const auto doc = parse(XML_PARSE_NOENT);
  if (!doc) return "not well-formed XML";
  xmlNode* root = xmlDocGetRootElement(doc.get());
  if (!root) return "no root element";
  return Counter(limits, root).beyond();
}

}  // namespace ui
