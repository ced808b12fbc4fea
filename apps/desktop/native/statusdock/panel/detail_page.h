#pragma once
// The page of one usage source in depth: a header (back, logo, title, plan), the usage rings
// with the large figure counting up in their middle, a colour legend, a sentence or two of
// summary, a grid of fact cards, and one action button that hands the source back to the host
// and closes the panel. Everything it shows comes from the source's detail record; it measures
// its header, scrolled content and action row and asks the panel for the height they make. Of
// the scrolled content only the rows that can show are built: many facts cost what the
// viewport shows of them.

#include <string>

#include "apps/desktop/native/statusdock/records.h"
#include "ui/view.h"

namespace statusdock {
class MenubarStore;
}  // namespace statusdock

namespace statusdock::panel {

struct DetailGeometry {
  static constexpr double kRingSize = 188;
  static constexpr double kShortRingSize = 160;
  // The sizes that follow the rings' size S, in points.
  static double valueSize(double ringSize, bool compact) { return (compact ? 48 : 68) * ringSize / 188; }
  static double unitSize(double ringSize) { return ringSize * 24 / 188; }
  static double centreWidth(double ringSize) { return ringSize - 44; }
};

// The summary: the primary sentence, then the secondary one after a space, or right after it
// where the locale writes without spaces ("zh…", "ja…").
std::string summarySeparator(const std::string& locale);

ui::View factCard(const MBFact& fact);
ui::View detailPage(MenubarStore& store, const MBDetail& detail);

}  // namespace statusdock::panel
