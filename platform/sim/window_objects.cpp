// Window objects: the program's side (content view, first responder, background colour,
// appearance, key status, pointer) and the facet that keeps them with the window server's
// background blur radius, which programs reach only through symbols looked up at run time.

#include <unistd.h>

#include <cmath>

#include "platform/event_monitors.h"
#include "platform/sim/app_shell_facet.h"
#include "platform/sim/symbols.h"
#include "platform/sim/window_objects_facet.h"
#include "platform/visual_effect_view.h"
#include "platform/window_server_private.h"

namespace platform::sim {
namespace {

constexpr std::int32_t kSuccess = 0;
constexpr std::int32_t kFailure = 1000;
constexpr std::int32_t kIllegalArgument = 1001;

base::Json colorJson(const app::Color& c) { return base::Json::array({c.red, c.green, c.blue, c.alpha}); }

base::Json layerJson(const app::Layer& layer) {
  base::Json filters = base::Json::array();
  for (const auto& f : layer.filters) filters.push_back(f.name ? base::Json(*f.name) : base::Json(nullptr));
  base::Json sublayers = base::Json::array();
  for (const auto& s : layer.sublayers) sublayers.push_back(layerJson(*s));
  base::Json json{{"class", layer.className}, {"hidden", layer.hidden}};
  if (!filters.empty()) json["filters"] = std::move(filters);
  if (!sublayers.empty()) json["sublayers"] = std::move(sublayers);
  if (layer.backgroundColor) json["backgroundColor"] = colorJson(*layer.backgroundColor);
  return json;
}

// How wide the mask keeps the material from the view's left edge, to a quarter point.
double maskOpaqueWidth(const app::MaskImage& mask, double width) {
  double opaque = 0;
  for (double x = 0.125; x < width; x += 0.25) {
    if (mask.coverageAt(x, width) <= 0) break;
    opaque += 0.25;
  }
  return opaque;
}

std::string_view appearanceName(app::Appearance a) { return a == app::Appearance::dark ? "dark" : "light"; }

void effectViewsJson(app::View& view, base::Json& out) {
  if (auto* effect = dynamic_cast<app::VisualEffectView*>(&view)) {
    base::Json json{{"material", std::string(app::materialName(effect->material()))},
                    {"state", std::string(app::visualEffectStateName(effect->state()))},
                    {"appearance", effect->appearance() ? base::Json(std::string(appearanceName(*effect->appearance())))
                                                        : base::Json(nullptr)},
                    {"effectiveAppearance", std::string(appearanceName(effect->effectiveAppearance()))},
                    {"frame", {effect->frame().x, effect->frame().y, effect->frame().width, effect->frame().height}},
                    {"layer", layerJson(effect->layer())}};
    if (const auto& mask = effect->maskImage()) {
      json["mask"] = {{"opaqueWidth", maskOpaqueWidth(*mask, effect->bounds().width)}};
    } else {
      json["mask"] = nullptr;
    }
    out.push_back(std::move(json));
  }
  for (const auto& sub : view.subviews()) effectViewsJson(*sub, out);
}

std::int32_t simMainConnectionId() { return mainConnectionId(); }
std::int32_t simSetWindowBackgroundBlurRadius(std::int32_t connection, std::uint32_t window, std::int32_t radius) {
  return withFacet<WindowObjectsFacet>([&](WindowObjectsFacet& f) { return f.setBlurRadius(connection, window, radius); });
}
const MainConnectionIdFunction kMainConnection = &simMainConnectionId;
const SetWindowBackgroundBlurRadiusFunction kSetBlur = &simSetWindowBackgroundBlurRadius;

}  // namespace

SIMDESK_SYMBOL(MainConnectionId, kMainConnectionIdName, &kMainConnection);
SIMDESK_SYMBOL(SetWindowBackgroundBlurRadius, kSetWindowBackgroundBlurRadiusName, &kSetBlur);

std::int32_t mainConnectionId() { return 0x4000 + static_cast<std::int32_t>(::getpid() % 0x4000); }

base::Json WindowObjectsFacet::defaultScenario() const { return {{"refuseBlur", false}, {"maxBlurRadius", 64}}; }

std::optional<std::string> WindowObjectsFacet::apply(const base::Json& fields) {
  base::FieldReader reader(fields);
  const auto refuse = reader.optional<bool>("refuseBlur");
  const auto max = reader.optional<int>("maxBlurRadius");
  if (!reader.ok()) return reader.error();
  if (max && *max < 0) return "maxBlurRadius: expected a radius >= 0";
  if (refuse) refuseBlur_ = *refuse;
  if (max) maxBlurRadius_ = *max;
  return std::nullopt;
}

std::optional<std::string> WindowObjectsFacet::load(const base::Json& section) { return apply(section); }

base::Json WindowObjectsFacet::set(const base::Json& request) {
  if (auto error = apply(request)) return {{"error", *error}};
  return base::Json::object();
}

base::Json WindowObjectsFacet::dump() const {
  const auto& shell = const_cast<WindowObjectsFacet*>(this)->desktop().facet<AppShellFacet>();
  base::Json windows = base::Json::array();
  for (const auto& w : shell.windows()) {
    const auto shown = shown_.find(w->number);
    const auto blur = blur_.find(w->number);
    if (shown == shown_.end() && blur == blur_.end()) continue;
    base::Json entry = shown != shown_.end() ? shown->second : base::Json::object();
    entry["window"] = w->number;
    entry["blurRadius"] = blur != blur_.end() ? blur->second : 0;
    windows.push_back(std::move(entry));
  }
  return {{"refuseBlur", refuseBlur_}, {"maxBlurRadius", maxBlurRadius_}, {"windows", std::move(windows)}};
}

void WindowObjectsFacet::enter(std::shared_ptr<app::WindowObject> object) {
  const auto number = object->windowNumber();
  objects_[number] = std::move(object);
}

std::vector<std::shared_ptr<app::WindowObject>> WindowObjectsFacet::open() {
  const auto& shell = desktop().facet<AppShellFacet>();
  std::erase_if(objects_, [&](const auto& entry) { return !shell.window(entry.first); });
  std::erase_if(shown_, [&](const auto& entry) { return !shell.window(entry.first); });
  std::erase_if(blur_, [&](const auto& entry) { return !shell.window(entry.first); });
  std::vector<std::shared_ptr<app::WindowObject>> list;
  for (const auto& w : shell.windows()) {
    if (const auto it = objects_.find(w->number); it != objects_.end()) list.push_back(it->second);
  }
  return list;
}

void WindowObjectsFacet::published(std::uint32_t window, base::Json shown) {
  auto& before = shown_[window];
  for (const auto& [key, value] : shown.items()) {
    if (before.is_object() && before.contains(key) && before[key] == value) continue;
    desktop().log("window-" + key, {{"window", window}, {"value", value}});
  }
  before = std::move(shown);
}

std::int32_t WindowObjectsFacet::setBlurRadius(std::int32_t connection, std::uint32_t window, std::int32_t radius) {
  const auto& shell = desktop().facet<AppShellFacet>();
  std::int32_t result = kSuccess;
  if (connection != mainConnectionId() || radius < 0 || radius > maxBlurRadius_) {
    result = kIllegalArgument;
  } else if (!shell.window(window) || refuseBlur_) {
    result = kFailure;
  }
  desktop().log("window-blur-radius", {{"window", window}, {"radius", radius}, {"result", result}});
  if (result == kSuccess) blur_[window] = radius;
  return result;
}

int WindowObjectsFacet::blurRadius(std::uint32_t window) const {
  const auto it = blur_.find(window);
  return it == blur_.end() ? 0 : it->second;
}

SIMDESK_FACET(WindowObjectsFacet);

}  // namespace platform::sim

namespace platform::app {

WindowObject::WindowObject(std::uint32_t windowNumber) : number_(windowNumber) {}

WindowObject::~WindowObject() {
  if (content_) content_->setWindowNumber(std::nullopt);
}

void WindowObject::setContentView(std::shared_ptr<View> view) {
  if (content_) content_->setWindowNumber(std::nullopt);
  content_ = std::move(view);
  if (content_) content_->setWindowNumber(number_);
  publish();
}

View* WindowObject::firstResponder() const {
  auto view = firstResponder_.lock();
  return view && content_ && view->isDescendantOf(*content_) ? view.get() : nullptr;
}

bool WindowObject::makeFirstResponder(View* view) {
  if (view == nullptr) {
    firstResponder_.reset();
    return true;
  }
  if (!content_ || !view->isDescendantOf(*content_)) return false;
  firstResponder_ = view->weak_from_this();
  return true;
}

void WindowObject::setBackgroundColor(Color color) {
  background_ = color;
  publish();
}

void WindowObject::setAppearance(std::optional<Appearance> appearance) {
  const Appearance before = effectiveAppearance();
  appearance_ = appearance;
  if (effectiveAppearance() != before && content_) {
    // Every view that follows the window's appearance hears of the change.
    std::vector<View*> pending{content_.get()};
    while (!pending.empty()) {
      View* v = pending.back();
      pending.pop_back();
      if (auto* effect = dynamic_cast<VisualEffectView*>(v); effect && !effect->appearance()) {
        effect->viewDidChangeEffectiveAppearance();
      }
      for (const auto& sub : v->subviews()) pending.push_back(sub.get());
    }
  }
  publish();
}

Appearance WindowObject::effectiveAppearance() const { return appearance_.value_or(app::effectiveAppearance()); }

// Asked on every event by whatever follows input, so it takes no lock.
bool WindowObject::isKey() const {
  return sim::Desktop::instance().facet<sim::AppShellFacet>().isShownKey(number_);
}

Point WindowObject::mouseLocationOutsideOfEventStream() const {
  const Point p = mouseLocation();
  const auto frame = sim::withAppShell([&](sim::AppShellFacet& f) {
    const auto w = f.window(number_);
    return w ? w->frame.to : Rect{};
  });
  return {p.x - frame.x, p.y - frame.y};
}

void WindowObject::publish() const {
  base::Json effects = base::Json::array();
  if (content_) sim::effectViewsJson(*content_, effects);
  base::Json shown{{"backgroundColor", sim::colorJson(background_)},
                   {"appearance", appearance_ ? base::Json(std::string(sim::appearanceName(*appearance_))) : base::Json(nullptr)},
                   {"effectViews", std::move(effects)}};
  sim::withFacet<sim::WindowObjectsFacet>([&](sim::WindowObjectsFacet& f) { f.published(number_, std::move(shown)); });
}

void registerWindowObject(std::shared_ptr<WindowObject> object) {
  if (!object) return;
  const auto* raw = object.get();
  sim::withFacet<sim::WindowObjectsFacet>([&](sim::WindowObjectsFacet& f) { f.enter(std::move(object)); });
  raw->publish();
}

std::vector<std::shared_ptr<WindowObject>> windowObjects() {
  return sim::withFacet<sim::WindowObjectsFacet>([](sim::WindowObjectsFacet& f) { return f.open(); });
}

std::shared_ptr<WindowObject> windowObjectOf(const View& view) {
  const auto number = view.windowNumber();
  if (!number) return nullptr;
  for (auto& object : windowObjects()) {
    if (object->windowNumber() == *number) return object;
  }
  return nullptr;
}

}  // namespace platform::app
