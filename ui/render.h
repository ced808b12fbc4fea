#pragma once
// Laying out a view tree for a size, and its outputs: a JSON dump of every placed view for
// tests to assert on, pixels, PNG files, and hit testing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "ui/environment.h"
#include "ui/geometry.h"
#include "ui/view.h"

typedef struct _cairo cairo_t;

namespace ui {

struct RenderNode;
class Resolver;
class ShapedTextCache;
class MeasureCache;

// Premultiplied 0xAARRGGBB pixels, row by row.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  Rgba at(int x, int y) const;  // un-premultiplied, 0…1
};

struct HitResult {
  std::string kind;   // of the innermost view hit
  Rect frame;
  std::string label;  // accessibility label of the nearest labelled view around it, if any
};

// What one layout cost: sizes worked out (each view asked for a proposal it had not been asked
// before), container plans made and texts set. They grow with the number of views placed, never
// with how deeply containers nest.
struct LayoutStats {
  int sizesMeasured = 0;
  int plansMade = 0;
  int textsSet = 0;
  int viewsPlaced = 0;  // views placed anew, not copied from the layout before
  int plansKept = 0;    // containers rebuilt around a changed child that kept their last plan
  int viewsShared = 0;  // placed views taken one by one from the layout before
  // Placed views taken over whole with their container's list, then looked at again one by one
  // for what a geometry reader in them built.
  int takenOverLookedAt = 0;
};

// What one drawing cost.
struct DrawStats {
  int viewsDrawn = 0;
  // Views whose drawn extent was worked out (once for each placed list of children, kept with
  // it), and views walked to tell whether they show in a clip where no kept extent could tell.
  int extentsWorkedOut = 0;
  int viewsWalked = 0;
  // Views drawn through a clip along a curve (counted again for each stretch of the curve they
  // meet), and compositing groups drawn through a layer of their own.
  int viewsDrawnAlongCurve = 0;
  int groupsPushed = 0;
  // Subtrees painted from a layer kept from an earlier frame, and rows of a scroll view drawn
  // afresh (new, changed, moved by a part of a pixel, or drawn into a new layer).
  int layersPainted = 0;
  int rowsDrawnAfresh = 0;
  // Layers drawn to be kept for later frames (each a surface of its own).
  int layersMade = 0;
  // Small shapes of one colour painted through coverage kept from an earlier drawing of the same.
  int keptDrawingsPainted = 0;
  // Vector images drawn by the renderer, as they are or into pixels to keep (not painted from
  // pixels kept).
  int vectorImagesDrawn = 0;
  // Device pixels of large filled shapes whose coverage was worked out along their outline (the
  // pixels their interior covers whole are filled as rectangles).
  std::int64_t rimPixelsRasterized = 0;
};

// A frame drawn with what the kit keeps against the same frame drawn afresh (ViewHost::Reuse::
// checked): the device pixels that differ in any channel, the largest difference of one channel
// (0 to 255), and the first pixel that differs, row by row; -1 for none.
struct DrawnApart {
  int pixels = 0;
  int largestGap = 0;
  int firstX = -1, firstY = -1;
};

class RenderTree {
 public:
  // The root is offered `size` and centred in it. Components are built with their initial
  // state; a view host (ui/view_host.h) keeps them alive instead.
  static RenderTree layout(const View& root, Size size, const Environment& environment = {});
  // Lays out a tree whose components are already resolved; `resolver` resolves what is built
  // during layout. What views report about their layout (scroll metrics) is delivered after.
  // `texts`, when given, keeps the texts it sets for later layouts and reuses those of earlier ones.
  // `memory`, when given, keeps what this layout works out for the next and answers with what
  // the last one worked out for the nodes this tree shares; `previous`, the tree the last one
  // placed, lends the placed views that come out the same. `ideal`, when given, is a proposal
  // the root is also measured for: what it answers is the tree's preferred size.
  static RenderTree layoutResolved(View root, Size size, const Environment& environment, Resolver* resolver,
                                   ShapedTextCache* texts = nullptr, MeasureCache* memory = nullptr,
                                   const RenderNode* previous = nullptr, std::optional<Proposal> ideal = std::nullopt);
  RenderTree(RenderTree&&) noexcept;
  RenderTree& operator=(RenderTree&&) noexcept;
  ~RenderTree();

  Size size() const { return size_; }
  // Each view: kind, frame [x, y, width, height] in points, hit (takes pointer events), opacity
  // (product of the opacities down to it), what it shows (text, font, colours, shape, image),
  // label, and children.
  base::Json dump() const;
  // Draws onto `cr`, whose user space is in device pixels; `scale` pixels per point.
  void draw(cairo_t* cr, double scale, DrawStats* stats = nullptr) const;
  Bitmap rasterize(double scale) const;
  bool writePng(const std::string& path, double scale, std::string* error = nullptr) const;
  // The innermost view that takes pointer events at `p`, through the scales and rotations above it.
  std::optional<HitResult> hitTest(Point p) const;
  const RenderNode& rootNode() const { return *node_; }
  // The view laid out, its components resolved.
  const View& root() const { return root_; }
  const LayoutStats& layoutStats() const { return stats_; }
  // The root's size for the `ideal` proposal it was laid out with; none without one.
  std::optional<Size> preferredSize() const { return preferred_; }

 private:
  RenderTree(View root, Size size, std::unique_ptr<RenderNode> node, LayoutStats stats);
  View root_;
  Size size_;
  LayoutStats stats_;
  std::unique_ptr<RenderNode> node_;
  std::optional<Size> preferred_;
};

base::Json dumpRenderTree(const View& root, Size size, Appearance appearance = Appearance::light);
Bitmap renderBitmap(const View& root, Size size, double scale, Appearance appearance = Appearance::light);
// False, with a reason in `error`, when the file cannot be written.
bool renderPng(const View& root, Size size, double scale, const std::string& path,
               Appearance appearance = Appearance::light, std::string* error = nullptr);

}  // namespace ui
