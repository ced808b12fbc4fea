#pragma once
// How large a drawing the kit keeps for a later frame, or draws apart from the frame at all, in
// one place: each limit weighs what a kept or separate drawing costs (a surface, its pixels
// painted back) against drawing the views where they stand. Internal to the kit.

namespace ui {

// Device pixels of the largest leaf drawing whose pixels are kept (a small shape, a symbol, a
// text's glyphs): a larger one's pixels would cost about as much to paint as its drawing, and
// more to keep.
inline constexpr double kMostPixelsKept = 256 * 256;

// Views in the largest subtree kept in a layer of its own where the layer saves a clip's mask,
// a move or a costly still drawing: a larger subtree is seldom alike twice.
inline constexpr int kMostViewsInALayer = 32;

// Device pixels along either side of the largest offscreen surface the kit draws into (a kept
// layer, a blur, a shadow's or an inner shadow's mask): a kept layer larger than that is drawn
// where it stands, and a blur or shadow that would need one is left out.
inline constexpr int kLargestOffscreenSide = 16384;

// Device pixels along either side of the largest coverage a symbol is drawn through when it is
// not kept; a larger symbol is drawn straight onto the frame.
inline constexpr int kLargestSymbolCoverageSide = 4096;

}  // namespace ui
