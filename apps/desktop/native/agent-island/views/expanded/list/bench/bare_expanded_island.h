#pragma once
// The expanded island's frame drawn by hand with Cairo and Pango, as a program without the view
// kit would draw it: the island's black body, the top bar's controls and mascot, and the cards
// in the list's window with their fills, outlines, marks and texts, shaped once. Where each
// piece goes, its colour and its font are read once from the kit's layout of the same island,
// so that both draw the same frame; marks and symbols are drawn as discs of their tint.

#include <cairo.h>
#include <pango/pangocairo.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "base/json.h"
#include "graphics/gobject_handles.h"
#include "ui/geometry.h"

namespace notchbar::bench {

class BareExpandedIsland {
 public:
  // Where each session's row of the list stands, by the session's id.
  using RowPlaces = std::unordered_map<std::string, double>;
  static RowPlaces rowPlacesOf(const base::Json& shown);

  // `shown` is the panel's render tree at rest, the list at its start. With `inSightOnly`, only
  // what shows in the list's window at its start is kept (and its texts shaped): the frame of an
  // island whose list stays where it is. With `resting`, where the rows come to rest, `shown` is
  // a frame of their motion: a row not yet at rest is moved to whole device pixels at `scale`,
  // as rows on their way somewhere are drawn.
  explicit BareExpandedIsland(const base::Json& shown, bool inSightOnly = false, const RowPlaces* resting = nullptr,
                              double scale = 2);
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
  // `shift`: how far the row holding the node is moved to whole device pixels.
  void collect(const base::Json& node, bool inList, double shift);
  void drawPiece(cairo_t* cr, const Piece& p, double dy) const;

  graphics::GObjectPtr<PangoContext> context_;
  bool inSightOnly_ = false;
  const RowPlaces* resting_ = nullptr;
  double scale_ = 2;
  std::vector<Piece> pieces_;
  std::vector<graphics::GObjectPtr<PangoLayout>> layouts_;  // the texts' layouts, which the pieces point into
  ui::Rect list_;
};

}  // namespace notchbar::bench
