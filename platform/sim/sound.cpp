// Sound output on the simulated desktop: nothing is heard. Each play is recorded by the
// "sound" facet (file, volume, start, duration, end) in the world's log and, the last ones
// while the desktop can be read, in its dump, and a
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
#include "platform/sim/kept_records.h"
#include "platform/sim/sound_decoder.h"

namespace platform::sim {
namespace {

double wallSeconds() { return toSeconds(wallNow().time_since_epoch()); }

class SimSound;

class SoundFacet final : public Facet {
 public:
  // The plays and beeps that `dump` shows: the last ones, while the desktop can be read.
  static constexpr std::size_t kKeptRecords = 1000;

  std::string_view name() const override { return "sound"; }
  std::optional<std::string> load(const base::Json&) override { return std::nullopt; }

  base::Json dump() const override {
    base::Json plays = base::Json::array();
    for (const auto& play : plays_) plays.push_back(play);
    base::Json beeps = base::Json::array();
    for (const auto& beep : beeps_) beeps.push_back(beep);
    return {{"plays", std::move(plays)}, {"beeps", std::move(beeps)}};
  }

  void beeped() {
    base::Json beep{{"id", ++beepCount_}, {"time", wallSeconds()}};
    keep(beeps_, beep);
    desktop().log("system-beep", std::move(beep));
  }

  // The sound that must stop before one more may play: the one playing longest, once the most
  // that play at once are playing.
  SimSound* oldestInTheWay() const {
    return playing_.size() >= sound::kMostPlayingAtOnce ? playing_.front() : nullptr;
  }

  std::uint64_t playStarted(SimSound* sound, const std::string& file, double volume, double duration) {
    playing_.push_back(sound);
    const std::uint64_t id = ++playCount_;
    const double start = wallSeconds();
    base::Json play{{"id", id}, {"file", file}, {"volume", volume}, {"start", start}, {"duration", duration},
                    {"end", nullptr}};
    keep(plays_, play);
    desktop().log("sound-started", std::move(play));
    return id;
  }

  void ended(const SimSound* sound, std::uint64_t id, const std::string& file, bool completed) {
    std::erase(playing_, sound);
    const double end = wallSeconds();
    // Ids count up from the oldest play kept; a play dropped since is told in the log alone.
    const std::uint64_t oldest = plays_.empty() ? 0 : plays_.front()["id"].get<std::uint64_t>();
    if (!plays_.empty() && id >= oldest && id - oldest < plays_.size()) {
      auto& play = plays_[id - oldest];
      play["end"] = end;
      play["completed"] = completed;
    }
    desktop().log("sound-ended", {{"id", id}, {"file", file}, {"end", end}, {"completed", completed}});
  }

 private:
  // Keeps `record` among the last kKeptRecords while the desktop can be read; nothing once it
  // cannot.
  void keep(std::deque<base::Json>& records, const base::Json& record) {
    if (!desktop().readable()) {
      plays_.clear();
      beeps_.clear();
      return;
    }
    keepLatest(records, record, kKeptRecords);
  }

  std::deque<base::Json> plays_;  // in the order they started, ids one apart
  std::deque<base::Json> beeps_;
  std::uint64_t playCount_ = 0;
  std::uint64_t beepCount_ = 0;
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
      withSound([&](SoundFacet& f) { f.ended(this, playId_, path_, false); });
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
    withSound([&](SoundFacet& f) { f.ended(this, playId_, path_, completed); });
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
