// Sound output on the simulated desktop: nothing is heard. Each play is recorded by the
// "sound" facet (file, volume, start, duration, end) in the world's log and its dump, and a
// sound ends after its decoded duration on the platform clock, or when the most that play at
// once are playing and a newer one starts. System beeps are recorded too, each with its time.

#include "platform/sound.h"
#include "platform/system_beep.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/runloop.h"
#include "platform/sim/desktop.h"
#include "platform/sim/sound_decoder.h"

namespace platform::sim {
namespace {

double wallSeconds() { return toSeconds(wallNow().time_since_epoch()); }

class SimSound;

class SoundFacet final : public Facet {
 public:
  std::string_view name() const override { return "sound"; }
  std::optional<std::string> load(const base::Json&) override { return std::nullopt; }

  base::Json dump() const override { return {{"plays", plays_}, {"beeps", beeps_}}; }

  void beeped() {
    base::Json beep{{"id", beeps_.size() + 1}, {"time", wallSeconds()}};
    beeps_.push_back(beep);
    desktop().log("system-beep", std::move(beep));
  }

  // The sound that must stop before one more may play: the one playing longest, once the most
  // that play at once are playing.
  SimSound* oldestInTheWay() const {
    return playing_.size() >= sound::kMostPlayingAtOnce ? playing_.front() : nullptr;
  }

  std::uint64_t playStarted(SimSound* sound, const std::string& file, double volume, double duration) {
    playing_.push_back(sound);
    const std::uint64_t id = plays_.size() + 1;
    const double start = wallSeconds();
    base::Json play{{"id", id}, {"file", file}, {"volume", volume}, {"start", start}, {"duration", duration},
                    {"end", nullptr}};
    plays_.push_back(play);
    desktop().log("sound-started", std::move(play));
    return id;
  }

  void ended(const SimSound* sound, std::uint64_t id, bool completed) {
    std::erase(playing_, sound);
    auto& play = plays_.at(id - 1);
    play["end"] = wallSeconds();
    play["completed"] = completed;
    desktop().log("sound-ended", {{"id", id}, {"file", play["file"]}, {"end", play["end"]}, {"completed", completed}});
  }

 private:
  std::vector<base::Json> plays_;
  std::vector<base::Json> beeps_;
  std::deque<SimSound*> playing_;  // in the order they started
};

SIMDESK_FACET(SoundFacet);

template <class Work>
auto withSound(Work&& work) {
  return withFacet<SoundFacet>(std::forward<Work>(work));
}

class SimSound final : public sound::Sound {
 public:
  SimSound(std::string path, Duration duration) : path_(std::move(path)), duration_(duration) {}
  ~SimSound() override {
    *alive_ = false;
    if (timer_) {
      timer_.reset();
      withSound([&](SoundFacet& f) { f.ended(this, playId_, false); });
    }
  }

  void setVolume(double volume) override { volume_ = std::clamp(volume, 0.0, 1.0); }
  double volume() const override { return volume_; }
  Duration duration() const override { return duration_; }

  bool play(std::function<void()> onFinished) override {
    if (timer_) return false;
    // Stopped outside the world's lock: its end is recorded through the facet.
    while (SimSound* oldest = withSound([](const SoundFacet& f) { return f.oldestInTheWay(); })) oldest->stop();
    playId_ = withSound([&](SoundFacet& f) { return f.playStarted(this, path_, volume_, toSeconds(duration_)); });
    onFinished_ = std::move(onFinished);
    // The timer is this sound's: destroying the sound cancels it, so the block never outlives it.
    timer_ = scheduleTimer(mainQueue(), duration_, false, [this] { end(true); });
    return true;
  }

  void stop() override {
    if (timer_) end(false);
  }

  bool isPlaying() const override { return timer_ != nullptr; }

 private:
  void end(bool completed) {
    timer_.reset();
    withSound([&](SoundFacet& f) { f.ended(this, playId_, completed); });
    // Told on a later turn of the main queue, and only while the sound still exists.
    if (auto done = std::exchange(onFinished_, nullptr)) {
      mainQueue().async([alive = alive_, done = std::move(done)] {
        if (*alive) done();
      });
    }
  }

  std::string path_;
  Duration duration_;
  double volume_ = 1;
  std::uint64_t playId_ = 0;
  std::function<void()> onFinished_;
  std::unique_ptr<Timer> timer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace
}  // namespace platform::sim

namespace platform::sound {

std::unique_ptr<Sound> Sound::fromFile(const std::string& path) {
  const auto info = sim::probeSoundFile(path);
  if (!info) return nullptr;
  return std::make_unique<sim::SimSound>(path, std::chrono::duration_cast<Duration>(info->duration));
}

void beep() {
  sim::withSound([](sim::SoundFacet& f) { f.beeped(); });
}

}  // namespace platform::sound
