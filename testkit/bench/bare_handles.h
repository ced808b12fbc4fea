#pragma once
// Owning handles for the Cairo and Pango objects a bare drawing program holds, so that each
// reference it takes is released once. The bare side of a pair stands apart from the view kit,
// so it keeps handles of its own.

#include <cairo.h>
#include <glib-object.h>
#include <pango/pango.h>

#include <memory>

namespace testkit::bench {

struct Release {
  void operator()(cairo_t* p) const { cairo_destroy(p); }
  void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
  void operator()(PangoContext* p) const { g_object_unref(p); }
  void operator()(PangoFontMap* p) const { g_object_unref(p); }
  void operator()(PangoLayout* p) const { g_object_unref(p); }
};

using CairoPtr = std::unique_ptr<cairo_t, Release>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, Release>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, Release>;
using ContextPtr = std::unique_ptr<PangoContext, Release>;
using FontMapPtr = std::unique_ptr<PangoFontMap, Release>;
using LayoutPtr = std::unique_ptr<PangoLayout, Release>;

}  // namespace testkit::bench
