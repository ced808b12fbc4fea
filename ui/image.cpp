#include "ui/image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>

#include "ui/node.h"

namespace ui {

struct ImageData::Impl {
  std::string format;
  Size size;
  std::vector<std::shared_ptr<cairo_surface_t>> frames;  // raster formats
  std::vector<int> delaysMs;
  std::shared_ptr<RsvgHandle> svg;
};

namespace {

std::optional<ImageData> fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return std::nullopt;
}

std::shared_ptr<cairo_surface_t> surfaceFromPixbuf(GdkPixbuf* pixbuf) {
  const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const int srcStride = gdk_pixbuf_get_rowstride(pixbuf);
  const guint8* src = gdk_pixbuf_read_pixels(pixbuf);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  auto shared = shareSurface(surface);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(surface);
  unsigned char* dst = cairo_image_surface_get_data(surface);
  const int dstStride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y) {
    const guint8* s = src + static_cast<std::ptrdiff_t>(y) * srcStride;
    auto* d = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * dstStride);
    for (int x = 0; x < w; ++x, s += channels) {
      const unsigned a = channels == 4 ? s[3] : 255;
      auto pre = [a](unsigned v) { return (v * a + 127) / 255; };
      d[x] = (a << 24) | (pre(s[0]) << 16) | (pre(s[1]) << 8) | pre(s[2]);
    }
  }
  cairo_surface_mark_dirty(surface);
  return shared;
}

// The display times of a GIF's frames, read from its graphic control extensions.
std::vector<int> gifDelays(std::string_view b) {
  std::vector<int> delays;
  auto byte = [&](std::size_t i) -> unsigned { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0; };
  if (b.size() < 13) return delays;
  std::size_t i = 13;
  if (byte(10) & 0x80) i += 3u * (1u << ((byte(10) & 7) + 1));
  int pendingDelay = 0;
  auto skipBlocks = [&]() {
    while (i < b.size() && byte(i) != 0) i += byte(i) + 1;
    ++i;
  };
  while (i < b.size()) {
    const unsigned tag = byte(i);
    if (tag == 0x21) {
      const unsigned label = byte(i + 1);
      if (label == 0xF9) pendingDelay = static_cast<int>(byte(i + 4) | (byte(i + 5) << 8)) * 10;
      i += 2;
      skipBlocks();
    } else if (tag == 0x2C) {
      const unsigned packed = byte(i + 9);
      i += 10;
      if (packed & 0x80) i += 3u * (1u << ((packed & 7) + 1));
      ++i;  // LZW minimum code size
      skipBlocks();
      delays.push_back(pendingDelay);
      pendingDelay = 0;
    } else {
      break;  // trailer or damage
    }
  }
  return delays;
}

std::optional<ImageData> noData(std::string* error) { return fail(error, "empty image data"); }

// Every decoded pixel becomes four bytes of a surface, and a few bytes of header can claim
// billions of them: beyond this (128 MiB of surfaces) an image is refused, not drawn.
constexpr std::int64_t kMaxDecodedPixels = std::int64_t{1} << 25;

// Refuses, before the loader allocates anything, an image whose header claims more pixels
// than it would ever draw; a zero size makes the loader stop with an error.
void refuseOversize(GdkPixbufLoader* loader, int width, int height, gpointer refused) {
  if (static_cast<std::int64_t>(width) * height <= kMaxDecodedPixels) return;
  *static_cast<bool*>(refused) = true;
  gdk_pixbuf_loader_set_size(loader, 0, 0);
}

// Every frame of a GIF is kept composited onto its whole logical screen, so many frames of
// an allowed screen add up; read from the header before the loader decodes any of them.
bool gifTooLarge(std::string_view bytes) {
  if (bytes.size() < 10) return false;
  auto u16 = [&](std::size_t i) {
    return static_cast<std::int64_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  };
  const auto frames = static_cast<std::int64_t>(std::max<std::size_t>(gifDelays(bytes).size(), 1));
  return u16(6) * u16(8) * frames > kMaxDecodedPixels;
}

}  // namespace

std::optional<ImageData> ImageData::fromBytes(std::string_view bytes, std::string* error, double scale) {
  if (bytes.empty()) return noData(error);
  const char* type = nullptr;
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) type = "png";
  else if (bytes.starts_with("\xff\xd8\xff")) type = "jpeg";
  else if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a")) type = "gif";
  if (!type) return fail(error, "not a PNG, JPEG or GIF image");

  if (std::string_view(type) == "gif" && gifTooLarge(bytes)) return fail(error, "gif image too large to decode");

  GError* rawError = nullptr;
  GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new_with_type(type, &rawError));
  if (!loader) {
    ErrorPtr e(rawError);
    return fail(error, e ? e->message : "no loader");
  }
  bool refused = false;
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(refuseOversize), &refused);
  const bool written = gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data()),
                                               bytes.size(), &rawError);
  const bool closed = gdk_pixbuf_loader_close(loader.get(), written ? &rawError : nullptr);
  if (!written || !closed) {
    ErrorPtr e(rawError);
    if (refused) return fail(error, std::string(type) + " image too large to decode");
    return fail(error, std::string("cannot decode ") + type + ": " + (e ? e->message : "truncated"));
  }
  auto impl = std::make_shared<Impl>();
  impl->format = type;
  if (impl->format == "gif") {
    GdkPixbufAnimation* animation = gdk_pixbuf_loader_get_animation(loader.get());
    std::vector<int> delays = gifDelays(bytes);
    if (!animation || delays.empty()) return fail(error, "GIF without frames");
    // Stepping through an animation still takes the old time type.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GTimeVal start{0, 0};
    GObjectPtr<GdkPixbufAnimationIter> iter(gdk_pixbuf_animation_get_iter(animation, &start));
    GTimeVal now = start;
    for (std::size_t f = 0; f < delays.size(); ++f) {
      impl->frames.push_back(surfaceFromPixbuf(gdk_pixbuf_animation_iter_get_pixbuf(iter.get())));
      const int step = gdk_pixbuf_animation_iter_get_delay_time(iter.get());
      if (step < 0) break;  // a still image
      g_time_val_add(&now, static_cast<glong>(step) * 1000);
      gdk_pixbuf_animation_iter_advance(iter.get(), &now);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    delays.resize(impl->frames.size());
    impl->delaysMs = std::move(delays);
  } else {
    impl->frames.push_back(surfaceFromPixbuf(gdk_pixbuf_loader_get_pixbuf(loader.get())));
    impl->delaysMs = {0};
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
  GError* rawError = nullptr;
  // No base file is given, so librsvg has nothing to resolve references against and loads none.
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()), svgText.size(),
                                                 &rawError);
  if (!handle) {
    ErrorPtr e(rawError);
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
  return ImageData(std::move(impl));
}

const std::string& ImageData::format() const { return impl_->format; }
Size ImageData::size() const { return impl_->size; }
std::size_t ImageData::frameCount() const { return impl_->svg ? 1 : impl_->frames.size(); }
std::vector<int> ImageData::frameDelaysMs() const { return impl_->delaysMs; }
ImageData ImageData::frame(std::size_t index) const {
  return ImageData(impl_, std::min(index, frameCount() - 1));
}

void ImageData::draw(cairo_t* cr, const Rect& rect) const {
  if (rect.width <= 0 || rect.height <= 0) return;
  CairoSave save(cr);
  if (impl_->svg) {
    const RsvgRectangle viewport{rect.x, rect.y, rect.width, rect.height};
    GError* rawError = nullptr;
    if (!rsvg_handle_render_document(impl_->svg.get(), cr, &viewport, &rawError)) ErrorPtr discard(rawError);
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
    if (!options_.isTemplate) {
      data_.draw(dc.cr, self.frame);
      return;
    }
    // A template keeps only its coverage, painted in the foreground colour.
    CairoSave save(dc.cr);
    clipTo(dc.cr, self.frame);
    cairo_push_group(dc.cr);
    data_.draw(dc.cr, self.frame);
    PatternPtr shape(cairo_pop_group(dc.cr));
    const Rgba c = self.env->foreground.resolve(self.env->appearance);
    cairo_set_source_rgba(dc.cr, c.r, c.g, c.b, c.a);
    cairo_mask(dc.cr, shape.get());
  }

  bool containsOwnContent(const RenderNode& self, Point p) const override { return self.frame.contains(p); }

  void describe(const RenderNode& self, base::OrderedJson& out) const override {
    out["format"] = data_.format();
    out["naturalSize"] = {data_.size().width, data_.size().height};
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
