#pragma once
// How a sprite skin is drawn: its picture, the colours of its body fallback, decorations and
// eyes, and where its eyes sit on the picture, in units of the 16-unit mascot square.

#include <optional>
#include <string_view>

#include "apps/desktop/native/agent-island/mascots/mascot_catalog.h"
#include "ui/color.h"
#include "ui/image.h"

namespace notchbar {

struct SpriteMascotConfig {
  std::optional<ui::ImageData> image;  // absent when the picture could not be loaded
  ui::Color fallbackColor;             // the plain body drawn in place of a missing picture
  ui::Color alertColor;
  ui::Color completionBadgeColor;
  ui::Color eyeColor;
  ui::Color approvalGlowColor;
  double bodyScale = 1;
  double eyeLeftX = 0;
  double eyeRightX = 0;
  double eyeY = 0;
  double eyeRxBase = 0;       // horizontal eye radius, fully open
  double eyeRxClosedAdd = 0;  // added in proportion to how far the eye is closed
  double eyeRyMin = 0;        // a closed eye is never flatter than this
  double eyeRyOpen = 0;       // vertical radius in proportion to how far the eye is open
  double eyeRyClosedAdd = 0;  // vertical radius in proportion to how far it is closed

  // Each built once, its picture loaded then.
  static const SpriteMascotConfig& tavik();
  static const SpriteMascotConfig& quillorn();
  static const SpriteMascotConfig& movelo();
  static const SpriteMascotConfig& yuke();
  static const SpriteMascotConfig& lumigrove();
  static const SpriteMascotConfig& perol();
  static const SpriteMascotConfig& dovim();
  static const SpriteMascotConfig& gavrin();
  static const SpriteMascotConfig& selvo();
};

}  // namespace notchbar
