#pragma once
// What the bare side of a kit-against-bare pair draws with: colours, the rounded outlines the
// kit fills, and text shaped the way the kit shapes it, all in straight Cairo and Pango calls.
// A pair times the kit against a program written without it, so nothing here comes from the
// kit; where the two must fill the same outline, the geometry is written out again.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/gobject_handles.h"
#include "graphics/paths.h"

namespace testkit::bench {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// 0xRRGGBB.
constexpr Rgb rgb(std::uint32_t hex) {
  return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0};
}

void setSource(cairo_t* cr, Rgb colour, double alpha = 1);
// A colour written 0xRRGGBBAA, its own alpha times `alpha`.
void setSourceRgba(cairo_t* cr, std::uint32_t rgba, double alpha = 1);
void addStop(cairo_pattern_t* pattern, double at, std::uint32_t rgba);

// Each outline is a sub-path of its own, so several can be filled at once. Circular corners are
// graphics::addRoundedRect.
// The kit's continuous corners: each one cubic that starts bending further from the corner than
// a circular arc and meets that arc's midpoint, the radius held to half the shorter side.
void continuousRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
// Round ends as wide as the bar is thick.
void capsule(cairo_t* cr, double x, double y, double w, double h);

// A Pango context set up as the kit sets up its own, so both sides shape and draw the same
// glyphs at the same places: unhinted outlines and metrics, grey antialiasing, glyphs at
// fractions of a pixel. On `fonts`, or the default font map.
graphics::GObjectPtr<PangoContext> kitLikeContext(PangoFontMap* fonts = nullptr);

struct Font {
  std::string family = "Inter";
  PangoWeight weight = PANGO_WEIGHT_NORMAL;
  double pixels = 13;
};

struct TextOptions {
  double width = 0;  // cut with an ellipsis at this many points, when above 0
  bool tabularDigits = false;
  double tracking = 0;  // points between letters
};

graphics::GObjectPtr<PangoLayout> layoutOf(PangoContext* context, std::string_view text, const Font& font, const TextOptions& options = {});

struct Extent {
  double width = 0, height = 0;
};
// The layout's logical size in points.
Extent extentOf(PangoLayout* layout);

// Draws the layout with its top-left corner at (x, y) in the current source.
void showAt(cairo_t* cr, PangoLayout* layout, double x, double y);

}  // namespace testkit::bench
