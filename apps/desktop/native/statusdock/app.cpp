#include "apps/desktop/native/statusdock/app.h"

#include "apps/desktop/native/statusdock/bridge.h"
#include "apps/desktop/native/statusdock/fmt.h"
#include "apps/desktop/native/statusdock/host_protocol.h"
#include "apps/desktop/native/statusdock/panel/panel_assets.h"
#include "apps/desktop/native/statusdock/preview.h"
#include "apps/desktop/native/statusdock/records.h"
#include "apps/desktop/native/statusdock/status_controller.h"
#include "apps/desktop/native/statusdock/store.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/host_stream.h"
#include "platform/recycled_slots.h"
#include "platform/runloop.h"

namespace statusdock {
namespace {

namespace app = platform::app;

Date now() { return std::chrono::time_point_cast<std::chrono::milliseconds>(platform::wallNow()); }

// Host lines end in "\n" or "\r\n"; the "\r" counts against the limit.
constexpr base::LineSplitter::Options kHostLines{
    .maxLineBytes = kMaxLineBytes, .carriageReturn = base::LineSplitter::CarriageReturn::droppedCounted};

}  // namespace

int runStatusdock(const std::vector<std::string>& args) {
  Bridge::Sink err = platform::descriptorSink(2);
  Bridge bridge(platform::descriptorSink(1), err);
  Fmt fmt(now);
  MenubarStore store(bridge, fmt);
  // Both exist once the application has finished launching; the reader only after the
  // controller, so an "open" always finds one.
  std::unique_ptr<StatusController> controller;
  std::unique_ptr<Preview> preview;
  // Decoded views travel to the main thread in these and come back holding the view each
  // replaced, which the reader frees.
  platform::RecycledSlots<std::optional<MBView>> viewSlots;
  // One reference for both, so that an update's block stays within a function object's own
  // storage.
  struct UpdateRoute {
    MenubarStore& store;
    platform::RecycledSlots<std::optional<MBView>>& slots;
  } route{store, viewSlots};
  std::unique_ptr<platform::LineReader> reader;

  // Lines are decoded on the reader's queue; everything but decode errors is carried out on the
  // main thread, in line order.
  auto onLine = [&](const platform::Line& line) -> platform::Block {
    LineEffect effect = line.overlong ? overlongLine(kMaxLineBytes) : interpretLine(line.text);
    switch (effect.kind) {
      case LineEffect::Kind::none:
        return {};
      case LineEffect::Kind::error:
        bridge.emit(base::Json{{"type", "error"}, {"message", effect.errorMessage}});
        return {};
      case LineEffect::Kind::update:
        return [&route, slot = route.slots.take(std::move(effect.view))] {
          *slot = route.store.apply(std::move(**slot));
          route.slots.giveBack(slot);
        };
      case LineEffect::Kind::open:
        return [&controller] {
          if (controller) controller->open();
        };
      case LineEffect::Kind::shutdown:
        // The end comes right after this block: lines the host wrote after "shutdown" and
        // already queued have no effect. (app::terminate() would let queued blocks run first.)
        return [] { platform::stopMain(); };
    }
    return {};
  };

  app::setActivationPolicy(platform::ActivationPolicy::accessory);
  app::ApplicationDelegate delegate;
  delegate.didFinishLaunching = [&] {
    // The number faces are registered before any view is built.
    panel::PanelAssets::process();
    controller = std::make_unique<StatusController>(store, bridge);
    if (auto path = previewPath(args)) {
      preview = std::make_unique<Preview>(*path, args, store, *controller, err);
      return;
    }
    reader = std::make_unique<platform::LineReader>(0, kHostLines, "statusdock.stdin", onLine, [] { app::terminate(); });
    bridge.emit(base::Json{{"type", "ready"}});
  };
  // Before the state its handlers reach goes away.
  delegate.willTerminate = [&] { reader.reset(); };
  const int status = app::run(std::move(delegate));
  reader.reset();
  preview.reset();
  controller.reset();
  return status;
}

}  // namespace statusdock
