#pragma once
// The command line of framecast: which display or window to capture, how, and within which
// limits. Two forms, told apart by the argument count and the second argument:
//   short: <display> [<exclusion list>]
//   long:  <display> cursor-overlay|cursor-overlay-demand <fps> <quality> <maxDim> <maxBytes> [<target>]

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace framecast {

struct CaptureOptions {
  std::uint32_t displayId = 0;
  // The long form: JSON lines with cursor metadata, the encoder's retry ladders, a larger
  // size limit, and frames captured without the pointer drawn in.
  bool cursorOverlay = false;
  // Encode a frame only when one is requested.
  bool onDemand = false;
  std::uint32_t windowId = 0;  // 0: no window target
  std::string excludeIds;      // comma-separated window numbers to hide; empty: none
  int fps = 15;
  double quality = 0.55;
  std::uint64_t maxDim = 0;  // 0: not given
  std::uint64_t maxBytes = 180'000;

  bool operator==(const CaptureOptions&) const = default;
};

// The options, or none when the command line is refused (the program then ends with code 2).
// `args` are the arguments after the program name. Whether the display is online is the
// caller's to check.
std::optional<CaptureOptions> parseCaptureArguments(std::span<const std::string> args);

}  // namespace framecast
