#include "apps/desktop/native/agent-island/mascots/mascot_export.h"

#include <unistd.h>

#include <string>
#include <system_error>

#include "apps/desktop/native/agent-island/mascots/mascot_catalog.h"
#include "apps/desktop/native/agent-island/mascots/mascot_view.h"
#include "ui/render.h"

namespace notchbar {

namespace fs = std::filesystem;

namespace {

constexpr double kPoints = 64;
constexpr double kScale = 2;

// One write, so that the line is never interleaved with another writer's.
void errorLine(const std::string& text) {
  const std::string line = text + "\n";
  [[maybe_unused]] const auto written = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace

bool AgentIslandMascotExport::run(const fs::path& directory) {
  std::error_code error;
  fs::create_directories(directory, error);
  if (error || !fs::is_directory(directory)) {
    if (!error) error = std::make_error_code(std::errc::not_a_directory);
    errorLine("could not create the folder " + directory.string() + ": " + error.message() + " (" +
              error.category().name() + " error " + std::to_string(error.value()) + ")");
    return false;
  }
  for (std::string_view skin : AgentIslandMascotCatalog::skins) {
    for (const auto& row : rows) {
      const ui::View mascot = agentIslandMascotView(std::string(skin), row.state, kPoints)
                                  .environment(kAgentIslandMascotAnimationsActive, false);
      const std::string name = std::string(skin) + "-" + std::string(row.suffix) + ".png";
      const fs::path target = directory / name;
      const fs::path partial = directory / ("." + name + ".partial-" + std::to_string(::getpid()));
      std::string writeError;
      if (!ui::RenderTree::layout(mascot, {kPoints, kPoints}).writePng(partial.string(), kScale, &writeError)) {
        fs::remove(partial, error);
        errorLine("could not write " + target.string() + ": " + writeError);
        return false;
      }
      fs::rename(partial, target, error);
      if (error) {
        const std::error_code renameError = error;
        fs::remove(partial, error);
        errorLine("could not write " + target.string() + ": " + renameError.message() + " (" +
                  renameError.category().name() + " error " + std::to_string(renameError.value()) + ")");
        return false;
      }
    }
  }
  return true;
}

}  // namespace notchbar
