#pragma once
// What drawing one frame worked out that the next frame may use again, kept by whoever draws
// the same views frame after frame (a view host). Internal to the kit.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/internal/draw/kept_pixels.h"
#include "ui/internal/draw/shadow_cache.h"
#include "ui/internal/node.h"
#include "ui/internal/recent_cache.h"
#include "ui/internal/shaped_text_cache.h"

namespace ui {


// A placed subtree drawn into a layer of its own, with the transform it was drawn at. The copy of
// the placed view holds its children, so a view that shows the very same children (not equal
// ones: the same placed list) draws what the layer holds.
struct KeptLayer {
  RenderNode placed;
  cairo_matrix_t device{};
  std::optional<Offscreen> layer;  // none until the subtree has shown alike on two frames running
  std::uint64_t firstSeen = 0;     // the frame (DrawMemory::frame) it was first seen alike on
  bool refused = false;            // it draws other than over what is beneath: no layer shows it
  // The views of `placed`, held while its layer is kept (rows, drawsAlike), or none.
  std::vector<std::shared_ptr<const Node>> views;
  // A view drawn from the clock (drawClockStep): the moment it was last drawn at, and whether its
  // steps are drawn into a layer (it has been drawn again at a step alike the one it showed).
  platform::MonoTime drawnAt{};
  bool keepsSteps = false;
};

class DrawMemory {
 public:
  // Blurred shadow masks, kept while nothing that shapes them changes.
  ShadowCache shadows;
  // Subtrees drawn from layers (drawKept), by the view's identity and role.
  RecentCache<KeptLayer> layers;
  // Leaf drawings painted from their pixels (paintKept, paintKeptInColour), by what they draw:
  // shapes, symbols and texts.
  RecentCache<KeptPixels> pixels;
  // Vector images drawn as templates, painted from their pixels (paintKeptImage), by the image,
  // its size and its place within a pixel: made when first drawn, kept within their limits.
  KeptImages images{kKeptImageLimits};
  // Texts as set by earlier layouts. Layouts end its rounds, not frames: a text keeps its
  // setting while a layout still places it.
  ShapedTextCache texts;
  // Frames ended so far: a subtree drawn twice in one frame (on either side of a curved clip's
  // edge) has not yet shown alike on two frames.
  std::uint64_t frame = 0;
  // Device pixels painted from kept layers so far: what painting them costs, for tests to weigh.
  std::uint64_t layerPixelsPainted = 0;
  void endFrame() {
    shadows.endRound();
    layers.endRound();
    pixels.endRound();
    ++frame;
  }
};

// Why a subtree is drawn into a layer of its own: one view may be kept in more than one role,
// each with its own layer. The roles differ in what they are worth keeping for (a table in
// draw_memory.cpp), not in how a layer is kept.
enum class KeepRole : char {
  // A clip along a curve, which Cairo paints through a mask.
  curvedClip = 'c',
  // The one child of a view that moves its children by an offset (a card being swiped).
  movedContent = 'm',
  // A view that a scroll view moves (DrawContext::keepsRowsUpTo), with those like it.
  scrolledRow = 'r',
  // A still drawing that costs far more than its pixels, under content that moves (stillLayer).
  stillLayer = 's',
  // The one child of a view that fades it (a row fading in as it arrives), painted at the
  // opacity of the moment.
  fadedContent = 'f',
  // A view drawn from the clock, lying where something beside it changes (drawClockStep).
  clockStep = 'k',
};

// Draws `node` and its subtree as `draw` would; its drawing lies within `bounds` (in the space
// `node` is placed in), or, without them, within the frames of its views grown by what each draws
// past its frame. Where the same views were drawn alike on an earlier frame (the same views with
// the same frames, values and environments, at the same scale and the same place within a device
// pixel) their pixels are painted from a layer kept for the view's identity in that role, drawn
// the second time they showed alike. What the role's policy finds not worth a layer (too few
// views or too many, something drawn from the clock, a faded paint, no `dc.memory`) is drawn as
// it is, as is a subtree that changes at every frame.
void drawKept(const RenderNode& node, DrawContext& dc, KeepRole role, const Rect* bounds,
              const std::function<void(DrawContext&)>& draw);

// Draws `node`, a view drawn from the clock whose drawing lies within `bounds` (in the space it is
// placed in), as `draw` does; `draw` answers whether it drew only over what lies beneath (no blend
// mode). A window that draws again where something beside the view changed draws it again at a
// step alike the one it shows: from then on each of its steps is drawn into a layer, and painted
// from there while the steps it is drawn at show alike. Not kept, as drawKept, without
// `dc.memory`, under a faded paint or a turning transform, or once it blends.
void drawClockStep(const RenderNode& node, DrawContext& dc, const Rect& bounds,
                   const std::function<bool(DrawContext&)>& draw);

// Whether `a`, seen from corner `ca`, draws what `b` draws seen from `cb`: the same views with
// the same frames from their corners, the same animated values and equal environments. Texts
// and the like keep what they worked out while placing, which follows from these. The views
// must be held (holdViews) by whoever keeps `b`, or one freed and another made at its address
// would pass for it.
bool drawsAlike(const RenderNode& a, Point ca, const RenderNode& b, Point cb);
// Holds every view of the subtree; false when one is not held by a shared pointer.
bool holdViews(const RenderNode& n, std::vector<std::shared_ptr<const Node>>& out);

// Everything about a placed subtree that its drawing depends on: kinds, frames (from the
// subtree's own corner, so a layer that only moves keeps its fingerprint), what each view shows,
// and the values the view host animates.
std::string layerFingerprint(const RenderNode& node);

}  // namespace ui
