#include "apps/desktop/native/framecast/capture_options.h"

#include <cstdlib>
#include <limits>
#include <string_view>

#include "base/decimal.h"

namespace framecast {
namespace {

constexpr std::string_view kWindowPrefix = "window:";
constexpr std::uint64_t kMaxDimLimit = 8192;
constexpr std::uint64_t kMinBytes = 100'000;
constexpr std::uint64_t kMaxBytesLimit = 4'000'000;

// A whole decimal number below 2^32 (an identifier).
std::optional<std::uint32_t> parseIdentifier(std::string_view text) {
  const auto value = base::parseDecimal<std::uint64_t>(text);
  if (!value || *value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

// The C library's reading of a decimal fraction: leading text that is not a number reads as 0
// and trailing text is ignored.
double readDouble(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// The C library's reading of a signed long, trailing text ignored; its value taken as the
// unsigned number of the same bits, so that a negative one is larger than any limit.
std::uint64_t readLongAsUnsigned(const std::string& text) {
  return static_cast<std::uint64_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

std::optional<CaptureOptions> parseCaptureArguments(std::span<const std::string> args) {
  const std::size_t count = args.size();
  CaptureOptions options;
  bool longForm = false;
  if (count == 6 || count == 7) {
    if (args[1] == "cursor-overlay-demand") {
      longForm = true;
      options.onDemand = true;
    } else if (args[1] == "cursor-overlay") {
      longForm = true;
    }
  }
  if (!longForm && count != 1 && count != 2) return std::nullopt;
  options.cursorOverlay = longForm;

  const bool hasTarget = longForm ? count == 7 : count == 2;
  const std::string_view target = hasTarget ? std::string_view(args[count - 1]) : std::string_view();
  if (target.starts_with(kWindowPrefix)) {
    if (!longForm) return std::nullopt;
    const auto window = parseIdentifier(target.substr(kWindowPrefix.size()));
    if (!window || *window == 0) return std::nullopt;
    options.windowId = *window;
  } else {
    options.excludeIds = std::string(target);
  }

  if (longForm) {
    options.fps = args[2] == "60" ? 60 : 30;
    options.quality = readDouble(args[3]);
    if (!(options.quality >= 0.1 && options.quality <= 1.0)) return std::nullopt;
    options.maxDim = readLongAsUnsigned(args[4]);
    options.maxBytes = readLongAsUnsigned(args[5]);
  }
  if (options.maxDim > kMaxDimLimit) return std::nullopt;
  if (options.maxBytes < kMinBytes || options.maxBytes > kMaxBytesLimit) return std::nullopt;

  const auto display = parseIdentifier(args[0]);
  if (!display) return std::nullopt;
  options.displayId = *display;
  return options;
}

}  // namespace framecast
