#pragma once
// Still pictures of every mascot skin in three of its states, written as PNG files into a
// folder: the mascot entry view with its animations off, 64 points at scale 2.

#include <array>
#include <filesystem>
#include <string_view>

#include "apps/desktop/native/agent-island/mascots/mascot_animation.h"

namespace notchbar {

struct MascotExportRow {
  std::string_view suffix;
  AgentIslandMascotAnimationState state;
};

struct AgentIslandMascotExport {
  // File-name suffixes and the states they show, in the order written; idle is not exported.
  static constexpr std::array<MascotExportRow, 3> rows{{{"running", AgentIslandMascotAnimationState::working},
                                                        {"attention", AgentIslandMascotAnimationState::waitingApproval},
                                                        {"completed", AgentIslandMascotAnimationState::completed}}};

  // Creates `directory` with its parents and writes "<skin>-<suffix>.png" for every skin of
  // the catalogue and every row. Each picture goes to a temporary name in the folder first and
  // is renamed into place, so an interrupted export never leaves a truncated picture under its
  // final name. Stops at the first failure, with its cause as one line on standard error;
  // pictures written before it stay.
  static bool run(const std::filesystem::path& directory);
};

}  // namespace notchbar
