// Icons of files as the workspace reads them: an application bundle's icon file (an Apple icon
// image, whose renderings of 128 points and more are PNG), named by CFBundleIconFile in its
// Info.plist and kept in Contents/Resources; otherwise a generic icon drawn here.

#include "platform/workspace_icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <optional>
#include <string_view>

#include "base/file.h"
#include "graphics/gobject_handles.h"
#include "platform/sim/codesign_plist.h"
#include "graphics/paths.h"

namespace platform::workspace {
namespace {

namespace fs = std::filesystem;

// Larger files are no icon this reader takes.
constexpr std::uintmax_t kMaxIconFileBytes = 16 << 20;
constexpr std::uintmax_t kMaxPlistBytes = 1 << 20;
// Renderings beyond this side are skipped: what is shown is never larger.
constexpr std::uint32_t kMaxSide = 1024;
constexpr int kGenericSide = 256;

std::uint32_t bigEndian32(std::string_view bytes, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

std::optional<std::string> readBounded(const fs::path& path, std::uintmax_t limit) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const auto size = fs::file_size(path, ec);
  if (ec || size > limit) return std::nullopt;
  return base::readFile(path.string());
}

// The largest square PNG rendering of an icon image, none when it holds no usable one. The
// file is a four-byte "icns" tag and its length, then entries of a four-byte type, a length
// that counts its own eight-byte header, and the data.
std::optional<std::string> largestPng(std::string_view icns) {
  static constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);
  if (icns.size() < 8 || icns.substr(0, 4) != "icns") return std::nullopt;
  const std::size_t end = std::min<std::size_t>(icns.size(), bigEndian32(icns, 4));
  std::optional<std::string_view> best;
  std::uint32_t bestSide = 0;
  for (std::size_t at = 8; at + 8 <= end;) {
    const std::uint32_t length = bigEndian32(icns, at + 4);
    if (length < 8 || length > end - at) break;
    const std::string_view data = icns.substr(at + 8, length - 8);
    // The PNG header's first chunk gives the size: width and height at bytes 16 and 20.
    if (data.size() >= 24 && data.substr(0, 8) == kPngSignature && data.substr(12, 4) == "IHDR") {
      const std::uint32_t width = bigEndian32(data, 16);
      const std::uint32_t height = bigEndian32(data, 20);
      if (width == height && width > bestSide && width <= kMaxSide) {
        best = data;
        bestSide = width;
      }
    }
    at += length;
  }
  if (!best) return std::nullopt;
  return std::string(*best);
}

std::optional<std::string> bundleIcon(const fs::path& bundle) {
  const auto plist = readBounded(bundle / "Contents" / "Info.plist", kMaxPlistBytes);
  if (!plist) return std::nullopt;
  const auto entries = sim::readPlistStrings(*plist);
  if (!entries) return std::nullopt;
  const auto named = entries->find("CFBundleIconFile");
  if (named == entries->end() || named->second.empty()) return std::nullopt;
  // A name, not a path: nothing outside the bundle's resources is read.
  fs::path file(named->second);
  if (file.has_parent_path() || file.filename() != named->second || named->second == "." || named->second == "..") {
    return std::nullopt;
  }
  if (!file.has_extension()) file += ".icns";
  const auto bytes = readBounded(bundle / "Contents" / "Resources" / file, kMaxIconFileBytes);
  if (!bytes) return std::nullopt;
  return largestPng(*bytes);
}

enum class Kind { application, folder, document };

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The system's generic icons: an application's grey tile with its drawing-tools mark, a blue
// folder, a white page with a folded corner.
std::string genericIcon(Kind kind) {
  const graphics::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kGenericSide, kGenericSide));
  const graphics::CairoPtr context(cairo_create(surface.get()));
  cairo_t* cr = context.get();
  const double s = kGenericSide;
  switch (kind) {
    case Kind::application: {
      graphics::addRoundedRect(cr, s * 0.1, s * 0.1, s * 0.8, s * 0.8, s * 0.18);
      cairo_set_source_rgb(cr, 0.80, 0.82, 0.85);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.62, 0.64, 0.68);
      cairo_set_line_width(cr, s * 0.015);
      cairo_stroke(cr);
      // A ruler, a pencil and a brush crossed: the mark of an application without an icon.
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_width(cr, s * 0.06);
      cairo_set_source_rgb(cr, 0.35, 0.37, 0.42);
      cairo_move_to(cr, s * 0.3, s * 0.7);
      cairo_line_to(cr, s * 0.7, s * 0.3);
      cairo_move_to(cr, s * 0.3, s * 0.3);
      cairo_line_to(cr, s * 0.7, s * 0.7);
      cairo_stroke(cr);
      cairo_move_to(cr, s * 0.26, s * 0.5);
      cairo_line_to(cr, s * 0.74, s * 0.5);
      cairo_stroke(cr);
      break;
    }
    case Kind::folder:
      graphics::addRoundedRect(cr, s * 0.08, s * 0.2, s * 0.4, s * 0.2, s * 0.04);
      cairo_set_source_rgb(cr, 0.33, 0.62, 0.92);
      cairo_fill(cr);
      graphics::addRoundedRect(cr, s * 0.08, s * 0.28, s * 0.84, s * 0.56, s * 0.05);
      cairo_set_source_rgb(cr, 0.45, 0.72, 0.96);
      cairo_fill(cr);
      break;
    case Kind::document:
      cairo_move_to(cr, s * 0.2, s * 0.08);
      cairo_line_to(cr, s * 0.62, s * 0.08);
      cairo_line_to(cr, s * 0.8, s * 0.26);
      cairo_line_to(cr, s * 0.8, s * 0.92);
      cairo_line_to(cr, s * 0.2, s * 0.92);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 0.98, 0.98, 0.98);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.7, 0.7, 0.72);
      cairo_set_line_width(cr, s * 0.012);
      cairo_stroke(cr);
      break;
  }
  std::string png;
  cairo_surface_flush(surface.get());
  cairo_surface_write_to_png_stream(surface.get(), appendBytes, &png);
  return png;
}

}  // namespace

FileIcon iconForFile(const std::string& path) {
  std::error_code ec;
  fs::path file = fs::path(path).lexically_normal();
  if (file.filename().empty()) file = file.parent_path();  // "Operilo.app/" names the folder
  if (!fs::is_directory(file, ec)) return {genericIcon(Kind::document), true};
  const bool application = file.extension() == ".app" || fs::is_regular_file(file / "Contents" / "Info.plist", ec);
  if (!application) return {genericIcon(Kind::folder), true};
  if (auto own = bundleIcon(file)) return {std::move(*own), false};
  return {genericIcon(Kind::application), true};
}

}  // namespace platform::workspace
