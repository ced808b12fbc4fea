#pragma once
// The quota chips' logos: each distinct SVG text made once into a template image (drawn in the
// colour of the text around it) and kept while it is among the texts last asked for. A text that
// does not make an image is not kept, so it is tried again the next time. Main thread only.
//
// The island's views share one cache for the whole process: the host repeats the same logos in
// every update, and the views that show them (the idle island, the expanded top bar) come and go
// with the island's state, so a cache of their own would read every logo again each time. A host
// that sends new logos with every update makes the oldest go, not the process grow.

#include <cstddef>
#include <optional>
#include <string>

#include "base/bounded_cache.h"
#include "ui/image.h"

namespace notchbar {

class AgentIslandQuotaLogos {
 public:
  // As many texts as the companions' photos; a host shows a handful of providers, each logo a
  // few kilobytes. The bytes count each text twice: as the key and as the document parsed from it.
  static constexpr base::BoundedCache<ui::ImageData>::Limits kLimits{.entries = 16, .bytes = 4 << 20};

  AgentIslandQuotaLogos() = default;

  // The cache the island's views use.
  static AgentIslandQuotaLogos& shared();

  // The image of `svg`, the same decoded image for the same text while it is kept; none when it
  // makes no image.
  std::optional<ui::ImageData> image(const std::string& svg);

  // How many times an SVG text was read: once per text that made an image while it stays kept,
  // each time for one that did not.
  int readCount() const { return reads_; }
  std::size_t count() const { return images_.size(); }
  std::size_t bytes() const { return images_.bytes(); }

 private:
  base::BoundedCache<ui::ImageData> images_{kLimits};
  int reads_ = 0;
};

}  // namespace notchbar
