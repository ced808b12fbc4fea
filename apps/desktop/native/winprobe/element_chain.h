#pragma once
// The nested on-screen areas of one application that contain a point: the rectangles of the
// accessibility elements from the innermost one at the point out to its window, and one
// preferred among them (the outermost web area, else the outermost scroll area, else the
// window). Bounded by kElementBudget of time, kMaxDepth levels, 256 searched elements and 512
// children per element.

#include <optional>
#include <vector>

#include "apps/desktop/native/winprobe/context.h"
#include "base/geometry.h"
#include "platform/applications.h"

namespace winprobe {

struct ElementChain {
  std::vector<base::Rect> rects;  // innermost first, the window's frame last
  std::optional<base::Rect> preferred;

  base::Json toJson() const;
  bool operator==(const ElementChain&) const = default;
};

// `bounds` pins the result to a window whose frame matches them within 2 points.
ElementChain elementChain(platform::ProcessId pid, base::Point point, const std::optional<base::Rect>& bounds);

base::Json elementsOperation(const ProbeContext& context, const base::Json& request);

}  // namespace winprobe
