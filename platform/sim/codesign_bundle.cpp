// Bundles are folders on the real file system; only their Info.plist is read.

#include <filesystem>

#include "base/file.h"
#include "platform/codesign.h"
#include "platform/sim/codesign_plist.h"
#include "platform/sim/codesign_process.h"

namespace platform {

namespace {

std::optional<Bundle> readBundle(std::string_view path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder(path);
  if (!fs::is_directory(folder, ec)) return std::nullopt;
  Bundle bundle;
  bundle.path = std::string(path);
  const auto text = base::readFile((folder / "Contents" / "Info.plist").string());
  if (!text) return bundle;
  const auto entries = sim::readPlistStrings(*text);
  if (!entries) return bundle;
  if (auto it = entries->find("CFBundleIdentifier"); it != entries->end()) bundle.identifier = it->second;
  if (auto it = entries->find("CFBundleExecutable"); it != entries->end() && !it->second.empty() &&
                                                     it->second.find('/') == std::string::npos) {
    const fs::path executable = folder / "Contents" / "MacOS" / it->second;
    if (fs::is_regular_file(executable, ec)) bundle.executable = executable.string();
  }
  return bundle;
}

}  // namespace

std::optional<Bundle> openBundle(std::string_view path) {
  return sim::rememberedFact(&codesign::FactsSnapshot::Facts::bundles, path, [&] { return readBundle(path); });
}

}  // namespace platform
