#include "testkit/bench/frame_check.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "graphics/gobject_handles.h"

namespace testkit::bench {
namespace {

struct Size {
  int width = 0, height = 0;
};

Size sizeOf(cairo_surface_t* s) { return {cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)}; }

}  // namespace

FrameCheck::FrameCheck(std::string name, Tolerance tolerance) : name_(std::move(name)), tolerance_(tolerance) {}

bool FrameCheck::within(const Apart& apart) const {
  if (!apart.mismatch.empty()) return false;
  return static_cast<double>(apart.beyond) <= tolerance_.share * static_cast<double>(apart.pixels);
}

void FrameCheck::compare(std::string_view moment, cairo_surface_t* kit, cairo_surface_t* bare) {
  ++moments_;
  cairo_surface_flush(kit);
  cairo_surface_flush(bare);
  Apart apart;
  apart.moment = moment;
  const Size a = sizeOf(kit), b = sizeOf(bare);
  if (a.width != b.width || a.height != b.height || cairo_image_surface_get_format(kit) != CAIRO_FORMAT_ARGB32 ||
      cairo_image_surface_get_format(bare) != CAIRO_FORMAT_ARGB32) {
    char what[160];
    std::snprintf(what, sizeof what, "the kit's frame is %dx%d pixels, the bare one %dx%d", a.width, a.height,
                  b.width, b.height);
    apart.mismatch = what;
  } else {
    const int strideA = cairo_image_surface_get_stride(kit), strideB = cairo_image_surface_get_stride(bare);
    const unsigned char* pa = cairo_image_surface_get_data(kit);
    const unsigned char* pb = cairo_image_surface_get_data(bare);
    apart.pixels = static_cast<long>(a.width) * a.height;
    for (int y = 0; y < a.height; ++y) {
      const unsigned char* rowA = pa + static_cast<std::ptrdiff_t>(y) * strideA;
      const unsigned char* rowB = pb + static_cast<std::ptrdiff_t>(y) * strideB;
      for (int x = 0; x < 4 * a.width; x += 4) {
        int most = 0;
        for (int c = 0; c < 4; ++c) most = std::max(most, std::abs(int{rowA[x + c]} - int{rowB[x + c]}));
        apart.largest = std::max(apart.largest, most);
        if (most > tolerance_.levels) ++apart.beyond;
      }
    }
  }
  const auto rank = [this](const Apart& d) {
    return std::tuple(!d.mismatch.empty(), !within(d), d.beyond, d.largest);
  };
  if (farthest_ && rank(apart) <= rank(*farthest_)) return;
  farthest_ = apart;
  const auto keep = [](cairo_surface_t* s) {
    const Size size = sizeOf(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    return Frame{size.width, size.height, stride,
                 std::vector<std::uint8_t>(data, data + static_cast<std::ptrdiff_t>(stride) * size.height)};
  };
  kit_ = keep(kit);
  bare_ = keep(bare);
}

bool FrameCheck::verdict(const std::optional<std::string>& folder) const {
  if (!farthest_) {
    std::fprintf(stderr, "%s: no frames were compared\n", name_.c_str());
    return false;
  }
  const Apart& d = *farthest_;
  const bool ok = within(d);
  if (!d.mismatch.empty()) {
    std::fprintf(stderr, "%s: %s (%s)\n", name_.c_str(), d.mismatch.c_str(), d.moment.c_str());
  } else {
    std::printf("frames of %s: %d moments; at most %ld of %ld pixels (%.3f%%) beyond %d levels, %d levels at most (%s); "
                "allowed %.3f%%\n",
                name_.c_str(), moments_, d.beyond, d.pixels, 100.0 * static_cast<double>(d.beyond) / static_cast<double>(d.pixels),
                tolerance_.levels, d.largest, d.moment.c_str(), 100.0 * tolerance_.share);
    if (!ok) {
      std::fprintf(stderr,
                   "%s: the kit and the bare program draw different frames (%s); the bare side no longer "
                   "matches the kit's layout. Look at both with --write-frames DIR.\n",
                   name_.c_str(), d.moment.c_str());
    }
  }
  std::fflush(stdout);
  if (folder) {
    const auto write = [&](const Frame& f, const char* side) {
      if (f.pixels.empty()) return;
      // Cairo reads the kept bytes; it neither owns nor changes them.
      graphics::SurfacePtr s(cairo_image_surface_create_for_data(const_cast<unsigned char*>(f.pixels.data()), CAIRO_FORMAT_ARGB32,
                                                       f.width, f.height, f.stride));
      const std::string file = *folder + "/" + name_ + "-" + side + ".png";
      if (cairo_surface_write_to_png(s.get(), file.c_str()) != CAIRO_STATUS_SUCCESS)
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
    };
    write(kit_, "kit");
    write(bare_, "bare");
    if (!kit_.pixels.empty() && kit_.width == bare_.width && kit_.height == bare_.height) {
      // Where the two differ by more than the tolerance's levels, in red over a faded kit frame.
      Frame apart = kit_;
      for (int y = 0; y < apart.height; ++y) {
        for (int x = 0; x < 4 * apart.width; x += 4) {
          const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(apart.stride) + static_cast<std::size_t>(x);
          int most = 0;
          for (std::size_t c = 0; c < 4; ++c) most = std::max(most, std::abs(int{kit_.pixels[at + c]} - int{bare_.pixels[at + c]}));
          const bool beyond = most > tolerance_.levels;
          // Premultiplied BGRA: red where apart, a quarter of the kit's frame elsewhere.
          for (std::size_t c = 0; c < 3; ++c) apart.pixels[at + c] = beyond ? (c == 2 ? 255 : 0) : apart.pixels[at + c] / 4;
          apart.pixels[at + 3] = beyond ? 255 : apart.pixels[at + 3] / 4;
        }
      }
      write(apart, "apart");
    }
  }
  return ok;
}

}  // namespace testkit::bench
