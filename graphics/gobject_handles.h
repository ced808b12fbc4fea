#pragma once
// Owning handles for the C objects of Cairo, Pango, GLib, librsvg and gdk-pixbuf, so that every
// reference taken is released exactly once. The view kit, the simulated desktop, the test kit and
// the benches all draw through these libraries and share these handles.

#include <memory>

#include <cairo.h>
#include <glib-object.h>
#include <pango/pango.h>

namespace graphics {

struct CairoDeleter {
  void operator()(cairo_t* p) const { cairo_destroy(p); }
  void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
  void operator()(cairo_path_t* p) const { cairo_path_destroy(p); }
  void operator()(cairo_font_options_t* p) const { cairo_font_options_destroy(p); }
};

struct PangoDeleter {
  void operator()(PangoFontDescription* p) const { pango_font_description_free(p); }
  void operator()(PangoAttrList* p) const { pango_attr_list_unref(p); }
};

struct GObjectDeleter {
  void operator()(gpointer p) const { g_object_unref(p); }
};

struct GErrorDeleter {
  void operator()(GError* p) const { g_error_free(p); }
};

using CairoPtr = std::unique_ptr<cairo_t, CairoDeleter>;
using SurfacePtr = std::unique_ptr<cairo_surface_t, CairoDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, CairoDeleter>;
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, PangoDeleter>;
using AttrListPtr = std::unique_ptr<PangoAttrList, PangoDeleter>;
using ErrorPtr = std::unique_ptr<GError, GErrorDeleter>;
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;

// A surface shared between immutable image values (Cairo counts the references).
inline std::shared_ptr<cairo_surface_t> shareSurface(cairo_surface_t* owned) {
  return {owned, [](cairo_surface_t* s) { cairo_surface_destroy(s); }};
}

// Saves the drawing state and restores it when leaving the scope.
class CairoSave {
 public:
  explicit CairoSave(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
  ~CairoSave() { cairo_restore(cr_); }
  CairoSave(const CairoSave&) = delete;
  CairoSave& operator=(const CairoSave&) = delete;

 private:
  cairo_t* cr_;
};

}  // namespace graphics
