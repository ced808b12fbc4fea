#pragma once
// The two looks frostpane gives a host window: the window server's background blur, and a
// sidebar strip of material down the window's left edge cut out of the visual effect view that
// the host's window keeps behind its content, stripped of its tint. Around both it keeps the
// window's rounded corners when its background is fully transparent, and puts the background
// colour back when neither look is in use. What it changes is kept as values attached to the
// window and the view, so nothing outlives them. Main thread only.

#include <memory>

#include "platform/visual_effect_view.h"
#include "platform/window_objects.h"

namespace frostpane {

// The blur radius for the window; whether the window server took it. False also when its
// functions are missing.
bool applyBlur(platform::app::WindowObject& window, int radius);
// A sidebar `width` points wide (0 takes it off); false when a positive width finds no visual
// effect view.
bool setSidebar(platform::app::WindowObject& window, double width, bool dark);

// The steps the two looks are made of.
platform::app::Color cornerMaskBackground();
void preserveCornerMask(platform::app::WindowObject& window);
void restoreBackground(platform::app::WindowObject& window);
void setNeutral(platform::app::VisualEffectView& view, bool neutral);
void stripMaterialColor(platform::app::Layer& layer);
// The mask image that keeps the leftmost `width` points of the material.
std::shared_ptr<const platform::app::MaskImage> sidebarMask(double width);

}  // namespace frostpane
