#include "apps/desktop/native/typewright/termination_cleanup.h"

#include <csignal>

#include "apps/desktop/native/typewright/enhanced_ax.h"

namespace typewright {

TerminationCleanup::~TerminationCleanup() {
  // The watches go before the queue that runs their blocks.
  watches_.clear();
  signalQueue_.reset();
}

void TerminationCleanup::installEnhancedAxSignalHandlers() {
  std::lock_guard guard(lock_);
  if (enhancedAxSignalHandlersInstalled_) return;
  enhancedAxSignalHandlersInstalled_ = true;
  signalQueue_ = platform::makeSerialQueue("typewright.signals");
  for (const int signo : {SIGTERM, SIGINT, SIGHUP}) {
    watches_.push_back(platform::watchSignal(signo, *signalQueue_, [this, signo] { onSignal(signo); }));
  }
}

void TerminationCleanup::setPendingEnhancedAxLifecycle(const platform::ax::Element& window) {
  std::lock_guard guard(lock_);
  pendingEnhancedAxWindow_ = window;
}

void TerminationCleanup::clearPendingEnhancedAxLifecycle() {
  std::lock_guard guard(lock_);
  pendingEnhancedAxWindow_.reset();
}

PasteItem TerminationCleanup::beginPaste(std::string text) {
  std::lock_guard guard(lock_);
  PasteItem paste = writePasteItem(std::move(text));
  pendingPasteboard_ = paste.saved;
  pendingChangeCount_ = paste.changeCount;
  return paste;
}

bool TerminationCleanup::endPaste(const PasteItem& paste) {
  std::lock_guard guard(lock_);
  pendingPasteboard_.reset();
  return paste.saved.restoreOver(paste.changeCount);
}

void TerminationCleanup::onSignal(int signo) {
  // Held until the process ends, so that the command cannot change the pasteboard or the
  // switch after they have been put back.
  std::lock_guard guard(lock_);
  if (pendingEnhancedAxWindow_) revertEnhancedAxIfNeeded(EnhancedAxLifecycle{*pendingEnhancedAxWindow_, true});
  if (pendingPasteboard_) (void)pendingPasteboard_->restoreOver(pendingChangeCount_);
  std::signal(signo, SIG_DFL);
  std::raise(signo);
}

}  // namespace typewright
