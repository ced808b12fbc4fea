#pragma once
// A display's modes and switching between them: every mode the display offers (with the
// low-resolution duplicates of scaled modes on request), the current one, and configuration
// transactions that change the current mode. Each step of a transaction can fail.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/displays.h"

namespace platform::displays {

struct ModeInfo {
  std::int32_t ioDisplayModeId = 0;
  std::size_t width = 0;   // points
  std::size_t height = 0;  // points
  std::size_t pixelWidth = 0;
  std::size_t pixelHeight = 0;
  double refreshRate = 0;  // Hz; 0 when the display does not say
  std::uint32_t ioFlags = 0;
  bool usableForDesktopGui = true;
};

// Bit of `ioFlags` that marks the display's native resolution.
inline constexpr std::uint32_t kModeNativeFlag = 0x2000000;

struct ModeListOptions {
  bool showDuplicateLowResolutionModes = false;
};

// In the display's own order; none for a display that is not online or offers no list.
std::optional<std::vector<ModeInfo>> copyAllModes(DisplayId display, ModeListOptions options = {});
std::optional<ModeInfo> copyCurrentMode(DisplayId display);

enum class ConfigError : std::int32_t { success = 0, failure = 1000, illegalArgument = 1001, cannotComplete = 1004 };

// How long a completed change lasts.
enum class ConfigureOption : std::int32_t { forAppOnly = 0, forSession = 1, permanently = 2 };

// One transaction. Changes take effect only when completed; a transaction that goes without
// being completed is cancelled.
class Configuration {
 public:
  // None when the system refuses to begin one.
  static std::unique_ptr<Configuration> begin(ConfigError& error);
  virtual ~Configuration() = default;
  virtual ConfigError configureMode(DisplayId display, const ModeInfo& mode) = 0;
  virtual ConfigError complete(ConfigureOption option) = 0;
  virtual void cancel() = 0;
};

}  // namespace platform::displays
