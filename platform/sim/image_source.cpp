// The system image decoder, played by gdk-pixbuf. The dimensions are read first, with the
// loader stopped as soon as the header has told them, so that an image is decoded only once
// its pixel count is known to be within the caller's bound.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <memory>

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

std::optional<Image> ImageSource::imageAt(std::size_t index, std::size_t maxPixels) const {
  if (index != 0 || maxPixels == 0 || width_ > maxPixels / height_) return std::nullopt;
  Header header;
  header.maxPixels = maxPixels;
  Loader loader = newLoader(header);
  if (!feed(loader.get(), bytes_, header, false)) return std::nullopt;
  GError* error = nullptr;
  const bool closed = gdk_pixbuf_loader_close(loader.get(), &error);
  if (error) g_error_free(error);
  if (!closed) return std::nullopt;
  // The first frame of an animation, the only image of a still.
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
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

}  // namespace platform::images
