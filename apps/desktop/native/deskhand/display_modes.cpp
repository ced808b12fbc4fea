#include "apps/desktop/native/deskhand/display_modes.h"

#include <algorithm>
#include <map>

#include "apps/desktop/native/deskhand/entry.h"
#include "base/decimal.h"

namespace deskhand {

namespace displays = platform::displays;

namespace {

std::string sizeKey(const displays::ModeInfo& mode) {
  return std::to_string(mode.width) + "x" + std::to_string(mode.height);
}

// Whether `candidate` takes the place of `chosen` for their common size.
bool replaces(const displays::ModeInfo& chosen, const displays::ModeInfo& candidate, std::int32_t current) {
  if (chosen.ioDisplayModeId == current) return false;
  if (candidate.ioDisplayModeId == current) return true;
  return !(chosen.pixelWidth >= candidate.pixelWidth && chosen.refreshRate >= candidate.refreshRate);
}

int listModes(const std::vector<displays::ModeInfo>& all, const displays::ModeInfo& current, platform::LineWriter& out) {
  base::Json list = base::Json::array();
  for (const auto& mode : distinctModes(all, current)) {
    list.push_back({{"id", std::to_string(mode.ioDisplayModeId)},
                    {"width", mode.width},
                    {"height", mode.height},
                    {"current", mode.ioDisplayModeId == current.ioDisplayModeId},
                    {"native", (mode.ioFlags & displays::kModeNativeFlag) != 0}});
  }
  return out.writeJson(list) ? kExitOk : kExitRefused;
}

int switchMode(displays::DisplayId display, std::span<const std::string> argv,
               const std::vector<displays::ModeInfo>& all, platform::LineWriter& out) {
  if (argv.size() != 4) return kExitRefused;
  const auto wanted = base::parseDecimal<std::uint32_t>(argv[3]);
  if (!wanted) return kExitRefused;
  // The full list, not the distinct one: a mode that lost its size to another is still offered.
  const auto found = std::find_if(all.begin(), all.end(), [&](const displays::ModeInfo& mode) {
    return mode.ioDisplayModeId >= 0 && static_cast<std::uint32_t>(mode.ioDisplayModeId) == *wanted &&
           mode.usableForDesktopGui;
  });
  if (found == all.end()) return kExitRefused;

  displays::ConfigError error = displays::ConfigError::success;
  const auto configuration = displays::Configuration::begin(error);
  if (error != displays::ConfigError::success || !configuration) return kExitSystemChangeFailed;
  if (configuration->configureMode(display, *found) != displays::ConfigError::success) {
    configuration->cancel();
    return kExitSystemChangeFailed;
  }
  // For the login session: the change lasts until logout and is not stored for good.
  if (configuration->complete(displays::ConfigureOption::forSession) != displays::ConfigError::success) {
    return kExitSystemChangeFailed;
  }
  out.writeLine("ready");
  return kExitOk;
}

}  // namespace

std::vector<displays::ModeInfo> distinctModes(const std::vector<displays::ModeInfo>& all,
                                              const displays::ModeInfo& current) {
  std::map<std::string, displays::ModeInfo> chosen;
  for (const auto& mode : all) {
    if (!mode.usableForDesktopGui) continue;
    const auto [it, added] = chosen.try_emplace(sizeKey(mode), mode);
    if (!added && replaces(it->second, mode, current.ioDisplayModeId)) it->second = mode;
  }
  std::vector<displays::ModeInfo> out;
  for (const auto& [key, mode] : chosen) out.push_back(mode);
  std::sort(out.begin(), out.end(), [](const displays::ModeInfo& a, const displays::ModeInfo& b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  });
  return out;
}

int displayModesServe(std::span<const std::string> argv, platform::LineWriter& out) {
  const auto display = base::parseDecimal<displays::DisplayId>(argv[2]);
  if (!display || !displays::isOnline(*display)) return kExitRefused;
  const auto all = displays::copyAllModes(*display, displays::ModeListOptions{.showDuplicateLowResolutionModes = true});
  if (!all) return kExitRefused;
  const auto current = displays::copyCurrentMode(*display);
  if (!current) return kExitRefused;
  if (argv[1] == "--display-modes") return listModes(*all, *current, out);
  return switchMode(*display, argv, *all, out);
}

}  // namespace deskhand
