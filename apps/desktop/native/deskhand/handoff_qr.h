#pragma once
// `deskhand --handoff-qr`: an image's length on a line and its bytes in, the QR codes found in
// it out, as one JSON line.

#include <string>
#include <vector>

#include "apps/desktop/native/deskhand/handoff_ax.h"
#include "platform/barcodes.h"
#include "platform/host_stream.h"

namespace deskhand::handoff {

inline constexpr std::size_t kQrLengthFieldLimit = 13;
inline constexpr std::size_t kQrMaxImageBytes = 24 * 1024 * 1024;
inline constexpr std::size_t kQrReadBlock = 65536;
inline constexpr std::size_t kQrMaxCodes = 8;
inline constexpr std::size_t kQrMaxPayloadUnits = 2048;
// Well above an 8K screen, and bounded, so that a file that declares enormous dimensions is
// refused before anything is decoded.
inline constexpr std::size_t kQrMaxImagePixels = 40'000'000;

// Reads the request from descriptor `in`, writes the reply; returns the exit status.
int serveQr(int in, platform::LineWriter& out);

// The QR codes of an image, each {"text", "box"} with the box in top-left normalised
// coordinates; empty for anything that is not a decodable image.
base::Json detectQr(std::string bytes);

// The codes the reply lists, in the detector's order: each text once, none empty or longer
// than the payload limit, at most the code limit.
base::Json codesFrom(const std::vector<platform::vision::BarcodeObservation>& observations);

}  // namespace deskhand::handoff
