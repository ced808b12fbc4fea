#include "apps/desktop/native/agent-island/views/marks/vendor_marks.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace notchbar {

// Whole blocks of the 24-point grid, as pixel art is drawn: the outline runs clockwise from the
// head's top-left corner, round the right arm, along the four legs and round the left arm; the
// two eyes lie inside it, so the even-odd rule cuts them out.
const std::string_view agentIslandClaudeMarkSVG =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)svg"
    R"svg(<path fill="#000" fill-rule="evenodd" clip-rule="evenodd" )svg"
    R"svg(d="M4 4H20V10H23V13H20V16H19V20H17V16H15V20H13V16H11V20H9V16H7V20H5V16H4V13H1V10H4Z)svg"
    R"svg(M7 7H9V10H7ZM15 7H17V10H15Z"/></svg>)svg";

const std::string_view agentIslandCodexMarkSVG =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)svg"
    R"svg(<g transform="matrix(1.1 0 0 1.1 -1.2 -1.2)">)svg"
    R"svg(<path fill="none" stroke="#000" stroke-width="2" stroke-linejoin="round" )svg"
    R"svg(d="M12 2.5L14.9 7L20.2 7.3L17.8 12L20.2 16.7L14.9 17L12 21.5L9.1 17L3.8 16.7L6.2 12L3.8 7.3L9.1 7Z"/>)svg"
    R"svg(</g></svg>)svg";

const std::string_view agentIslandPiMarkSVG =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)svg"
    R"svg(<g fill="none" stroke="#000" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round">)svg"
    R"svg(<path d="M4.5 6.5H19.5"/><path d="M9 6.5V19"/><path d="M15 6.5V16.2C15 18 16 19 18.2 19"/>)svg"
    R"svg(</g></svg>)svg";

AgentIslandSessionVendor agentIslandSessionVendor(const AgentIslandSession& session) {
  std::string kind = session.agentKind;
  std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char ch) { return std::tolower(ch); });
  if (kind.find("codex") != std::string::npos) return AgentIslandSessionVendor::codex;
  if (kind == "pi") return AgentIslandSessionVendor::pi;
  return AgentIslandSessionVendor::cc;
}

std::string_view vendorMarkSVG(AgentIslandSessionVendor vendor) {
  switch (vendor) {
    case AgentIslandSessionVendor::cc: return agentIslandClaudeMarkSVG;
    case AgentIslandSessionVendor::codex: return agentIslandCodexMarkSVG;
    case AgentIslandSessionVendor::pi: return agentIslandPiMarkSVG;
  }
  return agentIslandClaudeMarkSVG;
}

std::optional<ui::ImageData> AgentIslandVendorMarkImageStore::parseMark(std::string_view svg) {
  return ui::ImageData::fromSvg(svg);
}

AgentIslandVendorMarkImageStore::AgentIslandVendorMarkImageStore(
    Parser parse, std::function<std::string_view(AgentIslandSessionVendor)> documents)
    : parse_(std::move(parse)), documents_(std::move(documents)) {}

AgentIslandVendorMarkImageStore& AgentIslandVendorMarkImageStore::shared() {
  static AgentIslandVendorMarkImageStore store;
  return store;
}

std::optional<ui::ImageData> AgentIslandVendorMarkImageStore::image(AgentIslandSessionVendor vendor) {
  std::lock_guard lock(mutex_);
  auto& slot = cache_[static_cast<std::size_t>(vendor)];
  if (!slot) slot = parse_(documents_(vendor));
  return slot;
}

}  // namespace notchbar
