#pragma once
// Shaping and measuring text with Pango: natural size, wrapping at a width, a line limit, a
// minimum scale factor that is tried before the text is truncated, and drawing the result.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cairo.h>
#include <pango/pango.h>

#include "ui/color.h"
#include "graphics/gobject_handles.h"
#include "ui/font.h"
#include "ui/geometry.h"

namespace ui {

// A stretch of text with its own font or colour; absent values come from the environment.
struct TextRun {
  std::string text;
  std::optional<Font> font;
  std::optional<Color> color;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

enum class TruncationMode { head, middle, tail };
enum class TextAlignment { leading, center, trailing };

struct TextStyle {
  std::optional<int> lineLimit;     // absent: as many lines as needed
  double lineSpacing = 0;           // extra points between lines
  double tracking = 0;              // extra points between letters
  double minimumScaleFactor = 1;    // down to this fraction of the font size before truncating
  TruncationMode truncation = TruncationMode::tail;
  TextAlignment alignment = TextAlignment::leading;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// How a text is set for one proposal.
struct TextMetrics {
  Size size;
  double firstBaseline = 0;
  double lastBaseline = 0;
  double scale = 1;                // font scale chosen (≥ minimumScaleFactor)
  std::optional<double> wrapWidth; // width lines were broken at; absent: natural lines
  std::optional<int> maxLines;     // lines kept when truncating
  int lineCount = 1;
  bool truncated = false;
  // The shaped text behind these numbers, so that drawing does not shape it again; absent
  // when the numbers were not read from a layout set exactly this way. It carries no colours.
  std::shared_ptr<PangoLayout> layout;
};

std::string joinedText(const std::vector<TextRun>& runs);

// `natural`, when given, is this text's measure for an unspecified proposal, which every other
// proposal starts from.
TextMetrics measureText(const std::vector<TextRun>& runs, const TextStyle& style, const Font& baseFont,
                        const Proposal& proposal, const TextMetrics* natural = nullptr);

// What a text is set from (texts, fonts, style, proposal), as the key of texts set in earlier
// layouts, so that a tree built again sets only the texts that changed.
std::string settingKey(const std::vector<TextRun>& runs, const TextStyle& style, const Font& baseFont,
                       const Proposal& proposal);

// Draws text set as `metrics` says with its top-left corner at `origin`, runs without their
// own colour in `baseColor`.
void drawText(cairo_t* cr, const std::vector<TextRun>& runs, const TextStyle& style, const Font& baseFont,
              const Color& baseColor, Appearance appearance, const TextMetrics& metrics, Point origin);

}  // namespace ui
