#pragma once
// Finding barcodes in an image, as the system's vision framework does: each symbol found
// with its payload and where it lies.

#include <optional>
#include <string>
#include <vector>

#include "platform/image_source.h"

namespace platform::vision {

enum class Symbology { qr, aztec, dataMatrix, pdf417, code128, code39, ean13 };

// Normalised to the image's width and height (0 to 1), origin at the bottom-left corner.
struct NormalizedRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct BarcodeObservation {
  Symbology symbology = Symbology::qr;
  std::optional<std::string> payload;  // none when the symbol's data is not text; may be empty
  NormalizedRect boundingBox;
};

// The symbols of the given kinds, in the order the detector reports them; none when the
// detection itself fails.
std::optional<std::vector<BarcodeObservation>> detectBarcodes(const images::Image& image,
                                                              const std::vector<Symbology>& symbologies);

}  // namespace platform::vision
