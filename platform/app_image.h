#pragma once
// An image as the window system shows it (on a status button, for one): a size in points, a
// drawing at any scale, whether it is a template (drawn as a mask in the button's colour) and
// the description that assistive technology reads. Images are objects: two images are the
// same image only when they are one object.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/screens.h"
#include "platform/window_content.h"

namespace platform::app {

class Image {
 public:
  // Draws the image filling the buffer, `scale` pixels per point.
  using Drawer = std::function<void(const PixelBuffer& buffer, double scale)>;

  Image(Size size, Drawer drawer, bool isTemplate, std::string accessibilityDescription)
      : size_(size), drawer_(std::move(drawer)), template_(isTemplate),
        description_(std::move(accessibilityDescription)) {}

  Size size() const { return size_; }
  bool isTemplate() const { return template_; }
  const std::string& accessibilityDescription() const { return description_; }
  void draw(const PixelBuffer& buffer, double scale) const {
    if (drawer_) drawer_(buffer, scale);
  }

 private:
  Size size_;
  Drawer drawer_;
  bool template_;
  std::string description_;
};

using ImageRef = std::shared_ptr<const Image>;

}  // namespace platform::app
