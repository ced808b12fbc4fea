#pragma once
// How a page tells the store the height it wants: the ceiling of its measured parts plus one
// point, written only when it moves by more than half a point, so layout jitter never resizes
// the panel.

#include <optional>

#include "ui/environment.h"
#include "ui/observable.h"
#include "ui/view.h"

namespace statusdock::panel {

// None while the content has not been measured (0 or less).
std::optional<double> wantedHeight(double above, double content, double below);

// Writes `wanted` to `stored` when it is above 0 and differs from it by more than 0.5.
template <class Writer>
void reportHeight(ui::Published<double, Writer>& stored, std::optional<double> wanted) {
  if (!wanted || *wanted <= 0) return;
  const double difference = *wanted - stored.get();
  if (difference > 0.5 || difference < -0.5) stored.set(*wanted);
}

// The measured height of a region, carried up from the clear reader behind it.
ui::PreferenceKey<double> heightKey(const char* region);
// `region` with a clear reader behind it that reports its height under `key`.
ui::View measured(ui::View region, const ui::PreferenceKey<double>& key);

}  // namespace statusdock::panel
