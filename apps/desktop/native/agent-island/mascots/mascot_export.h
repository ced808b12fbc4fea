#pragma once
// Still pictures of every mascot skin in three of its states, written as PNG files into a
// folder: the mascot entry view with its animations off, 64 points at scale 2.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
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

  // Draws one picture and encodes it as PNG; none when it cannot be drawn or encoded.
  using Renderer = std::function<std::optional<std::string>(std::string_view skin, AgentIslandMascotAnimationState state)>;

  // The mascot entry view of `skin` in `state`, still, as a PNG of 128 × 128 pixels.
  static std::optional<std::string> renderPicture(std::string_view skin, AgentIslandMascotAnimationState state);

  // Creates `directory` with its parents and writes "<skin>-<suffix>.png" for every skin of
  // the catalogue and every row, each drawn by `render`. Each picture is written into a new
  // file of its own in the folder, created under an unpredictable name that must not exist yet
  // (a link planted there is never followed), and renamed into place, so an interrupted export
  // never leaves a truncated picture under its final name. Stops at the first failure, with
  // its cause as one line on standard error ("could not render <skin> <suffix>" for a picture
  // that could not be drawn or encoded); pictures written before it stay.
  static bool run(const std::filesystem::path& directory, const Renderer& render = renderPicture);
};

}  // namespace notchbar
