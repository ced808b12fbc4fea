#include "apps/desktop/native/agent-island/runtime/island_app.h"

#include <memory>
#include <type_traits>

#include "apps/desktop/native/agent-island/mascots/mascot_modes.h"
#include "apps/desktop/native/agent-island/runtime/debug_harness.h"
#include "apps/desktop/native/agent-island/runtime/run_mode.h"
#include "apps/desktop/native/agent-island/scene/completion_action_result.h"
#include "apps/desktop/native/agent-island/scene/constants.h"
#include "apps/desktop/native/agent-island/screens/screen_metrics_provider.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/environment.h"

namespace notchbar {

namespace app = platform::app;
namespace provider = AgentIslandScreenMetricsProvider;

IslandApp::IslandApp(EventWriter& writer, Options options)
    : writer_(writer),
      options_(options),
      controllerManager_([&writer](base::Json event) { writer.emitJson(event); }, provider::readScreens,
                         {.debugLoggingEnabled = options.debugLoggingEnabled}),
      soundPlayer_(options.programPath) {}

IslandApp::~IslandApp() {
  // Stop reading before anything the reader refers to goes away.
  reader_.reset();
}

int IslandApp::run(const std::vector<std::string>& arguments) {
  // The island is an accessory: no Dock icon, no menu bar. The preview alone makes the
  // application a regular one, when it opens its window.
  app::setActivationPolicy(platform::ActivationPolicy::accessory);
  int status = 0;
  std::unique_ptr<AgentIslandMascotPreview> preview;
  app::ApplicationDelegate delegate;
  delegate.didFinishLaunching = [&] {
    const auto mode = chooseRunMode(arguments);
    if (const auto* exportRun = std::get_if<MascotExportRun>(&mode)) {
      status = runMascotExport(exportRun->directory) ? 0 : 1;
      platform::stopMain();
      return;
    }
    if (std::holds_alternative<MascotPreviewRun>(mode)) {
      preview = presentMascotPreview();
      if (!preview) {
        status = 1;
        platform::stopMain();
      }
      return;
    }
    launchNormalMode();
  };
  // Before the state the reader's lines reach goes away.
  delegate.willTerminate = [this] { reader_.reset(); };
  app::run(std::move(delegate));
  reader_.reset();
  return status;
}

void IslandApp::launchNormalMode() {
  // The debug harness shows its sample instead of the host's island, once "ready" is out, and
  // nothing is read then. Queued before "ready", so that whoever waits for the program to be
  // idle after it waits for the sample too.
  auto sample = AgentIslandDebugHarness::makeUpdate(platform::environmentVariable(kDebugHarnessVariable),
                                                    provider::readScreens(),
                                                    platform::toSeconds(platform::wallNow().time_since_epoch()) * 1000);
  if (sample) {
    platform::mainQueue().async([this, sample = std::make_shared<AgentIslandDebugHarness::SampleUpdate>(std::move(*sample))] {
      ApplyUpdate update{std::move(sample->state), {sample->frame}, std::nullopt};
      controllerManager_.apply(update);
    });
  }
  writer_.emitJson(provider::screenMetricsEvent(provider::readScreens(), provider::readFrontWindows()));
  writer_.emitJson(base::Json{{"type", "ready"}});
  if (sample) return;
  // The end of input queues behind every effect of the earlier lines.
  reader_ = std::make_unique<platform::LineReader>(
      options_.inputFd,
      base::LineSplitter::Options{.maxLineBytes = kMaxHostLineBytes,
                                  .carriageReturn = base::LineSplitter::CarriageReturn::droppedUncounted},
      "notchbar.host-stream", [this](const platform::Line& line) { return handleLine(line); },
      [] { platform::stopMain(); });
}

// Reader queue: decoding happens here, effects on the main queue in line order (an update may
// take the place of the one still waiting there).
platform::Block IslandApp::handleLine(const platform::Line& line) {
  if (line.overlong) {
    writer_.emitJson(decodeErrorEvent("the line is longer than " + std::to_string(kMaxHostLineBytes) + " bytes"));
    return {};
  }
  auto command = interpretHostLine(line.text);
  if (const auto* undecodable = std::get_if<UndecodableLine>(&command)) {
    writer_.emitJson(undecodable->event);
    return {};
  }
  if (std::holds_alternative<IgnoredLine>(command)) return {};
  return handOff_.handOver(std::move(command));
}

// Main queue. The command's values are handed on rather than copied (the block runs once), and
// what they replace is left in the command, so that the reader frees it when the slot serves
// again.
void IslandApp::perform(HostCommand& command) {
  std::visit(
      [this](auto& c) {
        using T = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<T, ApplyUpdate>) {
          controllerManager_.apply(c);
          // The states and views the update replaced are gone (or go with the slot on the
          // reader): what they held goes back to the system once updates stop.
          memoryReturn_.workDone();
        } else if constexpr (std::is_same_v<T, CompletionActionResult>) {
          // Every row waiting for an answer hears it and picks out its own request.
          postCompletionActionResult(c.requestId, c.success);
        } else if constexpr (std::is_same_v<T, ShutdownRequest>) {
          controllerManager_.closeAll();
          platform::stopMain();
        } else if constexpr (std::is_same_v<T, PlaySoundFile>) {
          soundPlayer_.playFile(c.path);
        } else if constexpr (std::is_same_v<T, PlayBuiltinSound>) {
          soundPlayer_.play(c.soundId);
        }
      },
      command);
}

}  // namespace notchbar
