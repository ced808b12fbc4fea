#pragma once
// Test images made at test time: barcodes drawn by ZXing's writer on a white canvas, saved in
// the common file formats by gdk-pixbuf.

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <cstdint>
#include <string>
#include <vector>

namespace deskhand_test {

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), grey_(static_cast<std::size_t>(width * height), 255) {}

  // The symbol with `scale` pixels per module, its top-left corner at (x, y); returns its size.
  int draw(ZXing::BarcodeFormat format, const std::string& text, int x, int y, int scale) {
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(format).setMargin(0).setEncoding(ZXing::CharacterSet::UTF8).encode(
        text, format == ZXing::BarcodeFormat::Code128 ? 120 : 0, format == ZXing::BarcodeFormat::Code128 ? 30 : 0);
    for (int my = 0; my < matrix.height(); ++my) {
      for (int mx = 0; mx < matrix.width(); ++mx) {
        if (!matrix.get(mx, my)) continue;
        for (int dy = 0; dy < scale; ++dy) {
          for (int dx = 0; dx < scale; ++dx) {
            const int px = x + mx * scale + dx, py = y + my * scale + dy;
            if (px < width_ && py < height_) grey_[static_cast<std::size_t>(py * width_ + px)] = 0;
          }
        }
      }
    }
    return matrix.width() * scale;
  }

  // "png", "jpeg", "bmp" or "tiff".
  std::string encode(const char* type) const {
    std::vector<guchar> rgb;
    rgb.reserve(grey_.size() * 3);
    for (const auto v : grey_) rgb.insert(rgb.end(), {v, v, v});
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_data(rgb.data(), GDK_COLORSPACE_RGB, FALSE, 8, width_, height_, width_ * 3,
                                                 nullptr, nullptr);
    gchar* buffer = nullptr;
    gsize size = 0;
    GError* error = nullptr;
    const bool saved = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, type, &error, nullptr);
    if (error) g_error_free(error);
    g_object_unref(pixbuf);
    std::string out = saved ? std::string(buffer, size) : std::string();
    g_free(buffer);
    return out;
  }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> grey_;
};

// The checksum of a PNG chunk (CRC-32, reflected, polynomial 0xEDB88320).
inline std::uint32_t pngCrc(const char* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= static_cast<unsigned char>(data[i]);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

// A real PNG whose header is rewritten to declare other dimensions (its checksum kept right),
// while its data stays that of the small image.
inline std::string pngDeclaring(std::uint32_t width, std::uint32_t height) {
  std::string png = Canvas(8, 8).encode("png");
  const std::size_t ihdr = 8 + 4;  // after the signature and the chunk's length
  for (int i = 0; i < 4; ++i) {
    png[ihdr + 4 + static_cast<std::size_t>(i)] = static_cast<char>((width >> (24 - 8 * i)) & 0xFF);
    png[ihdr + 8 + static_cast<std::size_t>(i)] = static_cast<char>((height >> (24 - 8 * i)) & 0xFF);
  }
  const std::uint32_t crc = pngCrc(png.data() + ihdr, 4 + 13);
  for (int i = 0; i < 4; ++i) {
    png[ihdr + 17 + static_cast<std::size_t>(i)] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
  }
  return png;
}

}  // namespace deskhand_test
