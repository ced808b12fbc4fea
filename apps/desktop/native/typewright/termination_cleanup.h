#pragma once
// What a termination signal (SIGTERM, SIGINT, SIGHUP) must undo before the process ends: the
// enhanced-accessibility switch this process turned on, and the user's pasteboard while a
// paste holds it. The signals are received on a thread of their own, which undoes what is
// pending and then ends the process the way the signal ends it by default.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/typewright/pasteboard_snapshot.h"
#include "platform/accessibility.h"
#include "platform/runloop.h"

namespace typewright {

class TerminationCleanup {
 public:
  TerminationCleanup() = default;
  TerminationCleanup(const TerminationCleanup&) = delete;
  TerminationCleanup& operator=(const TerminationCleanup&) = delete;
  // Gives the signals their default action back.
  ~TerminationCleanup();

  // Starts receiving the three signals; later calls do nothing.
  void installEnhancedAxSignalHandlers();

  // The window whose switch this process turned on, until the switch is off again.
  void setPendingEnhancedAxLifecycle(const platform::ax::Element& window);
  void clearPendingEnhancedAxLifecycle();

  // Saves the user's pasteboard and writes the paste item in its place; from then on a signal
  // puts the saved contents back. Both happen under the lock the signal takes, so a signal
  // never restores between the two.
  PasteItem beginPaste(std::string text);
  // Puts the saved contents back, unless someone wrote to the pasteboard since the paste item
  // went there, and ends the paste: whether the contents are back.
  bool endPaste(const PasteItem& paste);

 private:
  void onSignal(int signo);

  std::mutex lock_;
  std::optional<platform::ax::Element> pendingEnhancedAxWindow_;
  std::optional<PasteboardSnapshot> pendingPasteboard_;
  std::int64_t pendingChangeCount_ = 0;  // of the paste item that pendingPasteboard_ is to replace
  bool enhancedAxSignalHandlersInstalled_ = false;
  std::shared_ptr<platform::Queue> signalQueue_;
  std::vector<std::unique_ptr<platform::SignalWatch>> watches_;
};

}  // namespace typewright
