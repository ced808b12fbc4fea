#pragma once
// The controls the panel's pages are assembled from: the round icon button, the dark
// call-to-action pill with its prompt mark, the press-only shrink, the framed tile and the two
// thin separator lines.

#include <functional>
#include <optional>
#include <string>

#include "ui/component.h"
#include "ui/view.h"

namespace statusdock::panel {

// Sets a control's hover flag inside the quick animation.
std::function<void(bool)> quickHover(const ui::State<bool>& hovering);

struct IconButtonOptions {
  std::string systemName{};
  std::string label{};  // accessibility label; the help text when `help` is absent
  std::optional<std::string> help{};
  double rotation = 0;  // degrees
  std::function<void()> action{};
};
// The symbol at 12 points in a 28-point circle that shows under the pointer.
ui::View iconButton(IconButtonOptions options);

struct InkPillOptions {
  std::string title{};
  std::optional<std::string> shortcut{};  // a hint drawn after the title, e.g. "⌘O"
  double height = 30;
  bool fullWidth = false;
  bool disabled = false;
  bool brandMark = false;  // the prompt mark before the title
  int replayToken = 0;     // a change replays the mark's entrance
  std::function<void()> action{};
};
ui::View inkPillButton(InkPillOptions options);

// The prompt mark, 7 × 11 points, sliding in after each appearance and each new token.
ui::View brandPromptMark(int replayToken);

// `label` (built for whether it is pressed) shrunk to 0.97 while pressed.
ui::View pressScaleButton(std::function<void()> action, std::function<ui::View(bool pressed)> label);
// The shrink alone, for a label drawn in its pressed state.
ui::View pressScaled(ui::View label, bool pressed, double scale = 0.97);

ui::View tile(ui::View content, double radius = 14);
// The tile's fill and edge alone, for a backdrop framed apart from the views it lies behind.
ui::View tileBackdrop(double radius = 14);
ui::View hairline();
// A hairline that fades in and out and keeps its space while hidden.
ui::View edgeLine(bool visible);

}  // namespace statusdock::panel
