#include "platform/sim/capture_facet.h"

#include "platform/sim/screens_json.h"

namespace platform::sim {
namespace {

std::optional<std::string> applyBehaviour(const base::Json& section, CaptureBehaviour& out) {
  base::FieldReader reader(section);
  CaptureBehaviour b = out;
  auto okOr = [&](std::string_view key, std::string_view failing, bool& flag) -> std::optional<std::string> {
    const auto value = reader.optional<std::string>(key);
    if (!value) return std::nullopt;
    if (*value != "ok" && *value != failing) return std::string(key) + ": expected \"ok\" or \"" + std::string(failing) + "\"";
    flag = *value == failing;
    return std::nullopt;
  };
  if (auto e = okOr("shareableContent", "fail", b.contentFails)) return e;
  if (auto e = okOr("addOutput", "fail", b.addOutputFails)) return e;
  if (section.contains("start")) {
    const auto& start = section["start"];
    if (start.is_number() && start.get<double>() >= 0) {
      b.start = CaptureBehaviour::Start::delayed;
      b.startDelay = start.get<double>();
    } else if (start == "ok") {
      b.start = CaptureBehaviour::Start::ok;
    } else if (start == "fail") {
      b.start = CaptureBehaviour::Start::fail;
    } else if (start == "never") {
      b.start = CaptureBehaviour::Start::never;
    } else {
      return "start: expected \"ok\", \"fail\", \"never\" or seconds";
    }
  }
  if (const auto stop = reader.optional<std::string>("stop")) {
    if (*stop == "ok") {
      b.stop = CaptureBehaviour::Stop::ok;
    } else if (*stop == "error") {
      b.stop = CaptureBehaviour::Stop::error;
    } else if (*stop == "never") {
      b.stop = CaptureBehaviour::Stop::never;
    } else {
      return "stop: expected \"ok\", \"error\" or \"never\"";
    }
  }
  if (const auto display = reader.optional<base::Json>("displayStream")) {
    base::FieldReader streamReader(*display);
    if (auto e = [&]() -> std::optional<std::string> {
          const auto create = streamReader.optional<std::string>("create");
          if (create && *create != "ok" && *create != "fail") return "displayStream: create: expected \"ok\" or \"fail\"";
          if (create) b.displayStreamCreateFails = *create == "fail";
          b.displayStreamStartError = streamReader.optionalOr<int>("start", b.displayStreamStartError);
          return std::nullopt;
        }()) {
      return e;
    }
    if (!streamReader.ok()) return "displayStream: " + streamReader.error();
  }
  if (!reader.ok()) return reader.error();
  out = b;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CaptureFacet::load(const base::Json& section) {
  return applyBehaviour(section, behaviour_);
}

std::vector<std::shared_ptr<LiveStream>> CaptureFacet::liveStreams() const {
  std::vector<std::shared_ptr<LiveStream>> live;
  for (const auto& weak : streams_) {
    if (auto stream = weak.lock()) live.push_back(std::move(stream));
  }
  return live;
}

base::Json CaptureFacet::dump() const {
  base::Json streams = base::Json::array();
  for (const auto& stream : liveStreams()) streams.push_back(stream->describe());
  return {{"streams", std::move(streams)}};
}

base::Json CaptureFacet::set(const base::Json& request) {
  if (auto error = applyBehaviour(request, behaviour_)) return base::Json{{"error", *error}};
  return base::Json::object();
}

base::Json CaptureFacet::command(std::string_view cmd, const base::Json& request) {
  if (cmd == "stream-event") {
    const auto event = request.contains("event") ? base::jsonString(request["event"]) : std::nullopt;
    if (!event || (*event != "idle" && *event != "blank" && *event != "stopped" && *event != "error")) {
      return base::Json{{"error", "event: expected \"idle\", \"blank\", \"stopped\" or \"error\""}};
    }
    std::vector<std::shared_ptr<LiveStream>> live;
    {
      auto guard = desktop().lock();
      live = liveStreams();
    }
    int reached = 0;
    for (const auto& stream : live) reached += stream->inject(*event) ? 1 : 0;
    return base::Json{{"streams", reached}};
  }
  return Facet::command(cmd, request);
}

void CaptureFacet::addStream(std::weak_ptr<LiveStream> stream) {
  std::erase_if(streams_, [](const std::weak_ptr<LiveStream>& weak) { return weak.expired(); });
  streams_.push_back(std::move(stream));
}

namespace {
SIMDESK_FACET(CaptureFacet);
}  // namespace

CaptureBehaviour captureBehaviour() {
  auto& desktop = Desktop::instance();
  auto lock = desktop.lock();
  return desktop.facet<CaptureFacet>().behaviour();
}

void registerLiveStream(std::weak_ptr<LiveStream> stream) {
  auto& desktop = Desktop::instance();
  auto lock = desktop.lock();
  desktop.facet<CaptureFacet>().addStream(std::move(stream));
}

}  // namespace platform::sim
