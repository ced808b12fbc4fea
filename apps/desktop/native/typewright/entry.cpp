#include "apps/desktop/native/typewright/entry.h"

#include <unistd.h>

#include <functional>
#include <map>

#include "apps/desktop/native/typewright/capture_target.h"
#include "apps/desktop/native/typewright/hold_scroll.h"
#include "apps/desktop/native/typewright/key_scroll.h"
#include "apps/desktop/native/typewright/options.h"
#include "apps/desktop/native/typewright/paste_verified.h"
#include "apps/desktop/native/typewright/result_lines.h"
#include "apps/desktop/native/typewright/termination_cleanup.h"

namespace typewright {
namespace {

using Command = std::function<Result<Record>(const Options&)>;

Result<Record> holdScroll(const Options&) {
  if (auto error = runHoldScroll(STDIN_FILENO)) return *error;
  return successRecord("hold-scroll");
}

}  // namespace

int run(std::span<const std::string> args) {
  ResultWriter out(platform::descriptorSink(STDOUT_FILENO));
  const auto options = parseOptions(args, [] { return readStandardInputText(STDIN_FILENO); });
  if (const auto* error = errorOf(options)) {
    out.emit(errorRecord(error->description()));
    return 0;
  }
  const Options& parsed = std::get<Options>(options);

  TerminationCleanup cleanup;
  const std::map<std::string, Command, std::less<>> table{
      {"capture-target",
       [&](const Options& o) -> Result<Record> { return captureTargetPayload(o.withFocusedFrame, out, cleanup); }},
      {"paste-verified", [&](const Options& o) -> Result<Record> { return pasteVerifiedPayload(o, cleanup); }},
      {"post-key", keyEventPayload},
      {"post-scroll", scrollEventPayload},
      {"hold-scroll", holdScroll},
  };
  const auto command = table.find(parsed.command);
  const Result<Record> result = command != table.end()
                                    ? command->second(parsed)
                                    : Result<Record>(HelperError::invalidArgument("Unknown command: " + parsed.command));
  if (const auto* error = errorOf(result)) {
    out.emit(errorRecord(error->description()));
  } else {
    out.emit(std::get<Record>(result));
  }
  return 0;
}

}  // namespace typewright
