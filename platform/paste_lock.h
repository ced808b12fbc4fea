#pragma once
// Pastes of one user session, one at a time. A program that puts an item of its own on the
// general pasteboard for a moment and then puts the user's contents back holds this lock from
// saving those contents until they are back: two such programs at once would otherwise each
// save the other's item as the user's, and the user's own contents would be lost.

#include <memory>
#include <optional>

namespace platform::pasteboard {

class PasteLock {
 public:
  // The lock when no other paste of the session holds it; none when one does. Never waits, so
  // the caller waits in its own way (keeping its run loop turning) and within its own bound.
  static std::optional<PasteLock> tryAcquire();

  PasteLock(PasteLock&&) noexcept;
  PasteLock& operator=(PasteLock&&) noexcept;
  PasteLock(const PasteLock&) = delete;
  PasteLock& operator=(const PasteLock&) = delete;
  // Releases the lock. A process that ends releases it too, however it ends.
  ~PasteLock();

  struct Held;

 private:
  explicit PasteLock(std::unique_ptr<Held> held);
  std::unique_ptr<Held> held_;
};

}  // namespace platform::pasteboard
