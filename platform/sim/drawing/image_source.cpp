// The system image decoder, played by gdk-pixbuf. The dimensions are read first, with the
// loader stopped as soon as the header has told them, so that an image is decoded only once
// its pixel count is known to be within the caller's bound.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "graphics/gobject_handles.h"
#include "platform/image_source.h"

namespace platform::images {
namespace {

constexpr std::size_t kChunk = 65536;

struct LoaderDeleter {
  void operator()(GdkPixbufLoader* loader) const {
    // Closing a loader that stopped early reports an error nobody needs.
    GError* error = nullptr;
    gdk_pixbuf_loader_close(loader, &error);
    if (error) g_error_free(error);
    g_object_unref(loader);
  }
};
using Loader = std::unique_ptr<GdkPixbufLoader, LoaderDeleter>;

struct Header {
  int width = 0;
  int height = 0;
  bool known = false;
  std::size_t maxPixels = 0;  // 0: stop at the header
};

void onSizePrepared(GdkPixbufLoader* loader, int width, int height, gpointer data) {
  auto* header = static_cast<Header*>(data);
  header->width = width;
  header->height = height;
  header->known = true;
  const auto pixels = static_cast<unsigned long long>(std::max(width, 0)) * static_cast<unsigned long long>(std::max(height, 0));
  // A size of 0 x 0 makes the format's module stop before it allocates anything.
  if (header->maxPixels == 0 || width <= 0 || height <= 0 || pixels > header->maxPixels) {
    gdk_pixbuf_loader_set_size(loader, 0, 0);
  }
}

// Feeds the bytes in chunks until the loader fails or, when only the header is wanted, it
// has told the size. Returns whether every write succeeded.
bool feed(GdkPixbufLoader* loader, std::string_view bytes, const Header& header, bool headerOnly) {
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    const std::size_t n = std::min(kChunk, bytes.size() - at);
    GError* error = nullptr;
    const bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data() + at), n, &error);
    if (error) g_error_free(error);
    if (!ok) return false;
    if (headerOnly && header.known) return true;
  }
  return true;
}

Loader newLoader(Header& header) {
  Loader loader(gdk_pixbuf_loader_new());
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(onSizePrepared), &header);
  return loader;
}

bool isGif(std::string_view b) { return b.starts_with("GIF87a") || b.starts_with("GIF89a"); }

// The display times of a GIF's images, one per image, read from its graphic control extensions.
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

std::optional<Image> imageOf(GdkPixbuf* pixbuf, std::size_t maxPixels) {
  if (!pixbuf || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) return std::nullopt;
  const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  if (w <= 0 || h <= 0 || (channels != 3 && channels != 4)) return std::nullopt;
  if (static_cast<std::size_t>(w) > maxPixels / static_cast<std::size_t>(h)) return std::nullopt;
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guint8* src = gdk_pixbuf_read_pixels(pixbuf);
  Image image{static_cast<std::size_t>(w), static_cast<std::size_t>(h), {}};
  image.rgba.resize(image.width * image.height * 4);
  std::uint8_t* dst = image.rgba.data();
  for (int y = 0; y < h; ++y) {
    const guint8* row = src + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < w; ++x, row += channels, dst += 4) {
      dst[0] = row[0];
      dst[1] = row[1];
      dst[2] = row[2];
      dst[3] = channels == 4 ? row[3] : 255;
    }
  }
  return image;
}

}  // namespace

std::optional<ImageSource> ImageSource::create(std::string bytes) {
  if (bytes.empty()) return std::nullopt;
  Header header;
  {
    Loader loader = newLoader(header);
    feed(loader.get(), bytes, header, true);
  }
  if (!header.known || header.width <= 0 || header.height <= 0) return std::nullopt;
  const auto width = static_cast<std::size_t>(header.width), height = static_cast<std::size_t>(header.height);
  return ImageSource(std::move(bytes), width, height);
}

std::size_t ImageSource::imageCount() const {
  if (!isGif(bytes_)) return 1;
  return std::max<std::size_t>(gifDelays(bytes_).size(), 1);
}

// Loads the whole file, unless its canvas has more than `maxPixels` pixels; none when it fails.
static Loader loaded(const std::string& bytes, std::size_t maxPixels, Header& header) {
  header.maxPixels = maxPixels;
  Loader loader = newLoader(header);
  if (!feed(loader.get(), bytes, header, false)) return nullptr;
  GError* error = nullptr;
  const bool closed = gdk_pixbuf_loader_close(loader.get(), &error);
  if (error) g_error_free(error);
  if (!closed) return nullptr;
  return loader;
}

std::optional<Image> ImageSource::imageAt(std::size_t index, std::size_t maxPixels) const {
  if (index >= imageCount() || maxPixels == 0 || width_ > maxPixels / height_) return std::nullopt;
  if (index > 0) {
    // A later frame is drawn over those before it: they are decoded too, within the same bound.
    auto all = frames(maxPixels);
    if (!all || index >= all->size()) return std::nullopt;
    return std::move((*all)[index].image);
  }
  Header header;
  Loader loader = loaded(bytes_, maxPixels, header);
  if (!loader) return std::nullopt;
  // The first frame of an animation, the only image of a still.
  return imageOf(gdk_pixbuf_loader_get_pixbuf(loader.get()), maxPixels);
}

std::optional<std::vector<Frame>> ImageSource::frames(std::size_t maxPixels) const {
  const std::size_t count = imageCount();
  // Every frame is kept at the canvas's size, so together they cost the canvas times their count.
  if (maxPixels == 0 || width_ > maxPixels / height_ || width_ * height_ > maxPixels / count) return std::nullopt;
  const std::size_t perImage = width_ * height_;
  Header header;
  Loader loader = loaded(bytes_, perImage, header);
  if (!loader) return std::nullopt;
  std::vector<Frame> frames;
  if (!isGif(bytes_)) {
    auto image = imageOf(gdk_pixbuf_loader_get_pixbuf(loader.get()), perImage);
    if (!image) return std::nullopt;
    frames.push_back({std::move(*image), 0});
    return frames;
  }
  GdkPixbufAnimation* animation = gdk_pixbuf_loader_get_animation(loader.get());
  const std::vector<int> delays = gifDelays(bytes_);
  if (!animation || delays.empty()) return std::nullopt;
  // Stepping through an animation still takes the old time type.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GTimeVal start{0, 0};
  const graphics::GObjectPtr<GdkPixbufAnimationIter> iter(gdk_pixbuf_animation_get_iter(animation, &start));
  GTimeVal now = start;
  for (std::size_t f = 0; f < delays.size(); ++f) {
    auto image = imageOf(gdk_pixbuf_animation_iter_get_pixbuf(iter.get()), perImage);
    if (!image) return std::nullopt;
    frames.push_back({std::move(*image), delays[f]});
    const int step = gdk_pixbuf_animation_iter_get_delay_time(iter.get());
    if (step < 0) break;  // a still image
    g_time_val_add(&now, static_cast<glong>(step) * 1000);
    gdk_pixbuf_animation_iter_advance(iter.get(), &now);
  }
  G_GNUC_END_IGNORE_DEPRECATIONS
  return frames;
}

}  // namespace platform::images
