#pragma once
// The numbers the collapsed island's session and reminder content is laid out with: which title
// it shows, what it drops on a narrow island, how the texts beside a hardware notch fade in, and
// how a line shares its width between the title and the detail. The views read them from here so
// the rules can be checked as numbers.

#include <string>
#include <string_view>

#include "apps/desktop/native/agent-island/layout/island_layout.h"
#include "apps/desktop/native/agent-island/records/pill_records.h"
#include "apps/desktop/native/agent-island/records/session_records.h"

namespace notchbar {

// The snapshot's priority title, else the session's title, else its project name, else empty.
std::string compactTitle(const AgentIslandSession& session, const AgentIslandPillSnapshot& pill);
// Kana, CJK ideographs (with extension A and the compatibility block) or Hangul syllables.
bool containsCjk(std::string_view text);
// 32 for a title with CJK, whose characters are wide and few; 40 otherwise.
double compactTitleMinimumWidth(std::string_view title);

// The island fits behind the hardware notch: nothing of it would be seen.
bool compactHiddenBehindNotch(const AgentIslandLayout& layout);

// The plain arrangement, without a hardware notch.
struct CompactLine {
  double horizontalPadding = 0;  // 7 up to 96 points wide, 11 beyond
  bool showsBadge = false;       // from 152 points
  bool showsDetail = false;      // from 190 points, with a detail to show

  bool operator==(const CompactLine&) const = default;
};
CompactLine compactLine(double islandWidth, std::string_view detail);

// One side of the island beside a hardware notch, `sideWidth` wide.
struct NotchSide {
  double sideWidth = 0;
  double reveal = 0;          // the texts' opacity: 0 up to 44 points, 1 from 82
  double leadingInset = 0;    // centres the 18-point mark in the outer 40 points, at least 7
  double trailingInset = 0;   // the same for a 22-point badge
  bool operator==(const NotchSide&) const = default;
};
// `minimumSide` is 32 for the session content, whose dot and badge always show, and 0 for the
// reminder, which is clipped to what there is.
NotchSide notchSide(const AgentIslandLayout& layout, double minimumSide);

// How a line `lineWidth` wide shares its width between the status dot, the title and the detail.
struct SubtitleAllocation {
  double available = 0;     // after the dot and the two gaps
  double titleMinimum = 0;
  double detailReserve = 0; // what the title leaves for the detail when it can
  double titleCap = 0;

  bool operator==(const SubtitleAllocation&) const = default;
  // The title's width for a natural width of `measured` points.
  double titleWidth(double measured) const;
};
SubtitleAllocation subtitleAllocation(double lineWidth, double titleMinimum);

}  // namespace notchbar
