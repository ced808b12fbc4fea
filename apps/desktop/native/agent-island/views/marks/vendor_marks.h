#pragma once
// The marks of the coding agents a session runs under: which agent a session names, the
// project's own drawing of each as a 24 × 24 SVG in black (so it serves as a template, tinted
// where it is shown), and the store that parses each drawing once.

#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>

#include "apps/desktop/native/agent-island/records/session_records.h"
#include "ui/image.h"

namespace notchbar {

enum class AgentIslandSessionVendor { cc, codex, pi };

// "codex" anywhere in the agent kind, in any letter case, is codex; the kind "pi" in any letter
// case is pi; every other kind, "claude-code" and the empty one included, is cc.
AgentIslandSessionVendor agentIslandSessionVendor(const AgentIslandSession& session);

// A small pixel-art figure: a body with two eye gaps, an arm at each side and four legs, as one
// filled outline whose eyes the even-odd rule cuts out.
extern const std::string_view agentIslandClaudeMarkSVG;
// A six-pointed knot: one closed stroked outline, drawn 1.1 times its size about the centre.
extern const std::string_view agentIslandCodexMarkSVG;
// The letter pi: a top bar, a straight left leg and a right leg that turns outward at its foot.
extern const std::string_view agentIslandPiMarkSVG;

std::string_view vendorMarkSVG(AgentIslandSessionVendor vendor);

// Keeps each vendor's parsed mark for the life of the process; a drawing that fails to parse
// is not kept, so the next request tries again.
class AgentIslandVendorMarkImageStore {
 public:
  using Parser = std::function<std::optional<ui::ImageData>(std::string_view svg)>;
  static std::optional<ui::ImageData> parseMark(std::string_view svg);

  explicit AgentIslandVendorMarkImageStore(Parser parse = parseMark,
                                           std::function<std::string_view(AgentIslandSessionVendor)> documents = vendorMarkSVG);
  static AgentIslandVendorMarkImageStore& shared();

  std::optional<ui::ImageData> image(AgentIslandSessionVendor vendor);

 private:
  Parser parse_;
  std::function<std::string_view(AgentIslandSessionVendor)> documents_;
  std::mutex mutex_;
  std::array<std::optional<ui::ImageData>, 3> cache_;
};

}  // namespace notchbar
