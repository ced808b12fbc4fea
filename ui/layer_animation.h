#pragma once
// A motion the window server plays on a view's layer by itself, as a keyframe animation added
// to a layer is: a translation, a scale about the view's centre and an opacity, through keyframes with a
// timing curve per segment, repeated forever from `begin` on the platform clock (or played once,
// the layer then staying at its last keyframe). The view is
// drawn, dumped and hit-tested as it stands at the moment it is read, so a program that set one
// up is not woken for its frames: a view at rest with a moving layer costs its program nothing.

#include <optional>
#include <vector>

#include "base/cubic_curve.h"
#include "platform/clock.h"
#include "ui/view.h"

namespace ui {

// Where the layer stands at a point of the cycle: moved by (dx, dy) points (y downwards), grown
// by `scale` about its centre and drawn at `opacity`.
struct LayerPose {
  double dx = 0;
  double dy = 0;
  double scale = 1;
  double opacity = 1;
  bool operator==(const LayerPose&) const = default;
};

struct LayerKeyframe {
  double time = 0;  // a fraction of the cycle, 0…1, rising from one keyframe to the next
  LayerPose pose;
  bool operator==(const LayerKeyframe&) const = default;
};

struct LayerAnimation {
  platform::MonoTime begin{};
  double duration = 1;  // seconds of one cycle
  std::vector<LayerKeyframe> keyframes;
  // One per segment between two keyframes; a missing one is linear.
  std::vector<base::CubicCurve> curves;
  // False plays one cycle; after it the layer stays at the last keyframe.
  bool repeats = true;

  // The pose `elapsed` seconds after `begin`; before it, the first keyframe's.
  LayerPose poseAfter(double elapsed) const;
  LayerPose poseAt(platform::MonoTime now) const { return poseAfter(platform::toSeconds(now - begin)); }
  // Where the layer may take a rectangle `r` of its content, grown about `centre`, at any moment
  // of any cycle (a timing curve that overshoots its keyframes included): views outside a clip
  // and away from a point are passed by without asking the clock. False where a pose is not a
  // number.
  bool reachOf(Point centre, Rect& r) const;
  bool operator==(const LayerAnimation&) const = default;
};

// The system's timing functions, as layer animations name them.
inline constexpr base::CubicCurve kLinearTiming{0, 0, 1, 1};
inline constexpr base::CubicCurve kEaseOutTiming{0, 0, 0.58, 1};
inline constexpr base::CubicCurve kEaseInEaseOutTiming{0.42, 0, 0.58, 1};

// `view` with the motion on its layer; none leaves it standing still.
View withLayerAnimation(View view, std::optional<LayerAnimation> animation);

}  // namespace ui
