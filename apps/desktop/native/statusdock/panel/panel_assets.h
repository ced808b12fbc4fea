#pragma once
// The files that ship beside the program: the three number faces and the two wordmark
// pictures, found in one asset directory and loaded once at launch.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/statusdock/panel/num_font.h"
#include "ui/environment.h"
#include "ui/image.h"

namespace statusdock::panel {

struct WordmarkImages {
  std::optional<ui::ImageData> light;  // "wordmark-light.png"
  std::optional<ui::ImageData> dark;   // "wordmark-dark.png"

  // The form asked for, else the other one; none when neither file was loaded.
  const ui::ImageData* image(bool dark) const;
};

struct PanelAssets {
  std::string dir;
  NumFont numbers = NumFont::unavailable();
  WordmarkImages wordmark;

  // TAVIK_MENUBAR_ASSET_DIR's value when it is set (even empty); otherwise the program's own
  // directory (the first argument without its last component); with no arguments, empty.
  static std::string directory(const char* environmentValue, const std::vector<std::string>& args);
  // `dir` with the file name appended; a bare name when `dir` is empty.
  static std::string path(const std::string& dir, const std::string& name);
  // Registers the number faces and reads the wordmark pictures from `dir`.
  static PanelAssets load(std::string dir);
  // This process's assets, loaded on first use from the directory above and kept: the program
  // asks for them at launch, before any view is built.
  static const PanelAssets& process();
};

// How the wordmark reaches its views; without a value there are no pictures.
inline const ui::EnvironmentKey<std::shared_ptr<const WordmarkImages>> kWordmarkKey{"statusdock.wordmark", nullptr};

}  // namespace statusdock::panel
