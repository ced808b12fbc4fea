#include "apps/desktop/native/agent-island/views/quota/quota_logos.h"

#include "base/text.h"

namespace notchbar {

AgentIslandQuotaLogos& AgentIslandQuotaLogos::shared() {
  static AgentIslandQuotaLogos logos;
  return logos;
}

const ui::ImageData* AgentIslandQuotaLogos::image(const std::string& svg) {
  if (auto found = images_.find(svg); found != images_.end()) return &found->second;
  if (!base::isValidUtf8(svg)) return nullptr;
  auto decoded = ui::ImageData::fromSvg(svg);
  ++reads_;
  if (!decoded) return nullptr;
  return &images_.emplace(svg, std::move(*decoded)).first->second;
}

}  // namespace notchbar
