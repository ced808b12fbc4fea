#include "apps/desktop/native/typewright/options.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/decimal.h"
#include "base/text.h"

namespace typewright {
namespace {

constexpr const char* kPasteCommand = "paste-verified";

}  // namespace

Result<Options> parseOptions(std::span<const std::string> args,
                             const std::function<std::optional<std::string>()>& readStandardInput) {
  Options options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const std::string* value = i + 1 < args.size() ? &args[i + 1] : nullptr;
    // Options with a value take the next argument whatever it looks like.
    auto take = [&](std::string& field) -> std::optional<HelperError> {
      if (value == nullptr) return HelperError::missingValue(arg);
      field = *value;
      ++i;
      return std::nullopt;
    };
    std::optional<HelperError> error;
    if (arg == "--command") {
      error = take(options.command);
    } else if (arg == "--text") {
      error = take(options.text);
    } else if (arg == "--target-bundle-id") {
      error = take(options.targetBundleId);
    } else if (arg == "--target-name") {
      error = take(options.targetName);
    } else if (arg == "--key") {
      error = take(options.key);
    } else if (arg == "--with-focused-frame") {
      options.withFocusedFrame = true;
    } else if (arg == "--target-pid") {
      const auto pid = value ? base::parseDecimal<std::int32_t>(*value) : std::nullopt;
      if (!pid) return HelperError::invalidArgument("Invalid --target-pid value");
      options.targetPid = *pid;
      ++i;
    } else if (arg == "--scroll-delta-y") {
      const auto delta = value ? base::parseDecimal<std::int64_t>(*value) : std::nullopt;
      if (!delta) return HelperError::invalidArgument("Invalid --scroll-delta-y value");
      options.scrollDeltaY = *delta;
      ++i;
    } else {
      return HelperError::invalidArgument("Unknown argument: " + arg);
    }
    if (error) return *error;
  }
  if (options.command == kPasteCommand && options.text.empty()) {
    auto text = readStandardInput();
    if (text) options.text = std::move(*text);
    options.textTooLong = !text;
  }
  return options;
}

std::optional<std::string> readStandardInputText(int fd, std::size_t maxBytes) {
  // Read straight into the string, which grows by doubling: never more than twice the text.
  std::string bytes;
  constexpr std::size_t kChunk = 65536;
  for (;;) {
    const std::size_t room = std::min(kChunk, maxBytes + 1 - bytes.size());
    const std::size_t had = bytes.size();
    if (bytes.capacity() < had + room) bytes.reserve(std::max(had + room, 2 * bytes.capacity()));
    bytes.resize(had + room);
    const ssize_t n = ::read(fd, bytes.data() + had, room);
    const int error = errno;
    bytes.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0 && error == EINTR) continue;
    if (n <= 0) break;
    if (bytes.size() > maxBytes) return std::nullopt;
  }
  if (!base::isValidUtf8(bytes)) return std::string();
  return bytes;
}

}  // namespace typewright
