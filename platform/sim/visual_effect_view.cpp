// Visual effect views: the layers the toolkit builds for a material, the class's replaceable
// methods, mask images, and layer transactions.

#include "platform/visual_effect_view.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "platform/window_objects.h"

namespace platform::app {
namespace {

using Implementations = std::map<VisualEffectView::Method, VisualEffectView::Implementation>;

// The class's method table: its own implementations until a process replaces them.
Implementations& methodTable() {
  static Implementations* table = new Implementations{
      {VisualEffectView::Method::updateLayer, &VisualEffectView::builtInUpdateLayer},
      {VisualEffectView::Method::layout, &VisualEffectView::builtInLayout},
      {VisualEffectView::Method::viewDidChangeEffectiveAppearance, &VisualEffectView::builtInAppearanceChange},
  };
  return *table;
}

// Layer transactions of the main thread: their depth, and the windows whose layers changed.
struct TransactionState {
  int depth = 0;
  bool disableActions = false;
  std::set<std::uint32_t> changed;
};
TransactionState& transactions() {
  thread_local TransactionState state;
  return state;
}

void publishWindow(std::uint32_t number) {
  for (const auto& object : windowObjects()) {
    if (object->windowNumber() == number) object->publish();
  }
}

std::shared_ptr<Layer> layerOf(std::string className) {
  auto layer = std::make_shared<Layer>();
  layer->className = std::move(className);
  return layer;
}

}  // namespace

LayerTransaction::LayerTransaction(bool disableActions) : previousDisable_(transactions().disableActions) {
  ++transactions().depth;
  transactions().disableActions = disableActions;
}

LayerTransaction::~LayerTransaction() {
  auto& state = transactions();
  state.disableActions = previousDisable_;
  if (--state.depth > 0) return;
  const auto changed = std::exchange(state.changed, {});
  for (const auto number : changed) publishWindow(number);
}

double MaskImage::coverageAt(double x, double width) const {
  if (!draw || size.width <= 0 || size.height <= 0) return 0;
  // The column of the image that lands at x.
  double u = x;
  if (resizing == Resizing::stretch && capInsets.left == 0 && capInsets.right == 0) {
    u = width > 0 ? x / width * size.width : 0;
  } else if (x >= capInsets.left && x < width - capInsets.right) {
    const double middle = size.width - capInsets.left - capInsets.right;
    if (middle <= 0) return 0;
    const double into = x - capInsets.left;
    u = capInsets.left + (resizing == Resizing::tile ? std::fmod(into, middle)
                                                     : into / std::max(1.0, width - capInsets.left - capInsets.right) * middle);
  } else if (x >= width - capInsets.right) {
    u = size.width - (width - x);
  }
  const Point probe{u, size.height / 2};
  bool covered = false;
  draw(Rect{0, 0, size.width, size.height}, [&](Rect r) { covered = covered || r.contains(probe); });
  return covered ? 1 : 0;
}

VisualEffectView::VisualEffectView(Rect frame, Material material)
    : View(frame), material_(material), layer_(layerOf("CALayer")) {
  builtInUpdateLayer(*this);
}

VisualEffectView::~VisualEffectView() = default;

void VisualEffectView::setMaterial(Material material) {
  material_ = material;
  updateLayer();
}

void VisualEffectView::setState(VisualEffectState state) {
  state_ = state;
  updateLayer();
}

// Setting an appearance, even the same one, has the view resolve its material again.
void VisualEffectView::setAppearance(std::optional<Appearance> appearance) {
  appearance_ = appearance;
  viewDidChangeEffectiveAppearance();
}

Appearance VisualEffectView::effectiveAppearance() const {
  if (appearance_) return *appearance_;
  if (const auto window = windowObjectOf(*this)) return window->effectiveAppearance();
  return app::effectiveAppearance();
}

void VisualEffectView::setMaskImage(std::shared_ptr<const MaskImage> mask) {
  mask_ = std::move(mask);
  layersChanged();
}

VisualEffectView::Implementation VisualEffectView::implementation(Method method) { return methodTable().at(method); }

void VisualEffectView::setImplementation(Method method, Implementation implementation) {
  if (implementation) methodTable()[method] = std::move(implementation);
}

void VisualEffectView::updateLayer() {
  const auto run = implementation(Method::updateLayer);
  run(*this);
  layersChanged();
}

void VisualEffectView::layout() {
  const auto run = implementation(Method::layout);
  run(*this);
  layersChanged();
}

void VisualEffectView::viewDidChangeEffectiveAppearance() {
  const auto run = implementation(Method::viewDidChangeEffectiveAppearance);
  run(*this);
  layersChanged();
}

// The material's layers: the backdrop that blurs what lies behind the window, a tint in the
// appearance's colour, and a group that holds the material's highlight.
void VisualEffectView::builtInUpdateLayer(VisualEffectView& view) {
  const bool dark = view.effectiveAppearance() == Appearance::dark;
  bool active = view.state_ == VisualEffectState::active;
  if (view.state_ == VisualEffectState::followsWindowActiveState) {
    const auto window = windowObjectOf(view);
    active = window && window->isKey();
  }
  auto backdrop = layerOf("CABackdropLayer");
  if (active) {
    backdrop->filters = {{"gaussianBlur", 30},
                         {"colorSaturate", 1.8},
                         {"colorBrightness", dark ? -0.18 : 0.08},
                         {"sdrNormalize", 1},
                         {std::nullopt, 0}};
  }
  auto tint = layerOf("CALayer");
  tint->backgroundColor = dark ? Color{0.16, 0.16, 0.18, active ? 0.55 : 1.0} : Color{0.96, 0.96, 0.97, active ? 0.5 : 1.0};
  auto group = layerOf("CALayer");
  auto highlight = layerOf("CALayer");
  highlight->backgroundColor = Color{1, 1, 1, dark ? 0.04 : 0.1};
  group->sublayers.push_back(highlight);
  view.layer_->sublayers = {backdrop, tint, group};
}

// Laying out puts the material's layers back as the material has them.
void VisualEffectView::builtInLayout(VisualEffectView& view) {
  for (auto& layer : view.layer_->sublayers) layer->hidden = false;
}

void VisualEffectView::builtInAppearanceChange(VisualEffectView& view) { builtInUpdateLayer(view); }

void VisualEffectView::layersChanged() {
  const auto number = windowNumber();
  if (!number) return;
  auto& state = transactions();
  if (state.depth > 0) {
    state.changed.insert(*number);
  } else {
    publishWindow(*number);
  }
}

std::string_view materialName(Material material) {
  switch (material) {
    case Material::titlebar: return "titlebar";
    case Material::menu: return "menu";
    case Material::sidebar: return "sidebar";
    case Material::headerView: return "headerView";
    case Material::windowBackground: return "windowBackground";
    case Material::underWindowBackground: return "underWindowBackground";
  }
  return "unknown";
}

std::string_view visualEffectStateName(VisualEffectState state) {
  switch (state) {
    case VisualEffectState::followsWindowActiveState: return "followsWindowActiveState";
    case VisualEffectState::active: return "active";
    case VisualEffectState::inactive: return "inactive";
  }
  return "unknown";
}

}  // namespace platform::app
