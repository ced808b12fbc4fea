#include "ui/image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <librsvg/rsvg.h>

#include "platform/image_source.h"
#include "ui/internal/draw/kept_pixels.h"
#include "ui/internal/node.h"
#include "ui/internal/svg_demands.h"

namespace ui {

struct ImageData::Impl {
  std::string format;
  Size size;
  std::vector<std::shared_ptr<cairo_surface_t>> frames;  // raster formats
  std::vector<int> delaysMs;
  std::shared_ptr<RsvgHandle> svg;
  std::size_t bytes = 0;  // about what the decoded image holds
};

namespace {

std::optional<ImageData> fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return std::nullopt;
}

// Premultiplied, as Cairo draws them.
std::shared_ptr<cairo_surface_t> surfaceFromImage(const platform::images::Image& image) {
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  auto shared = graphics::shareSurface(surface);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(surface);
  unsigned char* dst = cairo_image_surface_get_data(surface);
  const int dstStride = cairo_image_surface_get_stride(surface);
  const std::uint8_t* s = image.rgba.data();
  for (int y = 0; y < h; ++y) {
    auto* d = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * dstStride);
    for (int x = 0; x < w; ++x, s += 4) {
      const unsigned a = s[3];
      auto pre = [a](unsigned v) { return (v * a + 127) / 255; };
      d[x] = (a << 24) | (pre(s[0]) << 16) | (pre(s[1]) << 8) | pre(s[2]);
    }
  }
  cairo_surface_mark_dirty(surface);
  return shared;
}

std::optional<ImageData> noData(std::string* error) { return fail(error, "empty image data"); }

// Every decoded pixel becomes four bytes of a surface, and a few bytes of header can claim
// billions of them: beyond this (128 MiB of surfaces, all the frames of an animation together)
// an image is refused, not drawn.
constexpr std::size_t kMaxDecodedPixels = std::size_t{1} << 25;

}  // namespace

std::optional<ImageData> ImageData::fromBytes(std::string_view bytes, std::string* error, double scale) {
  if (bytes.empty()) return noData(error);
  const char* type = nullptr;
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) type = "png";
  else if (bytes.starts_with("\xff\xd8\xff")) type = "jpeg";
  else if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) type = "gif";
  if (!type) return fail(error, "not a PNG, JPEG or GIF image");

  const auto source = platform::images::ImageSource::create(std::string(bytes));
  if (!source) return fail(error, std::string("cannot decode ") + type + ": no image size in its header");
  // Refused from what the header claims, before anything is decoded.
  if (source->width() > kMaxDecodedPixels / source->height() ||
      source->width() * source->height() > kMaxDecodedPixels / source->imageCount()) {
    return fail(error, std::string(type) + " image too large to decode");
  }
  auto frames = source->frames(kMaxDecodedPixels);
  if (!frames || frames->empty()) return fail(error, std::string("cannot decode ") + type);
  auto impl = std::make_shared<Impl>();
  impl->format = type;
  for (const platform::images::Frame& f : *frames) {
    impl->frames.push_back(surfaceFromImage(f.image));
    impl->bytes += f.image.rgba.size();
    impl->delaysMs.push_back(impl->format == "gif" ? f.delayMs : 0);
  }
  if (impl->frames.empty() || !impl->frames.front()) return fail(error, "cannot convert pixels");
  impl->size = {cairo_image_surface_get_width(impl->frames.front().get()) / scale,
                cairo_image_surface_get_height(impl->frames.front().get()) / scale};
  return ImageData(std::move(impl));
}

std::optional<ImageData> ImageData::fromFile(const std::string& path, std::string* error, double scale) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(error, "cannot open " + path);
  std::ostringstream content;
  content << in.rdbuf();
  return fromBytes(content.str(), error, scale);
}

std::optional<ImageData> ImageData::fromSvg(std::string_view svgText, std::string* error) {
  if (svgText.empty()) return noData(error);
  // Refused before the renderer sees it, as a text that does not parse is.
  if (const auto beyond = svgBeyondLimits(svgText)) return fail(error, "SVG asks too much of the renderer: " + *beyond);
  GError* rawError = nullptr;
  // No base file is given, so librsvg has nothing to resolve references against and loads none.
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(),
                                                 &rawError);
  if (!handle) {
    graphics::ErrorPtr e(rawError);
    return fail(error, std::string("cannot parse SVG: ") + (e ? e->message : "unknown error"));
  }
  auto impl = std::make_shared<Impl>();
  impl->svg = std::shared_ptr<RsvgHandle>(handle, [](RsvgHandle* h) { g_object_unref(h); });
  impl->format = "svg";
  gdouble w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
    gboolean hasViewBox = FALSE;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
    if (hasViewBox) {
      w = viewBox.width;
      h = viewBox.height;
    }
  }
  if (!(w > 0 && h > 0)) return fail(error, "SVG without a size or view box");
  impl->size = {w, h};
  impl->delaysMs = {0};
  // A parsed document holds about as much as its text again.
  impl->bytes = svgText.size();
  return ImageData(std::move(impl));
}

const std::string& ImageData::format() const { return impl_->format; }
Size ImageData::size() const { return impl_->size; }
ImageData ImageData::withSize(Size points) const {
  auto impl = std::make_shared<Impl>(*impl_);
  impl->size = points;
  return ImageData(std::move(impl), frame_);
}
std::size_t ImageData::bytes() const { return impl_->bytes; }
std::size_t ImageData::frameCount() const { return impl_->svg ? 1 : impl_->frames.size(); }
std::vector<int> ImageData::frameDelaysMs() const { return impl_->delaysMs; }
ImageData ImageData::frame(std::size_t index) const {
  return ImageData(impl_, std::min(index, frameCount() - 1));
}

void ImageData::draw(cairo_t* cr, const Rect& rect) const {
  if (rect.width <= 0 || rect.height <= 0) return;
  graphics::CairoSave save(cr);
  if (impl_->svg) {
    const RsvgRectangle viewport{rect.x, rect.y, rect.width, rect.height};
    GError* rawError = nullptr;
    if (!rsvg_handle_render_document(impl_->svg.get(), cr, &viewport, &rawError)) graphics::ErrorPtr discard(rawError);
    return;
  }
  cairo_surface_t* surface = impl_->frames[frame_].get();
  const double pw = cairo_image_surface_get_width(surface), ph = cairo_image_surface_get_height(surface);
  cairo_new_path(cr);
  cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
  cairo_clip(cr);
  cairo_translate(cr, rect.x, rect.y);
  cairo_scale(cr, rect.width / pw, rect.height / ph);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
}

namespace {

class ImageNode final : public Node {
 public:
  ImageNode(ImageData data, ImageOptions options) : data_(std::move(data)), options_(std::move(options)) {}
  const char* kind() const override { return "image"; }
  // Built again from the same decoded image, it is the same view: its layout and drawing stand.
  bool sameAs(const Node& other) const override {
    const auto& o = static_cast<const ImageNode&>(other);
    return data_.isSameImage(o.data_) && data_.size() == o.data_.size() && options_ == o.options_;
  }

  Size sizeThatFits(const Proposal& p, const LayoutScope&) const override {
    const Size natural = data_.size();
    if (!options_.resizable) return natural;
    if (!options_.contentMode) return p.replacingUnspecified(natural);
    const double aspect = natural.height > 0 ? natural.width / natural.height : 1;
    if (!p.width && !p.height) return natural;
    if (!p.width) return {*p.height * aspect, *p.height};
    if (!p.height) return {*p.width, *p.width / aspect};
    const bool widthLimits = (*p.width / aspect <= *p.height) == (*options_.contentMode == ContentMode::fit);
    return widthLimits ? Size{*p.width, *p.width / aspect} : Size{*p.height * aspect, *p.height};
  }

  void draw(const RenderNode& self, DrawContext& dc) const override {
    const bool vector = data_.format() == "svg";
    if (!options_.isTemplate) {
      if (vector && dc.stats) ++dc.stats->vectorImagesDrawn;
      data_.draw(dc.cr, self.frame);
      return;
    }
    // A template keeps only its coverage, painted in the foreground colour.
    const Rgba c = self.env->foreground.resolve(self.env->appearance);
    const Rgba paint{c.r, c.g, c.b, c.a * dc.alpha};
    if (vector && paintedFromKeptPixels(self, dc, paint)) return;
    if (vector && dc.stats) ++dc.stats->vectorImagesDrawn;
    graphics::CairoSave save(dc.cr);
    clipTo(dc.cr, self.frame);
    cairo_push_group(dc.cr);
    data_.draw(dc.cr, self.frame);
    graphics::PatternPtr shape(cairo_pop_group(dc.cr));
    cairo_set_source_rgba(dc.cr, paint.r, paint.g, paint.b, paint.a);
    cairo_mask(dc.cr, shape.get());
  }
  // A template is one paint of its colour through its coverage, which fades with its colour. A
  // bitmap scaled by a filter is not faded alike by Cairo in its own paint and through a layer,
  // and a drawing paints each of its shapes: both fade through a layer.
  bool drawsInOnePaint(const RenderNode&) const override { return options_.isTemplate; }

  bool containsOwnContent(const RenderNode& self, Point p) const override { return self.frame.contains(p); }
  // A bitmap is clipped to its frame; a drawing's shapes may reach past its viewport.
  std::optional<double> drawnOverflow(const RenderNode& self) const override {
    if (data_.format() == "svg" && !options_.isTemplate) return std::nullopt;
    return inkOverflow(self);
  }

  // A vector template, drawn once for its image, size, scale and place within a pixel: what its
  // drawing asks of the renderer is bounded, but may still cost far more than a paint.
  bool paintedFromKeptPixels(const RenderNode& self, DrawContext& dc, const Rgba& paint) const {
    if (!dc.memory) return false;
    const std::optional<PixelPlace> place = pixelPlaceOf(dc.cr, {self.frame.x, self.frame.y});
    if (!place) return false;
    const Rect own{0, 0, self.frame.width, self.frame.height};
    std::string key = "svg";
    const void* image = data_.identity().lock().get();
    const double size[] = {own.width, own.height};
    key.append(reinterpret_cast<const char*>(&image), sizeof image);
    key.append(reinterpret_cast<const char*>(size), sizeof size);
    place->appendTo(key);
    graphics::CairoSave save(dc.cr);
    clipTo(dc.cr, self.frame);
    return paintKeptImage(dc, key, *place, data_.identity(), own, paint, [&](cairo_t* cr) {
      if (dc.stats) ++dc.stats->vectorImagesDrawn;
      clipTo(cr, own);
      data_.draw(cr, own);
    });
  }

  void describe(const RenderNode& self, base::OrderedJson& out) const override {
    out["format"] = data_.format();
    out["naturalSize"] = {data_.size().width, data_.size().height};
    if (data_.frameCount() > 1) out["frameIndex"] = data_.frameIndex();
    if (options_.contentMode) out["contentMode"] = *options_.contentMode == ContentMode::fit ? "fit" : "fill";
    if (options_.isTemplate) out["tint"] = toHex(self.env->foreground.resolve(self.env->appearance));
  }

 private:
  ImageData data_;
  ImageOptions options_;
};

}  // namespace

View image(ImageData data, ImageOptions options) {
  return View(std::make_shared<ImageNode>(std::move(data), std::move(options)));
}

}  // namespace ui
