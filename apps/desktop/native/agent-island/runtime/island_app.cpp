#include "apps/desktop/native/agent-island/runtime/island_app.h"

#include <errno.h>
#include <unistd.h>

#include <type_traits>

#include "apps/desktop/native/agent-island/mascots/mascot_modes.h"
#include "apps/desktop/native/agent-island/runtime/run_mode.h"
#include "apps/desktop/native/agent-island/screens/screen_metrics_provider.h"

namespace notchbar {

namespace provider = AgentIslandScreenMetricsProvider;

IslandApp::IslandApp(EventWriter& writer, Options options)
    : writer_(writer),
      options_(options),
      controllerManager_([&writer](base::Json event) { writer.emitJson(event); }, provider::readScreens) {}

IslandApp::~IslandApp() {
  // Stop reading before anything the reader refers to goes away.
  inputWatch_.reset();
  readerQueue_.reset();
}

int IslandApp::run(const std::vector<std::string>& arguments) {
  const auto mode = chooseRunMode(arguments);
  if (const auto* exportRun = std::get_if<MascotExportRun>(&mode)) {
    return runMascotExport(exportRun->directory) ? 0 : 1;
  }
  if (std::holds_alternative<MascotPreviewRun>(mode)) {
    if (!presentMascotPreview()) return 1;
    platform::runMain();
    return 0;
  }
  launchNormalMode();
  platform::runMain();
  inputWatch_.reset();
  readerQueue_.reset();
  return 0;
}

void IslandApp::launchNormalMode() {
  writer_.emitJson(provider::screenMetricsEvent(provider::readScreens(), provider::readFrontWindows()));
  writer_.emitJson(base::Json{{"type", "ready"}});
  readerQueue_ = platform::makeSerialQueue("notchbar.host-stream");
  inputWatch_ = platform::watchReadable(*readerQueue_, options_.inputFd, [this] { onInputReadable(); });
}

// Reader queue.
void IslandApp::onInputReadable() {
  if (inputEnded_) return;
  char buffer[64 * 1024];
  const ssize_t count = ::read(options_.inputFd, buffer, sizeof buffer);
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (count > 0) {
    splitter_.feed(std::string_view(buffer, static_cast<std::size_t>(count)),
                   [this](const LineEvent& line) { handleLine(line); });
    return;
  }
  // End of input (or a read error, which ends it just the same): the termination queues
  // behind every effect of the earlier lines.
  splitter_.finish([this](const LineEvent& line) { handleLine(line); });
  inputEnded_ = true;
  platform::mainQueue().async([] { platform::stopMain(); });
}

// Reader queue: decoding happens here, effects on the main queue in line order.
void IslandApp::handleLine(const LineEvent& line) {
  if (line.overlong) {
    writer_.emitJson(decodeErrorEvent("the line is longer than " + std::to_string(kMaxHostLineBytes) + " bytes"));
    return;
  }
  auto command = interpretHostLine(line.text);
  if (const auto* undecodable = std::get_if<UndecodableLine>(&command)) {
    writer_.emitJson(undecodable->event);
    return;
  }
  if (std::holds_alternative<IgnoredLine>(command)) return;
  platform::mainQueue().async([this, command = std::move(command)] { perform(command); });
}

// Main queue.
void IslandApp::perform(const HostCommand& command) {
  std::visit(
      [this](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, ApplyUpdate>) {
          controllerManager_.apply(c.state, c.frames, c.statesByDisplayId);
        } else if constexpr (std::is_same_v<T, CompletionActionResult>) {
          completionActionResults_.notify(c);
        } else if constexpr (std::is_same_v<T, ShutdownRequest>) {
          controllerManager_.closeAll();
          platform::stopMain();
        } else if constexpr (std::is_same_v<T, PlaySoundFile> || std::is_same_v<T, PlayBuiltinSound>) {
          // Accepted; playback belongs to the sound player, which this build does not have yet.
        }
      },
      command);
}

}  // namespace notchbar
