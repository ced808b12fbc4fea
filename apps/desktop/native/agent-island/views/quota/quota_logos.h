#pragma once
// The quota chips' logos: each distinct SVG text made once into a template image (drawn in the
// colour of the text around it) and kept for as long as the cache lives. A text that does not
// make an image is not kept, so it is tried again the next time. Main thread only.
//
// The island's views share one cache for the whole process: the host repeats the same logos in
// every update, and the views that show them (the idle island, the expanded top bar) come and go
// with the island's state, so a cache of their own would read every logo again each time.

#include <string>
#include <unordered_map>

#include "ui/image.h"

namespace notchbar {

class AgentIslandQuotaLogos {
 public:
  // The cache the island's views use, never emptied.
  static AgentIslandQuotaLogos& shared();

  // The image of `svg`, the same object for the same text; null when it makes no image.
  const ui::ImageData* image(const std::string& svg);

  // How many times an SVG text was read: once per text that made an image, each time for one
  // that did not.
  int readCount() const { return reads_; }

 private:
  std::unordered_map<std::string, ui::ImageData> images_;
  int reads_ = 0;
};

}  // namespace notchbar
