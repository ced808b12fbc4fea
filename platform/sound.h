#pragma once
// Sound output: a sound file the system's sound player can read, played at a volume. Several
// sounds may play at once, up to kMostPlayingAtOnce in a process: starting one more stops the
// one that started first, as stop() does, so a caller that starts sounds without end holds a
// bounded number of them playing. Each tells its owner on the main queue when it has finished.
//
// A sound is made from a file path. What is not a regular file (a folder, a FIFO, a device) is
// refused without being opened for reading; a file the decoder cannot read as sound (not a
// sound file, unreadable, damaged) is refused too. Everything here belongs to the main thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"

namespace platform::sound {

inline constexpr std::size_t kMostPlayingAtOnce = 8;

class Sound {
 public:
  // None when the file is refused.
  static std::unique_ptr<Sound> fromFile(const std::string& path);
  // Destroying a sound that plays stops it (its finish is then not told).
  virtual ~Sound() = default;

  // 0...1; values outside are bounded.
  virtual void setVolume(double volume) = 0;
  virtual double volume() const = 0;
  // How long the sound plays from start to end.
  virtual Duration duration() const = 0;
  // Starts playing; `onFinished` runs on the main queue once the sound has played to its end
  // or was stopped, also when a newer sound stopped it. False when it plays already.
  virtual bool play(std::function<void()> onFinished) = 0;
  virtual void stop() = 0;
  virtual bool isPlaying() const = 0;
};

}  // namespace platform::sound
