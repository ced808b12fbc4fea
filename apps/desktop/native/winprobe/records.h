#pragma once
// What winprobe's replies carry: window records and rectangles as [minX, minY, maxX, maxY] in
// global top-left-origin points.

#include <cstdint>

#include "base/geometry.h"
#include "base/json.h"

namespace winprobe {

base::Json rectArray(const base::Rect& rect);

struct WindowRecord {
  std::int64_t hwnd = 0;
  std::int64_t pid = 0;
  base::Rect rect{};

  base::Json toJson() const { return {{"hwnd", hwnd}, {"pid", pid}, {"rect", rectArray(rect)}}; }
  bool operator==(const WindowRecord&) const = default;
};

}  // namespace winprobe
