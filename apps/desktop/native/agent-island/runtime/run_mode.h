#pragma once
// The four ways the program can run, chosen from its arguments at launch.

#include <string>
#include <variant>
#include <vector>

namespace notchbar {

struct NormalRun {};
struct MascotExportRun {
  std::string directory;
};
struct MascotPreviewRun {};

using RunMode = std::variant<NormalRun, MascotExportRun, MascotPreviewRun>;

// `arguments` excludes the program name. Export needs a directory after its flag and wins
// over preview; any other argument is ignored.
RunMode chooseRunMode(const std::vector<std::string>& arguments);

}  // namespace notchbar
