#include "apps/desktop/native/consentcoach/app.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "apps/desktop/native/consentcoach/bundle_url.h"
#include "apps/desktop/native/consentcoach/coordinator.h"
#include "apps/desktop/native/consentcoach/guide_events.h"
#include "apps/desktop/native/consentcoach/permission_update.h"
#include "platform/application.h"
#include "platform/host_stream.h"

namespace consentcoach {
namespace {

namespace app = platform::app;

// Host lines are a few hundred bytes; a longer one is no message and is dropped whole rather
// than held without limit.
constexpr std::size_t kMaxLineBytes = 1 << 20;

std::string workingDirectory() {
  std::error_code error;
  const auto path = std::filesystem::current_path(error);
  return error ? std::string("/") : path.string();
}

// The effect of one input line on the main thread, or none for a line that asks nothing.
platform::Block effectOf(const platform::Line& line, const std::weak_ptr<Coordinator>& coordinator) {
  // Bytes after the last newline at the end of input were never a complete line.
  if (line.overlong || line.unterminated || line.text.empty()) return {};
  auto update = PermissionUpdate::fromLine(line.text);
  if (!update) return {};
  if (update->type == "dismiss") {
    return [coordinator] {
      if (auto self = coordinator.lock()) self->dismiss("electron-dismissed");
      app::terminate();
    };
  }
  if (update->type == "update") {
    return [coordinator, decoded = std::move(*update)] {
      if (auto self = coordinator.lock()) self->apply(decoded);
    };
  }
  return {};
}

}  // namespace

int runConsentcoach(int argc, char** argv) {
  auto events = std::make_shared<GuideEvents>(STDOUT_FILENO);
  std::shared_ptr<Coordinator> coordinator;
  std::unique_ptr<platform::LineReader> reader;

  app::setActivationPolicy(platform::ActivationPolicy::accessory);
  app::ApplicationDelegate delegate;
  delegate.didFinishLaunching = [&] {
    app::setActivationPolicy(platform::ActivationPolicy::accessory);
    if (argc < 2) {
      events->error("Missing Operilo.app path.");
      app::terminate();
      return;
    }
    const std::string path = argv[1];
    const auto locale = guideLocaleOrEnglish(argc > 2 ? argv[2] : nullptr);
    if (!fileExists(path)) {
      events->error("Operilo.app is unavailable.");
      app::terminate();
      return;
    }
    coordinator = Coordinator::create(path, directoryFileUrl(path, workingDirectory()), locale, events);
    coordinator->start();
    std::weak_ptr<Coordinator> weak = coordinator;
    reader = std::make_unique<platform::LineReader>(
        STDIN_FILENO, base::LineSplitter::Options{kMaxLineBytes, base::LineSplitter::CarriageReturn::kept},
        "consentcoach.stdin", [weak](const platform::Line& line) { return effectOf(line, weak); },
        [] { app::terminate(); });
    events->ready();
  };
  delegate.willTerminate = [&] {
    reader.reset();
    if (coordinator) coordinator->dismiss("terminated");
  };
  const int status = app::run(std::move(delegate));
  coordinator.reset();
  return status;
}

}  // namespace consentcoach
