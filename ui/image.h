#pragma once
// Decoded images and the image view. Raster images (PNG, JPEG, GIF) are decoded once into
// premultiplied pixels; SVG is parsed from text with no base location, so references to
// other files or URLs are never followed.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/color.h"
#include "ui/geometry.h"
#include "ui/view.h"

typedef struct _cairo cairo_t;

namespace ui {

class ImageData {
 public:
  // PNG, JPEG or GIF, told apart by their leading bytes. `scale` is pixels per point.
  static std::optional<ImageData> fromBytes(std::string_view bytes, std::string* error = nullptr, double scale = 1);
  static std::optional<ImageData> fromFile(const std::string& path, std::string* error = nullptr, double scale = 1);
  static std::optional<ImageData> fromSvg(std::string_view svgText, std::string* error = nullptr);

  const std::string& format() const;  // "png", "jpeg", "gif" or "svg"
  Size size() const;                   // in points
  // About how many bytes the decoded image holds: its pixels, or for SVG its parsed document.
  std::size_t bytes() const;
  // The same pixels shown at another size in points; nothing is resampled.
  ImageData withSize(Size points) const;
  // GIF frames (one for other formats) and their display times in milliseconds.
  std::size_t frameCount() const;
  std::vector<int> frameDelaysMs() const;
  ImageData frame(std::size_t index) const;  // a still of one frame
  std::size_t frameIndex() const { return frame_; }  // which frame this value draws
  // The very same decoded image and frame (a copy of this value, not an equal picture decoded
  // again): what a view needs to know to keep what it drew and what it animates.
  bool isSameImage(const ImageData& other) const { return impl_ == other.impl_ && frame_ == other.frame_; }
  // The decoded image, held weakly: what pixels kept from drawing it are known by, without
  // keeping it.
  std::weak_ptr<const void> identity() const { return impl_; }

  // Draws the current frame stretched over `rect`.
  void draw(cairo_t* cr, const Rect& rect) const;

  struct Impl;

 private:
  explicit ImageData(std::shared_ptr<const Impl> impl, std::size_t frame = 0) : impl_(std::move(impl)), frame_(frame) {}
  std::shared_ptr<const Impl> impl_;
  std::size_t frame_ = 0;
};

enum class ContentMode { fit, fill };

struct ImageOptions {
  bool resizable = false;                  // stretch to the offered size instead of the natural one
  std::optional<ContentMode> contentMode;  // keep the aspect ratio while resizing
  bool isTemplate = false;                 // draw only its shape, in the foreground colour
  friend bool operator==(const ImageOptions&, const ImageOptions&) = default;
};

View image(ImageData data, ImageOptions options = {});

}  // namespace ui
