// Runs typewright's target, pasteboard and snapshot pieces on request, for the end-to-end tests
// of the pieces that no command of the program reaches yet. One JSON request per standard-input
// line, one JSON reply line each:
//
//   {"op":"resolve", "targetPid"?, "targetBundleId"?, "targetName"?}  -> {"app": {...} | null}
//   {"op":"focus", same fields}     -> {"name", "bundleId", "restored"} or {"error"}
//   {"op":"snapshot","pid": n}      -> the snapshot's fields and derived values
//   {"op":"paste-item","text": t}   -> saves the pasteboard, writes the paste item: {"saved": n}
//   {"op":"wait-request","seconds": s} -> {"requested", "requestedTypes"} once read or at the deadline
//   {"op":"restore"}                -> {"restored": bool}

#include <unistd.h>

#include <optional>
#include <string>

#include "apps/desktop/native/typewright/focused_snapshot.h"
#include "apps/desktop/native/typewright/pasteboard_snapshot.h"
#include "apps/desktop/native/typewright/target.h"
#include "apps/desktop/native/typewright/waits.h"
#include "platform/host_stream.h"
#include "platform/process.h"

namespace {

using typewright::Options;
using base::Json;

Json appJson(const std::optional<platform::RunningApplication>& app) {
  if (!app) return nullptr;
  return Json{{"pid", app->pid}, {"name", app->name}, {"bundleId", app->bundleId}};
}

template <class T>
Json optionalJson(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Options targetOptions(const Json& request) {
  Options options;
  if (request.contains("targetPid")) options.targetPid = request["targetPid"].get<std::int32_t>();
  options.targetBundleId = request.value("targetBundleId", "");
  options.targetName = request.value("targetName", "");
  return options;
}

Json snapshotJson(const typewright::Snapshot& s) {
  Json range = nullptr;
  if (s.selectedRange) range = Json::array({s.selectedRange->location, s.selectedRange->length});
  return Json{{"appName", optionalJson(s.appName)},
              {"bundleId", optionalJson(s.bundleId)},
              {"pid", s.pid},
              {"role", optionalJson(s.role)},
              {"value", optionalJson(s.value)},
              {"selectedText", optionalJson(s.selectedText)},
              {"selectedRange", range},
              {"numberOfCharacters", optionalJson(s.numberOfCharacters)},
              {"valueChars", optionalJson(s.valueChars())},
              {"selectedTextChars", optionalJson(s.selectedTextChars())},
              {"selectedRangeFingerprint", optionalJson(s.selectedRangeFingerprint())}};
}

class Probe {
 public:
  Json handle(const Json& request) {
    const std::string op = request.value("op", "");
    if (op == "resolve") return Json{{"app", appJson(typewright::resolveTargetApplication(targetOptions(request)))}};
    if (op == "focus") return focus(request);
    if (op == "snapshot") {
      const auto app = platform::runningApplication(request["pid"].get<std::int32_t>());
      if (!app) return Json{{"error", "no such application"}};
      return snapshotJson(typewright::snapshot(*app));
    }
    if (op == "paste-item") {
      paste_.emplace(typewright::writePasteItem(request["text"].get<std::string>()));
      return Json{{"saved", paste_->saved.items().size()}};
    }
    if (op == "wait-request" && paste_) {
      const auto provider = paste_->provider;
      const bool requested =
          typewright::waitUntil(platform::monotonicNow() + platform::seconds(request["seconds"].get<double>()),
                                [&] { return provider->hasRequestedTypes(); });
      return Json{{"requested", requested}, {"requestedTypes", provider->requestedTypesSnapshot()}};
    }
    if (op == "restore" && paste_) return Json{{"restored", paste_->saved.restore()}};
    return Json{{"error", "unknown op"}};
  }

 private:
  Json focus(const Json& request) {
    const auto target = typewright::resolveTargetApplication(targetOptions(request));
    if (!target) return Json{{"error", "no target"}};
    const auto result = typewright::focusTargetApplication(*target);
    if (const auto* error = typewright::errorOf(result)) return Json{{"error", error->description()}};
    const auto& focused = std::get<typewright::FocusResult>(result);
    return Json{{"name", optionalJson(focused.name)},
                {"bundleId", optionalJson(focused.bundleId)},
                {"restored", focused.restored}};
  }

  std::optional<typewright::PasteItem> paste_;
};

}  // namespace

int main(int argc, char** argv) {
  platform::prepareStandardStreams();
  platform::initProcess(argc, argv);
  platform::LineWriter out(STDOUT_FILENO);
  Probe probe;
  platform::readLines(STDIN_FILENO, {}, [&](const platform::Line& line) {
    const auto request = base::parseJsonObject(line.text);
    (void)out.writeJson(request ? probe.handle(*request) : Json{{"error", "not JSON"}});
  });
  return 0;
}
