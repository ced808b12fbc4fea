#include "ui/gallery/sample_images.h"

#include <algorithm>

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include "graphics/gobject_handles.h"

namespace ui::samples {
namespace {

graphics::SurfacePtr gradientSurface(int width, int height) {
  graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  graphics::CairoPtr cr(cairo_create(surface.get()));
  graphics::PatternPtr pattern(cairo_pattern_create_linear(0, 0, width, height));
  cairo_pattern_add_color_stop_rgb(pattern.get(), 0, 0.98, 0.45, 0.2);
  cairo_pattern_add_color_stop_rgb(pattern.get(), 1, 0.2, 0.35, 0.95);
  cairo_set_source(cr.get(), pattern.get());
  cairo_paint(cr.get());
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_arc(cr.get(), width * 0.5, height * 0.5, std::min(width, height) * 0.25, 0, 6.2832);
  cairo_fill(cr.get());
  cairo_surface_flush(surface.get());
  return surface;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string gradientPng(int width, int height) {
  std::string out;
  cairo_surface_write_to_png_stream(gradientSurface(width, height).get(), appendBytes, &out);
  return out;
}

std::string gradientJpeg(int width, int height) {
  graphics::SurfacePtr surface = gradientSurface(width, height);
  graphics::GObjectPtr<GdkPixbuf> pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height));
  const unsigned char* src = cairo_image_surface_get_data(surface.get());
  const int srcStride = cairo_image_surface_get_stride(surface.get());
  guchar* dst = gdk_pixbuf_get_pixels(pixbuf.get());
  const int dstStride = gdk_pixbuf_get_rowstride(pixbuf.get());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = 0;
      std::copy_n(src + y * srcStride + x * 4, 4, reinterpret_cast<unsigned char*>(&p));
      guchar* d = dst + y * dstStride + x * 3;
      d[0] = static_cast<guchar>((p >> 16) & 0xff);
      d[1] = static_cast<guchar>((p >> 8) & 0xff);
      d[2] = static_cast<guchar>(p & 0xff);
    }
  gchar* buffer = nullptr;
  gsize size = 0;
  if (!gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, "jpeg", nullptr, "quality", "92", nullptr)) return {};
  std::string out(buffer, size);
  g_free(buffer);
  return out;
}

std::string solidGif(int width, int height, const std::vector<GifFrame>& frames) {
  std::string out = "GIF89a";
  auto u16 = [&out](int v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
  };
  u16(width);
  u16(height);
  out.push_back(static_cast<char>(0xF1));  // global table of 4 colours
  out.push_back(0);
  out.push_back(0);
  std::vector<std::uint32_t> palette;
  for (const auto& f : frames)
    if (std::find(palette.begin(), palette.end(), f.rgb) == palette.end() && palette.size() < 4) palette.push_back(f.rgb);
  palette.resize(4, 0);
  for (auto rgb : palette) {
    out.push_back(static_cast<char>((rgb >> 16) & 0xff));
    out.push_back(static_cast<char>((rgb >> 8) & 0xff));
    out.push_back(static_cast<char>(rgb & 0xff));
  }
  // Loop forever.
  out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
  for (const auto& f : frames) {
    const int index = static_cast<int>(std::find(palette.begin(), palette.end(), f.rgb) - palette.begin()) & 3;
    out += std::string("\x21\xF9\x04\x00", 4);
    u16(f.delayCentiseconds);
    out += std::string("\x00\x00", 2);
    out.push_back(0x2C);
    u16(0);
    u16(0);
    u16(width);
    u16(height);
    out.push_back(0);
    out.push_back(2);  // minimum code size
    // Codes of three bits: a clear code before every two pixels keeps the table, and so the
    // code width, from growing.
    std::string data;
    unsigned bits = 0, count = 0;
    auto emit = [&](unsigned code) {
      bits |= code << count;
      count += 3;
      while (count >= 8) {
        data.push_back(static_cast<char>(bits & 0xff));
        bits >>= 8;
        count -= 8;
      }
    };
    const int pixels = width * height;
    for (int i = 0; i < pixels; ++i) {
      if (i % 2 == 0) emit(4);
      emit(static_cast<unsigned>(index));
    }
    emit(5);
    if (count > 0) data.push_back(static_cast<char>(bits & 0xff));
    for (std::size_t at = 0; at < data.size(); at += 255) {
      const std::size_t n = std::min<std::size_t>(255, data.size() - at);
      out.push_back(static_cast<char>(n));
      out.append(data, at, n);
    }
    out.push_back(0);
  }
  out.push_back(0x3B);
  return out;
}

const char* const kBadgeSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">
  <defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="#34c759"/><stop offset="1" stop-color="#0a84ff"/></linearGradient></defs>
  <rect x="2" y="2" width="44" height="44" rx="12" fill="url(#g)"/>
  <path d="M14 25 l7 7 l13 -15" fill="none" stroke="white" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>
</svg>)svg";

}  // namespace ui::samples
