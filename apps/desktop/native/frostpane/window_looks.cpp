#include "apps/desktop/native/frostpane/window_looks.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "platform/runtime_symbols.h"
#include "platform/window_server_private.h"

namespace frostpane {
namespace {

using platform::app::Color;
using platform::app::Layer;
using platform::app::VisualEffectView;
using platform::app::WindowObject;

// Keys of the values attached to windows and views: addresses of the process's own.
const char radiusKey = 0;
const char sidebarKey = 0;
const char originalBackgroundKey = 0;
const char neutralStateKey = 0;

// The window server's private functions, looked up once per process, also when missing.
struct BlurFunctions {
  platform::MainConnectionIdFunction connection = nullptr;
  platform::SetWindowBackgroundBlurRadiusFunction setBlur = nullptr;
};

const BlurFunctions& blurFunctions() {
  static BlurFunctions functions;
  static std::once_flag once;
  std::call_once(once, [] {
    const auto* connection = platform::lookupSymbolAs<platform::MainConnectionIdFunction>(platform::kMainConnectionIdName);
    const auto* setBlur =
        platform::lookupSymbolAs<platform::SetWindowBackgroundBlurRadiusFunction>(platform::kSetWindowBackgroundBlurRadiusName);
    if (connection) functions.connection = *connection;
    if (setBlur) functions.setBlur = *setBlur;
  });
  return functions;
}

VisualEffectView* materialView(WindowObject& window) {
  const auto view = window.vibrantView();
  if (!view || !*view) return nullptr;
  return dynamic_cast<VisualEffectView*>(view->get());
}

void stripView(VisualEffectView& view) {
  const platform::app::LayerTransaction transaction(true);
  stripMaterialColor(view.layer());
}

// Each of the class's layer update, layout and appearance change is followed by a fresh strip
// of the views that are neutral; installed once per process and never taken out.
void installStripHook() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const auto method : {VisualEffectView::Method::updateLayer, VisualEffectView::Method::layout,
                              VisualEffectView::Method::viewDidChangeEffectiveAppearance}) {
      auto previous = VisualEffectView::implementation(method);
      if (!previous) continue;
      VisualEffectView::setImplementation(method, [previous](VisualEffectView& view) {
        previous(view);
        if (view.attachments().has(&neutralStateKey)) stripView(view);
      });
    }
  });
}

}  // namespace

Color cornerMaskBackground() { return Color{1, 1, 1, 0.001}; }

void preserveCornerMask(WindowObject& window) {
  const Color background = window.backgroundColor();
  if (background.alpha != 0) return;
  window.attachments().set(&originalBackgroundKey, background);
  window.setBackgroundColor(cornerMaskBackground());
}

void restoreBackground(WindowObject& window) {
  const auto saved = window.attachments().get<Color>(&originalBackgroundKey);
  if (saved && window.backgroundColor() == cornerMaskBackground()) window.setBackgroundColor(*saved);
  window.attachments().remove(&originalBackgroundKey);
}

void stripMaterialColor(Layer& layer) {
  for (auto& sublayer : layer.sublayers) {
    if (sublayer->className == "CABackdropLayer") {
      std::erase_if(sublayer->filters, [](const platform::app::LayerFilter& f) {
        return !(f.name && (*f.name == "gaussianBlur" || *f.name == "sdrNormalize"));
      });
      for (auto& sibling : layer.sublayers) {
        if (sibling != sublayer && sibling->sublayers.empty()) sibling->hidden = true;
      }
      return;
    }
    stripMaterialColor(*sublayer);
  }
}

void setNeutral(VisualEffectView& view, bool neutral) {
  auto& attachments = view.attachments();
  if (neutral) {
    installStripHook();
    if (!attachments.has(&neutralStateKey)) {
      attachments.set(&neutralStateKey, view.state());
      view.setState(platform::app::VisualEffectState::active);
    }
    stripView(view);
    return;
  }
  const auto saved = attachments.get<platform::app::VisualEffectState>(&neutralStateKey);
  if (!saved) return;
  attachments.remove(&neutralStateKey);
  view.setState(*saved);
  // Setting the appearance again has the toolkit rebuild the material's layers with their tint.
  const auto appearance = view.appearance();
  view.setAppearance(std::nullopt);
  view.setAppearance(appearance);
}

std::shared_ptr<const platform::app::MaskImage> sidebarMask(double width) {
  auto mask = std::make_shared<platform::app::MaskImage>();
  mask->size = {width + 2, 1};
  mask->flipped = false;
  mask->draw = [width](platform::Rect rect, const platform::app::MaskImage::Fill& fill) {
    fill(platform::Rect{0, 0, width, rect.height});
  };
  mask->capInsets = {0, width + 1, 0, 0};
  mask->resizing = platform::app::MaskImage::Resizing::tile;
  return mask;
}

bool applyBlur(WindowObject& window, int radius) {
  const auto& functions = blurFunctions();
  if (!functions.connection || !functions.setBlur) return false;
  if (radius > 0) preserveCornerMask(window);
  const bool accepted = functions.setBlur(functions.connection(), window.windowNumber(), radius) == 0;
  if (accepted) window.attachments().set(&radiusKey, radius);
  if ((radius == 0 || !accepted) && !window.attachments().has(&sidebarKey)) restoreBackground(window);
  return accepted;
}

bool setSidebar(WindowObject& window, double width, bool dark) {
  auto* view = materialView(window);
  if (width == 0) {
    if (view) setNeutral(*view, false);
    window.attachments().remove(&sidebarKey);
    if (window.attachments().get<int>(&radiusKey).value_or(0) == 0) restoreBackground(window);
    return true;
  }
  if (!view) return false;
  view->setAppearance(dark ? platform::app::Appearance::dark : platform::app::Appearance::light);
  const auto* content = window.contentView();
  const double w = std::min(width, content ? content->bounds().width : 0.0);
  view->setMaskImage(sidebarMask(w));
  setNeutral(*view, true);
  window.attachments().set(&sidebarKey, true);
  preserveCornerMask(window);
  return true;
}

}  // namespace frostpane
