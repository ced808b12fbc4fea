// A test-only addon standing in for the host application around the product's addons: it
// makes host windows and hands their handles to JavaScript as the host would, activates the
// application, changes a window's appearance or background as the host might, and talks to
// the simulated desktop's control channel (replies come back as promises, since a request
// such as "sync" waits for the main thread, which runs JavaScript).

#include <napi.h>

#include <map>
#include <memory>

#include "apps/desktop/native/addon-desktop/node_main_loop.h"
#include "apps/desktop/native/addon-desktop/testing/host_windows.h"
#include "base/json.h"
#include "platform/application.h"
#include "platform/sim/desktop.h"

namespace addon::testing {
namespace {

struct Windows {
  std::map<std::uint32_t, std::unique_ptr<HostWindow>> open;
};

Windows& windows(Napi::Env env) { return *env.GetInstanceData<Windows>(); }

HostWindow* windowArgument(const Napi::CallbackInfo& info) {
  if (info.Length() < 1 || !info[0].IsNumber()) return nullptr;
  auto& open = windows(info.Env()).open;
  const auto it = open.find(info[0].As<Napi::Number>().Uint32Value());
  return it == open.end() ? nullptr : it->second.get();
}

class ControlRequest final : public Napi::AsyncWorker {
 public:
  ControlRequest(Napi::Env env, std::string request)
      : Napi::AsyncWorker(env), request_(std::move(request)), deferred_(Napi::Promise::Deferred::New(env)) {}
  Napi::Promise promise() { return deferred_.Promise(); }
  void Execute() override {
    const auto parsed = base::parseJsonObject(request_);
    const base::Json reply = parsed ? platform::sim::Desktop::instance().control(*parsed)
                                    : base::Json{{"ok", false}, {"error", "the request is not a JSON object"}};
    reply_ = base::writeJson(reply).value_or(R"({"ok":false,"error":"unwritable reply"})");
  }
  void OnOK() override { deferred_.Resolve(Napi::String::New(Env(), reply_)); }
  void OnError(const Napi::Error& e) override { deferred_.Reject(e.Value()); }

 private:
  std::string request_;
  std::string reply_;
  Napi::Promise::Deferred deferred_;
};

Napi::Value Control(const Napi::CallbackInfo& info) {
  if (info.Length() != 1 || !info[0].IsString()) {
    Napi::TypeError::New(info.Env(), "control(text)").ThrowAsJavaScriptException();
    return info.Env().Undefined();
  }
  auto* request = new ControlRequest(info.Env(), info[0].As<Napi::String>().Utf8Value());
  auto promise = request->promise();
  request->Queue();
  return promise;
}

double numberOr(const Napi::Object& o, const char* key, double fallback) {
  return o.Has(key) && o.Get(key).IsNumber() ? o.Get(key).As<Napi::Number>().DoubleValue() : fallback;
}

platform::app::Color colorOf(const Napi::Value& value, platform::app::Color fallback) {
  if (!value.IsArray()) return fallback;
  const auto a = value.As<Napi::Array>();
  if (a.Length() != 4) return fallback;
  auto at = [&](std::uint32_t i) { return a.Get(i).As<Napi::Number>().DoubleValue(); };
  return {at(0), at(1), at(2), at(3)};
}

Napi::Value CreateWindow(const Napi::CallbackInfo& info) {
  const auto o = info.Length() > 0 && info[0].IsObject() ? info[0].As<Napi::Object>() : Napi::Object::New(info.Env());
  HostWindowOptions options;
  options.frame = {numberOr(o, "x", 200), numberOr(o, "y", 200), numberOr(o, "width", 800), numberOr(o, "height", 500)};
  if (o.Has("flipped")) options.flipped = o.Get("flipped").ToBoolean();
  if (o.Has("vibrant")) options.vibrant = o.Get("vibrant").ToString().Utf8Value();
  if (o.Has("background")) options.background = colorOf(o.Get("background"), options.background);
  options.sidePanelWidth = numberOr(o, "sidePanelWidth", options.sidePanelWidth);
  auto window = HostWindow::create(options);
  if (!window) return info.Env().Null();
  const auto handle = window->handle();
  auto result = Napi::Object::New(info.Env());
  result.Set("number", window->number());
  result.Set("handle", Napi::Buffer<std::uint8_t>::Copy(info.Env(), handle.data(), handle.size()));
  windows(info.Env()).open[window->number()] = std::move(window);
  return result;
}

Napi::Value CloseWindow(const Napi::CallbackInfo& info) {
  auto* window = windowArgument(info);
  if (window == nullptr) return Napi::Boolean::New(info.Env(), false);
  windows(info.Env()).open.erase(window->number());
  return Napi::Boolean::New(info.Env(), true);
}

Napi::Value MakeKey(const Napi::CallbackInfo& info) {
  auto* window = windowArgument(info);
  if (window != nullptr) window->window().makeKeyAndOrderFront();
  return Napi::Boolean::New(info.Env(), window != nullptr);
}

Napi::Value Activate(const Napi::CallbackInfo& info) {
  platform::app::activate(true);
  return Napi::Boolean::New(info.Env(), platform::app::isActive());
}

// setWindowAppearance(number, "light" | "dark" | null): the host's window changes appearance.
Napi::Value SetWindowAppearance(const Napi::CallbackInfo& info) {
  auto* window = windowArgument(info);
  if (window == nullptr || info.Length() < 2) return Napi::Boolean::New(info.Env(), false);
  std::optional<platform::app::Appearance> appearance;
  if (info[1].IsString()) {
    appearance = info[1].As<Napi::String>().Utf8Value() == "dark" ? platform::app::Appearance::dark
                                                                   : platform::app::Appearance::light;
  }
  window->object().setAppearance(appearance);
  // The host's page draws in the window's appearance too.
  if (auto* content = window->window().content()) content->setAppearance(window->object().effectiveAppearance());
  return Napi::Boolean::New(info.Env(), true);
}

// setBackground(number, [r, g, b, a]): the host sets the window's background colour itself.
Napi::Value SetBackground(const Napi::CallbackInfo& info) {
  auto* window = windowArgument(info);
  if (window == nullptr || info.Length() < 2) return Napi::Boolean::New(info.Env(), false);
  window->object().setBackgroundColor(colorOf(info[1], window->object().backgroundColor()));
  return Napi::Boolean::New(info.Env(), true);
}

// layoutMaterial(number): the toolkit lays out the window's material view again.
Napi::Value LayoutMaterial(const Napi::CallbackInfo& info) {
  auto* window = windowArgument(info);
  if (window == nullptr) return Napi::Boolean::New(info.Env(), false);
  const auto view = window->object().vibrantView();
  auto* effect = view && *view ? dynamic_cast<platform::app::VisualEffectView*>(view->get()) : nullptr;
  if (effect != nullptr) effect->layout();
  return Napi::Boolean::New(info.Env(), effect != nullptr);
}

Napi::Object Init(Napi::Env env, Napi::Object exports) {
  env.SetInstanceData(new Windows());
  exports.Set("control", Napi::Function::New(env, Control));
  exports.Set("createWindow", Napi::Function::New(env, CreateWindow));
  exports.Set("closeWindow", Napi::Function::New(env, CloseWindow));
  exports.Set("makeKey", Napi::Function::New(env, MakeKey));
  exports.Set("activate", Napi::Function::New(env, Activate));
  exports.Set("setWindowAppearance", Napi::Function::New(env, SetWindowAppearance));
  exports.Set("setBackground", Napi::Function::New(env, SetBackground));
  exports.Set("layoutMaterial", Napi::Function::New(env, LayoutMaterial));
  attachMainQueue(env);
  return exports;
}

}  // namespace
}  // namespace addon::testing

namespace {
Napi::Object RegisterModule(Napi::Env env, Napi::Object exports) { return addon::testing::Init(env, exports); }
}  // namespace

NODE_API_MODULE(host_windows, RegisterModule)
