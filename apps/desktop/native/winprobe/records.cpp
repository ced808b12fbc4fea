#include "apps/desktop/native/winprobe/records.h"

namespace winprobe {

base::Json rectArray(const base::Rect& rect) {
  return base::Json::array({rect.minX(), rect.minY(), rect.maxX(), rect.maxY()});
}

}  // namespace winprobe
