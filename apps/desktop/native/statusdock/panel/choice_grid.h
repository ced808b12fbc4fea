#pragma once
// A single choice drawn as a two-column grid of capsule chips, and the chip itself. The grid
// keeps no selection: pressing a chip reports its option's id to the owner, which passes the
// current choice back in on the next drawing. Assistive technology reads the grid as a radio
// group titled `label` whose value is the chosen option's label, holding one radio button per
// option (its label, its value "1" when chosen and "0" otherwise) that presses as the chip.

#include <functional>
#include <string>
#include <vector>

#include "ui/view.h"

namespace statusdock::panel {

struct ChoiceOption {
  std::string id;
  std::string label;
};

struct ChoiceGrid {
  std::string label;
  std::vector<ChoiceOption> options;  // in display order, ids unique
  std::string selected;               // may match no option: then none is selected
  std::function<void(const std::string& id)> choose;
};
ui::View choiceGrid(ChoiceGrid grid);

// A capsule 28 points high filling its width; dark with light text while selected.
ui::View choiceChip(std::string label, bool selected, std::function<void()> action);

}  // namespace statusdock::panel
