#pragma once
// The USB driver of the Switch 2 Pro Controller: a polling thread that finds the controller,
// opens its vendor interface, wakes it with the init commands and decodes its input (bulk
// transfers and HID input reports) into one state record, which the main thread copies.
//
// Every transfer is bounded by a time-out, so a controller that stops answering can hold the
// thread, and shutdown() waiting for it, only for a bounded time.

#include <atomic>
#include <mutex>
#include <thread>

#include "apps/desktop/native/padbridge/gamepad_state.h"

namespace padbridge {

class Switch2UsbDriver {
 public:
  Switch2UsbDriver() = default;
  Switch2UsbDriver(const Switch2UsbDriver&) = delete;
  Switch2UsbDriver& operator=(const Switch2UsbDriver&) = delete;
  ~Switch2UsbDriver() { shutdown(); }

  // Starts the polling thread with a zeroed state unless one runs. False only when a thread
  // could not be started.
  bool ensure();
  // The whole current record, never a half-written one.
  Switch2UsbState copyState() const;
  // Stops the polling thread and waits for it; the state is zero afterwards. Nothing happens
  // when no thread runs.
  void shutdown();

 private:
  friend class Switch2PollSession;
  void pollThread();
  void markAbsent();
  void publish(const Switch2UsbState& state);
  bool stopRequested() const { return stop_.load(); }

  mutable std::mutex lock_;  // guards state_ and started_
  bool started_ = false;
  std::atomic<bool> stop_{false};
  Switch2UsbState state_;
  std::thread thread_;
};

}  // namespace padbridge
