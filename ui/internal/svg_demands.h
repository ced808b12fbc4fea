#pragma once
// What drawing an SVG document asks of the renderer, told from its text before it is drawn. A
// few kilobytes can ask for seconds of drawing: references that draw what they name again and
// again (a `use` of a group of `use`s, nested), tens of thousands of elements, filters by the
// dozen. A document beyond these limits is refused as one that does not parse is. Internal to
// the kit.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

struct SvgLimits {
  // Elements drawn, each counted again wherever a reference draws it (a `use`, a pattern, a
  // marker at each vertex, a mask, a clip path or a filter's image). A detailed logo has a few
  // hundred.
  double elements = 10000;
  // Filters applied, counted as the elements are. A logo has none or a shadow or two.
  double filters = 8;
  // References followed one inside another: a `use` of a group that uses another, a gradient
  // that takes its stops from another.
  int referenceDepth = 8;
  // Pixels of the pictures embedded in the document (data URLs), as their headers claim: the
  // renderer decodes each whole, and a few kilobytes of PNG can claim a billion. A logo that
  // embeds a picture embeds one about its own size.
  double embeddedPixels = 1 << 20;
};

// None where drawing `text` stays within `limits`; else what it asks beyond them. A text that
// does not parse as XML is refused too.
std::optional<std::string> svgBeyondLimits(std::string_view text, const SvgLimits& limits = {});

}  // namespace ui
