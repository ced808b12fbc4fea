#include "apps/desktop/native/statusdock/app.h"

#include "apps/desktop/native/statusdock/bridge.h"
#include "apps/desktop/native/statusdock/fmt.h"
#include "apps/desktop/native/statusdock/host_protocol.h"
#include "apps/desktop/native/statusdock/records.h"
#include "apps/desktop/native/statusdock/status_controller.h"
#include "apps/desktop/native/statusdock/store.h"
#include "base/file.h"
#include "platform/clock.h"
#include "platform/host_stream.h"
#include "platform/runloop.h"

namespace statusdock {
namespace {

Date now() { return std::chrono::time_point_cast<std::chrono::milliseconds>(platform::wallNow()); }

// Host lines end in "\n" or "\r\n"; the "\r" counts against the limit.
constexpr base::LineSplitter::Options kHostLines{
    .maxLineBytes = kMaxLineBytes, .carriageReturn = base::LineSplitter::CarriageReturn::droppedCounted};

void terminate() {
  platform::mainQueue().async([] { platform::stopMain(); });
}

// The preview's view: read and applied, or the reason on stderr and the program ended.
// TODO(panel): options, the pinned panel on the chosen page and the snapshot come with the
// panel window.
void startPreview(const std::string& path, MenubarStore& store, Bridge::Sink& err) {
  const auto bytes = base::readFile(path);
  if (!bytes) {
    err("menubar: preview file missing\n");
    terminate();
    return;
  }
  std::string error;
  auto view = decodeView(*bytes, error);
  if (!view) {
    err("menubar: preview decode failed: " + error + "\n");
    terminate();
    return;
  }
  store.apply(std::move(*view));
}

}  // namespace

int runStatusdock(const std::vector<std::string>& args) {
  Bridge::Sink err = platform::descriptorSink(2);
  Bridge bridge(platform::descriptorSink(1), err);
  Fmt fmt(now);
  MenubarStore store(bridge, fmt);
  StatusController controller(store, bridge);
  std::unique_ptr<platform::LineReader> reader;

  if (auto path = previewPath(args)) {
    startPreview(*path, store, err);
  } else {
    // Lines are decoded on the reader's queue; everything but decode errors is carried out on
    // the main thread, in line order.
    auto onLine = [&](const platform::Line& line) -> platform::Block {
      LineEffect effect = line.overlong ? overlongLine(kMaxLineBytes) : interpretLine(line.text);
      switch (effect.kind) {
        case LineEffect::Kind::none:
          return {};
        case LineEffect::Kind::error:
          bridge.emit(base::Json{{"type", "error"}, {"message", effect.errorMessage}});
          return {};
        case LineEffect::Kind::update:
          return [&store, view = std::move(*effect.view)]() mutable { store.apply(std::move(view)); };
        case LineEffect::Kind::open:
          return [&controller] { controller.open(); };
        case LineEffect::Kind::shutdown:
          return [] { platform::stopMain(); };
      }
      return {};
    };
    reader = std::make_unique<platform::LineReader>(0, kHostLines, "statusdock.stdin", onLine,
                                                    [] { platform::stopMain(); });
    bridge.emit(base::Json{{"type", "ready"}});
  }

  platform::runMain();
  reader.reset();  // before the state its handlers reach goes away
  return 0;
}

}  // namespace statusdock
