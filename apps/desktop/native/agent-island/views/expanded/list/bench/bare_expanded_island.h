#pragma once
// The expanded island's frame drawn by hand with Cairo and Pango, as a program without the view
// kit would draw it: the island's black body, the top bar's controls and mascot, and the cards
// in the list's window with their fills, outlines, marks and texts, shaped once. Where each
// piece goes, its colour and its font are read once from the kit's layout of the same island,
// so that both draw the same frame; marks and symbols are drawn as discs of their tint.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "graphics/gobject_handles.h"
#include "ui/geometry.h"

namespace notchbar::bench {

class BareExpandedIsland {
 public:
  // `shown` is the panel's render tree at rest, the list at its start. With `inSightOnly`, only
  // what shows in the list's window at its start is kept (and its texts shaped): the frame of an
  // island whose list stays where it is.
  explicit BareExpandedIsland(const base::Json& shown, bool inSightOnly = false);
  BareExpandedIsland(const BareExpandedIsland&) = delete;
  BareExpandedIsland& operator=(const BareExpandedIsland&) = delete;

  // The frame at scale `scale`, the list scrolled down by `offset`.
  void draw(cairo_t* cr, double scale, double offset) const;

 private:
  enum class Kind { body, fill, stroke, disc, text };
  struct Piece {
    Kind kind;
    ui::Rect frame;
    double r, g, b, a;
    double radius = 0;
    double lineWidth = 1;
    PangoLayout* layout = nullptr;
    bool inList = false;
  };
  void collect(const base::Json& node, bool inList);
  void drawPiece(cairo_t* cr, const Piece& p, double dy) const;

  graphics::GObjectPtr<PangoContext> context_;
  bool inSightOnly_ = false;
  std::vector<Piece> pieces_;
  std::vector<graphics::GObjectPtr<PangoLayout>> layouts_;  // the texts' layouts, which the pieces point into
  ui::Rect list_;
};

}  // namespace notchbar::bench
