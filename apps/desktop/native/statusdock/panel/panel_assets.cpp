#include "apps/desktop/native/statusdock/panel/panel_assets.h"

#include <cerrno>
#include <cstdlib>

namespace statusdock::panel {

const ui::ImageData* WordmarkImages::image(bool wantDark) const {
  const auto& wanted = wantDark ? dark : light;
  const auto& other = wantDark ? light : dark;
  if (wanted) return &*wanted;
  if (other) return &*other;
  return nullptr;
}

std::string PanelAssets::directory(const char* environmentValue, const std::vector<std::string>& args) {
  if (environmentValue) return environmentValue;
  if (args.empty()) return {};
  const std::string& program = args.front();
  const std::size_t slash = program.rfind('/');
  if (slash == std::string::npos) return {};
  return program.substr(0, slash == 0 ? 1 : slash);
}

std::string PanelAssets::path(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

PanelAssets PanelAssets::load(std::string dir) {
  PanelAssets assets;
  assets.numbers = NumFont::registerFaces(dir);
  assets.wordmark.light = ui::ImageData::fromFile(path(dir, "wordmark-light.png"));
  assets.wordmark.dark = ui::ImageData::fromFile(path(dir, "wordmark-dark.png"));
  assets.dir = std::move(dir);
  return assets;
}

const PanelAssets& PanelAssets::process() {
  // The C library keeps the first argument as the program was started with it.
  static const PanelAssets assets =
      load(directory(std::getenv("TAVIK_MENUBAR_ASSET_DIR"), {program_invocation_name}));
  return assets;
}

}  // namespace statusdock::panel
