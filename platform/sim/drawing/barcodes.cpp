// The system barcode detector, played by ZXing. The image is flattened onto white and read as
// luminance; each symbol's corners give its bounding box, turned into the detector's
// normalised bottom-left space.

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <exception>

#include "platform/barcodes.h"

namespace platform::vision {
namespace {

ZXing::BarcodeFormat formatOf(Symbology symbology) {
  switch (symbology) {
    case Symbology::qr: return ZXing::BarcodeFormat::QRCode;
    case Symbology::aztec: return ZXing::BarcodeFormat::Aztec;
    case Symbology::dataMatrix: return ZXing::BarcodeFormat::DataMatrix;
    case Symbology::pdf417: return ZXing::BarcodeFormat::PDF417;
    case Symbology::code128: return ZXing::BarcodeFormat::Code128;
    case Symbology::code39: return ZXing::BarcodeFormat::Code39;
    case Symbology::ean13: return ZXing::BarcodeFormat::EAN13;
  }
  return ZXing::BarcodeFormat::None;
}

std::optional<Symbology> symbologyOf(ZXing::BarcodeFormat format) {
  for (const auto s : {Symbology::qr, Symbology::aztec, Symbology::dataMatrix, Symbology::pdf417, Symbology::code128,
                       Symbology::code39, Symbology::ean13}) {
    if (formatOf(s) == format) return s;
  }
  return std::nullopt;
}

std::vector<std::uint8_t> luminance(const images::Image& image) {
  std::vector<std::uint8_t> out(image.width * image.height);
  const std::uint8_t* p = image.rgba.data();
  for (std::size_t i = 0; i < out.size(); ++i, p += 4) {
    const unsigned a = p[3];
    const unsigned grey = (299u * p[0] + 587u * p[1] + 114u * p[2]) / 1000u;
    out[i] = static_cast<std::uint8_t>((grey * a + 255u * (255u - a)) / 255u);
  }
  return out;
}

}  // namespace

std::optional<std::vector<BarcodeObservation>> detectBarcodes(const images::Image& image,
                                                              const std::vector<Symbology>& symbologies) {
  if (image.width == 0 || image.height == 0 || image.rgba.size() != image.width * image.height * 4) return std::nullopt;
  if (image.width > static_cast<std::size_t>(INT32_MAX) || image.height > static_cast<std::size_t>(INT32_MAX)) {
    return std::nullopt;
  }
  ZXing::BarcodeFormats formats;
  for (const auto s : symbologies) formats |= formatOf(s);
  if (formats.empty()) return std::vector<BarcodeObservation>{};
  try {
    const auto grey = luminance(image);
    const ZXing::ImageView view(grey.data(), static_cast<int>(image.width), static_cast<int>(image.height),
                                ZXing::ImageFormat::Lum);
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const double w = static_cast<double>(image.width), h = static_cast<double>(image.height);
    std::vector<BarcodeObservation> out;
    for (const auto& result : ZXing::ReadBarcodes(view, hints)) {
      if (!result.isValid()) continue;
      const auto symbology = symbologyOf(result.format());
      if (!symbology) continue;
      const auto& corners = result.position();
      double minX = w, minY = h, maxX = 0, maxY = 0;
      for (const auto& corner : corners) {
        minX = std::min(minX, static_cast<double>(corner.x));
        maxX = std::max(maxX, static_cast<double>(corner.x));
        minY = std::min(minY, static_cast<double>(corner.y));
        maxY = std::max(maxY, static_cast<double>(corner.y));
      }
      BarcodeObservation observation;
      observation.symbology = *symbology;
      observation.payload = result.text();
      observation.boundingBox = {minX / w, 1 - maxY / h, (maxX - minX) / w, (maxY - minY) / h};
      out.push_back(std::move(observation));
    }
    return out;
  } catch (const std::exception&) {
    // The detector's own failures (memory above all) are a failed request, not a crash.
    return std::nullopt;
  }
}

}  // namespace platform::vision
