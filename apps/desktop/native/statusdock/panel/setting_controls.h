#pragma once
// The two small system controls of the manage page: the on/off switch and the segmented
// picker. Both only show what they are given and report what the user chose; the owner passes
// the new value back in once the host has confirmed it.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui/view.h"

namespace statusdock::panel {

// A small switch, 26 × 15 points; a press asks for the other state through `set`. `label`
// names it to assistive technology, which reads it as a switch, on or off; it draws none.
ui::View settingSwitch(bool on, std::string label, std::function<void(bool)> set);

struct Segment {
  std::string tag;
  std::string label;
};
// A small segmented picker at its ideal size; pressing a segment calls `choose` with its tag.
// A `selected` that matches no segment selects none.
ui::View segmentedPicker(std::vector<Segment> segments, std::string selected, std::function<void(const std::string&)> choose);

}  // namespace statusdock::panel
