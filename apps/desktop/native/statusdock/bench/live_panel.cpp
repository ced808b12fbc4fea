#include "apps/desktop/native/statusdock/bench/live_panel.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/desktop/native/statusdock/tests/view_fixture.h"
#include "platform/app_window.h"
#include "platform/clock.h"
#include "platform/window_content.h"

namespace statusdock::bench {
namespace {

// One source, half full and active (its tube ripples for as long as it is), under the headline.
const char* const kView = R"({
  "locale": "en",
  "moneySymbol": "$",
  "strings": {"openApp": "Open app", "settings": "Settings", "refresh": "Refresh",
              "updatedJustNow": "Updated just now"},
  "statusTextByMode": {"icon": null, "today": "$4.20"},
  "headlinePrimary": "All good",
  "updatedAtMs": 1767225600000,
  "sources": [
    {"id": "a", "kind": "plan", "logoSvg": "tavik:mark", "name": "Alpha", "level": "ok",
     "fill": 0.5, "reserve": false, "emphasized": false, "active": true, "when": "3d",
     "whenLevel": "ok", "accessibilityLabel": "Alpha"}
  ],
  "details": {},
  "taskSummary": "today",
  "tasks": [],
  "usage": {"days": [], "scopes": {}},
  "manage": [],
  "settings": {"enabled": true, "order": ["a"], "hidden": [], "shown": [],
               "statusText": "today", "lowAlert": false, "privacy": false, "scope": "all"}
})";

// The scene's sources: the first as in the view above, the others still.
base::Json sceneView(const PanelScene& scene) {
  base::Json view = base::Json::parse(kView);
  view["sources"][0]["active"] = scene.rippling;
  statusdock::testing::addStillSources(view, scene.sources);
  return view;
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "statusdock_bench: %s\n", what.c_str());
  std::exit(1);
}

}  // namespace

LivePanel::LivePanel(PanelScene scene)
    : bridge_([](std::string_view) { return true; }, [](std::string_view) { return true; }),
      fmt_([] { return std::chrono::time_point_cast<std::chrono::milliseconds>(platform::wallNow()); }),
      store_(std::make_unique<MenubarStore>(bridge_, fmt_)),
      controller_(std::make_unique<StatusController>(*store_, bridge_)) {
  std::string error;
  auto view = MBView::fromJson(sceneView(scene), error);
  if (!view) fail("the panel's view does not decode: " + error);
  store_->apply(*view);
  clock_.advance(platform::seconds(0.01));
  controller_->open();
  // The opening wave settles within a few seconds; the ripple goes on.
  if (!clock_.advance(kSettledAt - platform::wallNow()) || !controller_->panel() || !controller_->panel()->content())
    fail("the panel did not open");
}

LivePanel::~LivePanel() = default;

void LivePanel::nextPeriod() { clock_.advance(platform::seconds(kTubePeriod)); }

void LivePanel::draw(cairo_t* cr) const {
  cairo_surface_t* target = cairo_get_target(cr);
  cairo_surface_flush(target);
  const platform::app::PixelBuffer buffer{cairo_image_surface_get_data(target), cairo_image_surface_get_width(target),
                                          cairo_image_surface_get_height(target),
                                          cairo_image_surface_get_stride(target)};
  controller_->panel()->content()->draw(buffer, kFrameScale);
  cairo_surface_mark_dirty(target);
}

ui::Size LivePanel::size() const {
  const platform::Rect frame = controller_->panel()->frame();
  return {frame.width, frame.height};
}

base::Json LivePanel::dump() const { return controller_->panel()->content()->dump(); }

graphics::SurfacePtr frameSurface(ui::Size s) {
  return graphics::SurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(s.width * kFrameScale),
                                                   static_cast<int>(s.height * kFrameScale)));
}

}  // namespace statusdock::bench
