#include "ui/still_layer.h"

#include <memory>
#include <utility>

#include "ui/internal/draw/draw_memory.h"
#include "ui/internal/node.h"

namespace ui {
namespace {

class StillLayerNode final : public CopyableWrapper<StillLayerNode> {
 public:
  using CopyableWrapper::CopyableWrapper;
  const char* kind() const override { return "stillLayer"; }
  bool sameAs(const Node&) const override { return true; }
  void draw(const RenderNode& self, DrawContext& dc) const override {
    drawKept(self, dc, KeepRole::stillLayer, nullptr, [&](DrawContext& at) { drawChildren(self, at); });
  }
};

}  // namespace

View stillLayer(View content) { return View(std::make_shared<StillLayerNode>(std::move(content))); }

}  // namespace ui
