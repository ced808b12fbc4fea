#pragma once
// Text the simulated desktop draws itself (menu-bar titles, tooltips): Inter through Pango with
// unhinted metrics at 72 dpi, so that a size measured in points does not depend on the scale it
// is drawn at. A Pango context is not thread-safe: every use of the shared one holds its lock.

#include <pango/pangocairo.h>

#include <mutex>
#include <string_view>

#include "graphics/gobject_handles.h"

namespace platform::sim {

using graphics::GObjectPtr;

class UnhintedText {
 public:
  // Made on first use and kept for the process, so text drawn while the process exits still
  // finds it.
  static UnhintedText& shared();

  std::mutex& mutex() { return mutex_; }
  // A layout of `text` in Inter at `pointSize`; the caller holds mutex().
  GObjectPtr<PangoLayout> layout(std::string_view text, double pointSize);

 private:
  UnhintedText();

  std::mutex mutex_;
  GObjectPtr<PangoFontMap> fontMap_;
  GObjectPtr<PangoContext> context_;
};

// The logical extent of a laid-out text, in points.
struct TextExtent {
  double width = 0;
  double height = 0;
};
TextExtent logicalExtent(PangoLayout* layout);

}  // namespace platform::sim
