#pragma once
// Reduces the preference values placed below each reader and says which readers are to be
// told, remembering what each was last told by its identity. Internal to the kit.

#include <any>
#include <functional>
#include <unordered_map>
#include <vector>

#include "ui/internal/node.h"

namespace ui {

class PreferenceTracker {
 public:
  // What to call, now that `root` is laid out: each reader whose value is new or changed.
  std::vector<std::function<void()>> collect(const RenderNode& root);

 private:
  std::unordered_map<ViewId, std::any> told_;
};

}  // namespace ui
