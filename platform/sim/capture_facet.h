#pragma once
// The capture facet: how the simulated capture system behaves (scenario section "capture") and
// the streams that are live in this process.
//   {"shareableContent": "ok" | "fail", "addOutput": "ok" | "fail",
//    "start": "ok" | "fail" | "never" | <seconds until the start completes>,
//    "stop": "ok" | "error" | "never",
//    "displayStream": {"create": "ok" | "fail", "start": <error code, 0 for success>}}
// `set` changes any of these for later calls. {"cmd":"stream-event","facet":"capture",
// "event": "idle" | "blank" | "stopped" | "error"} reaches the live streams: display streams
// deliver the status at once; running capture streams stop with an error.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/desktop.h"

namespace platform::sim {

struct CaptureBehaviour {
  bool contentFails = false;
  bool addOutputFails = false;
  enum class Start { ok, fail, never, delayed } start = Start::ok;
  double startDelay = 0;
  enum class Stop { ok, error, never } stop = Stop::ok;
  bool displayStreamCreateFails = false;
  int displayStreamStartError = 0;
};

// A live stream as the facet reaches it.
class LiveStream {
 public:
  virtual ~LiveStream() = default;
  // Returns whether the stream took the event.
  virtual bool inject(const std::string& event) = 0;
  virtual base::Json describe() const = 0;
};

class CaptureFacet final : public Facet {
 public:
  std::string_view name() const override { return "capture"; }
  base::Json defaultScenario() const override { return base::Json::object(); }
  std::optional<std::string> load(const base::Json& section) override;
  base::Json dump() const override;
  base::Json set(const base::Json& request) override;
  std::vector<std::string> commands() const override { return {"stream-event"}; }
  base::Json command(std::string_view cmd, const base::Json& request) override;

  CaptureBehaviour behaviour() const { return behaviour_; }
  void addStream(std::weak_ptr<LiveStream> stream);

 private:
  std::vector<std::shared_ptr<LiveStream>> liveStreams() const;
  CaptureBehaviour behaviour_;
  std::vector<std::weak_ptr<LiveStream>> streams_;
};

// The behaviour as it is now (takes the world lock).
CaptureBehaviour captureBehaviour();
void registerLiveStream(std::weak_ptr<LiveStream> stream);

}  // namespace platform::sim
