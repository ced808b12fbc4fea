#include "apps/desktop/native/framecast/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace framecast {
namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

// libpng reports errors by longjmp; nothing with a destructor may live between setjmp and the
// calls that can fail, so the work happens in this plain function.
bool writePng(png_structp png, png_infop info, const platform::cursor::Bitmap& bitmap, png_bytep* rows,
              std::string* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, appendBytes, flushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.pixelsWide), static_cast<png_uint_32>(bitmap.pixelsHigh), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<std::string> encodePng(const platform::cursor::Bitmap& bitmap) {
  if (bitmap.pixelsWide == 0 || bitmap.pixelsHigh == 0 ||
      bitmap.rgba.size() != bitmap.pixelsWide * bitmap.pixelsHigh * 4) {
    return std::nullopt;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows(bitmap.pixelsHigh);
  for (std::size_t y = 0; y < rows.size(); ++y) {
    rows[y] = const_cast<png_bytep>(&bitmap.rgba[y * bitmap.pixelsWide * 4]);
  }
  std::string out;
  const bool written = info && writePng(png, info, bitmap, rows.data(), &out);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  if (!written) return std::nullopt;
  return out;
}

}  // namespace framecast
