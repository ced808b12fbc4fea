#pragma once
// The help a window's content gives for a point: the text the window system shows in a tooltip
// once the pointer rests there, and the frame of the view it belongs to, in the content's space
// (points from its top left, y down). The pointer stays within one tooltip while it stays
// within that frame and the text does not change.

#include <string>

#include "base/geometry.h"

namespace platform::app {

struct ContentHelp {
  std::string text;
  base::Rect frame;
  bool operator==(const ContentHelp&) const = default;
};

}  // namespace platform::app
