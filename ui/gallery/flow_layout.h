#pragma once
// A flow of chips: subviews at their ideal sizes, left to right, wrapping into a new line where
// the next would pass the offered width. Written on the kit's public layout protocol only.

#include <span>

#include "ui/layout.h"

namespace ui::gallery {

class FlowLayout final : public Layout {
 public:
  explicit FlowLayout(double spacing = 6, double lineSpacing = 6) : spacing_(spacing), lineSpacing_(lineSpacing) {}
  Size sizeThatFits(const Proposal& proposal, std::span<const LayoutSubview> subviews) const override;
  void placeSubviews(const Rect& bounds, const Proposal& proposal, std::span<const LayoutSubview> subviews) const override;
  bool sameAs(const Layout& other) const override;

 private:
  struct Arrangement {
    std::vector<Rect> frames;  // from the container's top-left corner
    Size size;
  };
  Arrangement arrange(double width, std::span<const LayoutSubview> subviews) const;

  double spacing_;
  double lineSpacing_;
};

}  // namespace ui::gallery
