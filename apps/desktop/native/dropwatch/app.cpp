#include "apps/desktop/native/dropwatch/app.h"

#include <unistd.h>

#include <memory>

#include "apps/desktop/native/dropwatch/command.h"
#include "apps/desktop/native/dropwatch/release_listener.h"
#include "base/json.h"
#include "platform/application.h"
#include "platform/host_stream.h"

namespace dropwatch {
namespace {

namespace app = platform::app;

// Commands are a few dozen bytes; a longer line is no command.
constexpr std::size_t kMaxLineBytes = 4096;

// Compact lines in the order the fields are given; an event that cannot be written is dropped.
class EventWriter {
 public:
  void ready() { emit({{"type", "ready"}}); }
  void mouseUp(std::int64_t token) { emit({{"type", "mouse-up"}, {"token", token}}); }
  void unavailable(std::int64_t token) { emit({{"type", "unavailable"}, {"token", token}}); }

 private:
  void emit(const base::OrderedJson& event) { (void)out_.writeJson(event); }

  platform::LineWriter out_{STDOUT_FILENO, base::JsonWriteOptions{.sortKeys = false}};
};

// The effect of one command line on the main thread, or none for a line that is no command.
platform::Block effectOf(const platform::Line& line, const std::weak_ptr<ReleaseListener>& listener) {
  if (line.overlong || line.text.empty()) return {};
  const auto command = Command::fromLine(line.text);
  if (!command) return {};
  if (command->type == Command::Type::arm && command->token) {
    return [listener, token = *command->token] {
      if (auto self = listener.lock()) self->arm(token);
    };
  }
  if (command->type == Command::Type::disarm) {
    return [listener] {
      if (auto self = listener.lock()) self->disarm();
    };
  }
  return {};
}

}  // namespace

int runDropwatch() {
  auto out = std::make_shared<EventWriter>();
  auto listener = ReleaseListener::create(
      {[out](std::int64_t token) { out->mouseUp(token); }, [out](std::int64_t token) { out->unavailable(token); }});
  std::unique_ptr<platform::LineReader> reader;

  app::setActivationPolicy(platform::ActivationPolicy::accessory);
  app::ApplicationDelegate delegate;
  delegate.didFinishLaunching = [&] {
    app::setActivationPolicy(platform::ActivationPolicy::accessory);
    std::weak_ptr<ReleaseListener> weak = listener;
    reader = std::make_unique<platform::LineReader>(
        STDIN_FILENO, base::LineSplitter::Options{kMaxLineBytes, base::LineSplitter::CarriageReturn::kept},
        "dropwatch.stdin", [weak](const platform::Line& line) { return effectOf(line, weak); },
        [] { app::terminate(); });
    out->ready();
  };
  delegate.willTerminate = [&] {
    reader.reset();
    listener->disarm();
  };
  return app::run(std::move(delegate));
}

}  // namespace dropwatch
