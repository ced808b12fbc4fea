#include "apps/desktop/native/agent-island/views/expanded/list/content_height_report.h"

#include <cmath>

namespace notchbar {

std::optional<double> contentHeightToReport(double measured, double lastReported) {
  const double whole = std::ceil(measured);
  // An infinite height would be written as no number at all.
  if (!(whole > 0) || !std::isfinite(whole)) return std::nullopt;
  if (std::abs(lastReported - whole) < 1) return std::nullopt;
  return whole;
}

}  // namespace notchbar
