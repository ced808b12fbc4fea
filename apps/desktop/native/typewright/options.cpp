#include "apps/desktop/native/typewright/options.h"

#include <unistd.h>

#include <array>
#include <cerrno>

#include "base/decimal.h"
#include "base/text.h"

namespace typewright {
namespace {

constexpr const char* kPasteCommand = "paste-verified";

}  // namespace

Result<Options> parseOptions(std::span<const std::string> args, const std::function<std::string()>& readStandardInput) {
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
  if (options.command == kPasteCommand && options.text.empty()) options.text = readStandardInput();
  return options;
}

std::string readStandardInputText(int fd) {
  std::string bytes;
  std::array<char, 65536> buffer{};
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n > 0) {
      bytes.append(buffer.data(), static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  return base::isValidUtf8(bytes) ? bytes : std::string();
}

}  // namespace typewright
