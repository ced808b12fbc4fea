#pragma once
// Visual effect views: translucent material behind a window's content. The view draws what lies
// behind the window blurred and tinted, through the layers the toolkit builds for its material,
// state and appearance; a mask image can limit where it shows. The class's layer update, layout
// and appearance-change methods are override points: a process may replace their
// implementations once for the whole class (each new one usually calls the one it replaces).
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app_views.h"
#include "platform/application.h"

namespace platform::app {

// A filter of a layer; `name` is none for a filter that does not answer to a name.
struct LayerFilter {
  std::optional<std::string> name;
  double amount = 0;
  bool operator==(const LayerFilter&) const = default;
};

struct Layer {
  std::string className = "CALayer";
  std::vector<LayerFilter> filters;
  std::vector<std::shared_ptr<Layer>> sublayers;
  bool hidden = false;
  std::optional<Color> backgroundColor;
};

// Layer changes made while one is alive reach the screen together when the outermost ends;
// `disableActions` leaves out the implicit animations.
class LayerTransaction {
 public:
  explicit LayerTransaction(bool disableActions);
  ~LayerTransaction();
  LayerTransaction(const LayerTransaction&) = delete;
  LayerTransaction& operator=(const LayerTransaction&) = delete;

 private:
  bool previousDisable_;
};

// An image that a mask is made of: drawn on demand by filling rectangles with white, stretched
// over a larger area by its cap insets (the caps keep their size, the middle is tiled).
struct MaskImage {
  struct Insets {
    double top = 0, left = 0, bottom = 0, right = 0;
  };
  enum class Resizing { stretch, tile };
  using Fill = std::function<void(Rect)>;
  Size size{};
  bool flipped = false;
  // Draws into `rect` of the image (its own bounds) by calling `fill` for every white rectangle.
  std::function<void(Rect rect, const Fill& fill)> draw;
  Insets capInsets{};
  Resizing resizing = Resizing::stretch;

  // How much of the mask covers a column `x` points from the left of an area `width` wide,
  // 0 or 1, from the drawing's middle row.
  double coverageAt(double x, double width) const;
};

enum class Material { titlebar = 3, menu = 5, sidebar = 7, headerView = 10, windowBackground = 12, underWindowBackground = 21 };
enum class BlendingMode { behindWindow = 0, withinWindow = 1 };
enum class VisualEffectState { followsWindowActiveState = 0, active = 1, inactive = 2 };

class VisualEffectView : public View {
 public:
  explicit VisualEffectView(Rect frame, Material material = Material::sidebar);
  ~VisualEffectView() override;

  Material material() const { return material_; }
  void setMaterial(Material material);
  BlendingMode blendingMode() const { return blending_; }
  VisualEffectState state() const { return state_; }
  void setState(VisualEffectState state);
  // None follows the window's appearance.
  std::optional<Appearance> appearance() const { return appearance_; }
  void setAppearance(std::optional<Appearance> appearance);
  Appearance effectiveAppearance() const;
  const std::shared_ptr<const MaskImage>& maskImage() const { return mask_; }
  void setMaskImage(std::shared_ptr<const MaskImage> mask);

  // The root of the view's layers, as the class's layer update builds them.
  Layer& layer() { return *layer_; }
  const Layer& layer() const { return *layer_; }

  // The override points, run through whatever implementation the class has now.
  enum class Method { updateLayer, layout, viewDidChangeEffectiveAppearance };
  using Implementation = std::function<void(VisualEffectView&)>;
  static Implementation implementation(Method method);
  static void setImplementation(Method method, Implementation implementation);
  void updateLayer();
  void layout();
  void viewDidChangeEffectiveAppearance();

  // The class's own implementations, which every replacement starts from.
  static void builtInUpdateLayer(VisualEffectView& view);
  static void builtInLayout(VisualEffectView& view);
  static void builtInAppearanceChange(VisualEffectView& view);

  // Tells the window server that what the view shows changed (its window's dump and log).
  void layersChanged();

 protected:
  void didResize() override { layout(); }

 private:
  Material material_;
  BlendingMode blending_ = BlendingMode::behindWindow;
  VisualEffectState state_ = VisualEffectState::followsWindowActiveState;
  std::optional<Appearance> appearance_;
  std::shared_ptr<const MaskImage> mask_;
  std::shared_ptr<Layer> layer_;
};

std::string_view materialName(Material material);
std::string_view visualEffectStateName(VisualEffectState state);

}  // namespace platform::app
