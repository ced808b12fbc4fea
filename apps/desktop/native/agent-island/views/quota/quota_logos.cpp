#include "apps/desktop/native/agent-island/views/quota/quota_logos.h"

#include "base/text.h"

namespace notchbar {

AgentIslandQuotaLogos& AgentIslandQuotaLogos::shared() {
  static AgentIslandQuotaLogos logos;
  return logos;
}

std::optional<ui::ImageData> AgentIslandQuotaLogos::image(const std::string& svg) {
  if (const ui::ImageData* found = images_.find(svg)) return *found;
  if (!base::isValidUtf8(svg)) return std::nullopt;
  auto decoded = ui::ImageData::fromSvg(svg);
  ++reads_;
  if (!decoded) return std::nullopt;
  const std::size_t bytes = decoded->bytes();
  return images_.store(svg, std::move(*decoded), bytes);
}

}  // namespace notchbar
