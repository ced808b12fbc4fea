#include "apps/desktop/native/deskhand/handoff_qr.h"

#include <unistd.h>

#include <set>
#include <vector>

#include "apps/desktop/native/deskhand/handoff_exchange.h"
#include "base/decimal.h"
#include "base/text.h"
#include "platform/image_source.h"

namespace deskhand::handoff {

namespace {

// One byte per read, so that no image byte is taken for the field; at most the field's limit.
std::string readLengthField(int in) {
  std::string field;
  while (field.size() < kQrLengthFieldLimit) {
    char byte = 0;
    if (::read(in, &byte, 1) != 1 || byte == '\n') break;
    field.push_back(byte);
  }
  return field;
}

std::optional<std::size_t> parseLength(const std::string& field) {
  if (!base::isValidUtf8(field)) return std::nullopt;
  const auto n = base::parseDecimal<std::int64_t>(field);
  if (!n || *n < 1 || static_cast<std::uint64_t>(*n) > kQrMaxImageBytes) return std::nullopt;
  return static_cast<std::size_t>(*n);
}

// Exactly `n` bytes through one reused buffer; fewer when the input ends or fails first.
std::string readImage(int in, std::size_t n) {
  std::vector<char> buffer(kQrReadBlock);
  std::string bytes;
  while (bytes.size() < n) {
    const ssize_t got = ::read(in, buffer.data(), std::min(kQrReadBlock, n - bytes.size()));
    if (got <= 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return bytes;
}

}  // namespace

base::Json codesFrom(const std::vector<platform::vision::BarcodeObservation>& observations) {
  base::Json codes = base::Json::array();
  std::set<std::string> seen;
  for (const auto& observation : observations) {
    if (!observation.payload || observation.payload->empty()) continue;
    const auto units = base::utf16Length(*observation.payload);
    if (!units || *units > kQrMaxPayloadUnits) continue;
    if (!seen.insert(*observation.payload).second) continue;
    // The detector's origin is the bottom-left corner, the reply's the top-left one.
    const auto& box = observation.boundingBox;
    codes.push_back({{"text", *observation.payload},
                     {"box", {box.x, 1 - (box.y + box.height), box.width, box.height}}});
    if (codes.size() == kQrMaxCodes) break;
  }
  return codes;
}

base::Json detectQr(std::string bytes) {
  const auto source = platform::images::ImageSource::create(std::move(bytes));
  if (!source) return base::Json::array();
  const auto image = source->imageAt(0, kQrMaxImagePixels);
  if (!image) return base::Json::array();
  const auto observations = platform::vision::detectBarcodes(*image, {platform::vision::Symbology::qr});
  if (!observations) return base::Json::array();
  return codesFrom(*observations);
}

int serveQr(int in, platform::LineWriter& out) {
  const auto n = parseLength(readLengthField(in));
  if (!n) return respond(errorReply("invalid"), out);
  std::string bytes = readImage(in, *n);
  if (bytes.size() < *n) return respond(errorReply("unavailable"), out);
  return respond(Reply{{"codes", detectQr(std::move(bytes))}}, out);
}

}  // namespace deskhand::handoff
