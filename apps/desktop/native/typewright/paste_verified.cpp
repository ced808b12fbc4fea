#include "apps/desktop/native/typewright/paste_verified.h"

#include "apps/desktop/native/typewright/enhanced_ax.h"
#include "apps/desktop/native/typewright/focused_snapshot.h"
#include "apps/desktop/native/typewright/paste_classification.h"
#include "apps/desktop/native/typewright/target.h"
#include "apps/desktop/native/typewright/waits.h"
#include "base/text.h"
#include "platform/events.h"
#include "platform/key_codes.h"
#include "platform/paste_lock.h"
#include "platform/permissions.h"

namespace typewright {
namespace {

namespace ev = platform::events;

constexpr double kKeyHold = 0.02;
constexpr double kEnhancedSettle = 0.03;
constexpr double kWaitForRead = 1.2;
constexpr double kLateReadGrace = 0.15;
constexpr double kAfterReadGrace = 0.5;
constexpr double kFirstRecheck = 0.5;
constexpr double kSecondRecheck = 0.35;
// The longest another paste of the session is waited for: what the waits of one paste come to
// together, so a paste that started first and runs its full course is waited out.
constexpr double kPasteLockWait = 2.75;

constexpr const char* kAnotherPaste = "another paste did not finish in time";
const std::string kTextTooLong = "text to paste is longer than " + std::to_string(kMaxPasteTextBytes) + " bytes";

platform::MonoTime now() { return platform::monotonicNow(); }
platform::MonoTime in(double seconds) { return now() + platform::seconds(seconds); }

// One paste, from the focusing on.
class Paste {
 public:
  Paste(const Options& options, TerminationCleanup& cleanup, platform::MonoTime start)
      : text_(options.text),
        inserted_(static_cast<std::int64_t>(base::graphemeCount(options.text))),
        cleanup_(cleanup),
        start_(start) {}

  Record run(const platform::RunningApplication& target) {
    result_.target = target;
    // Pastes of the session run one at a time, from the focusing to the restore: another paste
    // between would take this one's item for the user's contents, or its target the focus.
    waitUntil(in(kPasteLockWait), [&] { return (lock_ = platform::pasteboard::PasteLock::tryAcquire()).has_value(); });
    if (!lock_) {
      result_.outcome = kVerifiedFailure;
      result_.reason = kAnotherPaste;
      result_.error = kAnotherPaste;
      return finish();
    }
    auto t = now();
    const auto focus = focusTargetApplication(target);
    if (const auto* error = errorOf(focus)) {
      result_.outcome = kVerifiedFailure;
      result_.reason = "paste target focus failed";
      result_.error = error->description();
      return finish();
    }
    const auto& focused = std::get<FocusResult>(focus);
    result_.timings["focusMs"] = elapsedMs(t);
    result_.timings["focusRestored"] = focused.restored ? 1 : 0;
    result_.commandTargetApp = focused.name;
    result_.commandTargetBundleId = focused.bundleId;

    t = now();
    Snapshot before = snapshot(target);
    if (!before.role) before = withEnhancedAccessibility(target, std::move(before));
    result_.before = before;
    result_.timings["beforeSnapshotMs"] = elapsedMs(t);

    Record record = paste(target, before);
    // Whatever way the paste ended, the switch goes off again if this process turned it on.
    revertEnhancedAxIfNeeded(lifecycle_);
    cleanup_.clearPendingEnhancedAxLifecycle();
    return record;
  }

 private:
  Snapshot withEnhancedAccessibility(const platform::RunningApplication& target, Snapshot before) {
    result_.enhancedAxAttempted = true;
    cleanup_.installEnhancedAxSignalHandlers();
    lifecycle_ = tryEnableEnhancedAxOnFocusedWindow(target, cleanup_);
    if (!lifecycle_) return before;
    waitWithRunLoop(kEnhancedSettle);
    Snapshot again = snapshot(target);
    if (again.role == kSecureTextFieldRole) {
      // A password field stays as the user had it: no enhanced tree around it.
      revertEnhancedAxIfNeeded(lifecycle_);
      lifecycle_.reset();
      cleanup_.clearPendingEnhancedAxLifecycle();
      return before;
    }
    if (!again.role) return before;
    result_.enhancedAxHelped = true;
    return again;
  }

  Record paste(const platform::RunningApplication& target, const Snapshot& before) {
    // A signal while the paste item is out puts the user's contents back.
    cleanup_.installEnhancedAxSignalHandlers();
    auto t = now();
    const PasteItem item = cleanup_.beginPaste(text_);
    const auto& provider = *item.provider;
    result_.timings["clipboardPrepareMs"] = elapsedMs(t);
    result_.timings["timeToCommandVMs"] = elapsedMs(start_);

    t = now();
    if (auto error = postCommandV()) {
      result_.outcome = kVerifiedFailure;
      result_.reason = "paste command failed";
      result_.error = error->description();
      result_.timings["totalMs"] = elapsedMs(start_);
      result_.restoredClipboard = cleanup_.endPaste(item);
      lock_.reset();
      return buildPasteResult(result_);
    }
    result_.commandIssued = true;
    result_.timings["commandVMs"] = elapsedMs(t);

    const auto w = now();
    waitUntil(in(kWaitForRead), [&] { return provider.hasRequestedTypes(); });
    result_.timings["waitPasteboardMs"] = elapsedMs(w);

    const auto g = now();
    std::optional<platform::MonoTime> requestedAt;
    if (provider.hasRequestedTypes()) {
      requestedAt = g;
    } else {
      waitUntil(in(kLateReadGrace), [&] {
        if (!provider.hasRequestedTypes()) return false;
        requestedAt = now();
        return true;
      });
      if (!requestedAt && provider.hasRequestedTypes()) requestedAt = now();
    }
    const double graceTarget = requestedAt ? kAfterReadGrace : kLateReadGrace;
    if (requestedAt) {
      // The target gets half a second after its first read before the user's contents return.
      const double left = kAfterReadGrace - platform::toSeconds(now() - *requestedAt);
      if (left > 0) waitWithRunLoop(left);
    }
    result_.timings["postRequestedGraceMs"] = elapsedMs(g);
    result_.timings["postRequestedGraceTargetMs"] = static_cast<std::int64_t>(graceTarget * 1000);

    bool providerRequested = !provider.requestedTypesSnapshot().empty();

    t = now();
    result_.restoredClipboard = cleanup_.endPaste(item);
    lock_.reset();
    result_.timings["restoreClipboardMs"] = elapsedMs(t);
    result_.timings["timeToRestoreClipboardMs"] = elapsedMs(start_);

    const auto p = now();
    std::int64_t afterMs = 0;
    Snapshot after;
    PasteClassification verdict;
    auto look = [&](bool requested) {
      const auto s = now();
      after = snapshot(target);
      afterMs = elapsedMs(s);
      verdict = classifyPaste(before, after, inserted_, requested);
      return verdict.outcome == kVerifiedSuccess;
    };
    look(providerRequested);
    if (verdict.outcome != kVerifiedSuccess) waitUntil(in(kFirstRecheck), [&] { return look(provider.hasRequestedTypes()); });
    result_.timings["afterSnapshotMs"] = afterMs;

    result_.requestedTypes = provider.requestedTypesSnapshot();
    providerRequested = !result_.requestedTypes.empty();
    result_.providerRequested = providerRequested;
    if (providerRequested && verdict.outcome != kVerifiedSuccess) {
      waitUntil(in(kSecondRecheck), [&] {
        const bool done = look(true);
        result_.timings["afterSnapshotMs"] = afterMs;
        return done;
      });
    }
    result_.timings["postPasteDelayMs"] = elapsedMs(p);
    result_.timings["totalMs"] = elapsedMs(start_);

    result_.outcome = verdict.outcome;
    result_.reason = verdict.reason;
    if (verdict.outcome != kVerifiedSuccess) result_.error = verdict.reason;
    result_.after = after;
    return buildPasteResult(result_);
  }

  Record finish() {
    result_.timings["totalMs"] = elapsedMs(start_);
    return buildPasteResult(result_);
  }

  const std::string& text_;
  const std::int64_t inserted_;
  TerminationCleanup& cleanup_;
  const platform::MonoTime start_;
  PasteResultInput result_;
  std::optional<EnhancedAxLifecycle> lifecycle_;
  std::optional<platform::pasteboard::PasteLock> lock_;
};

Record failure(const std::string& reason, platform::MonoTime start) {
  PasteResultInput result;
  result.outcome = kVerifiedFailure;
  result.reason = reason;
  result.error = reason;
  result.timings["totalMs"] = elapsedMs(start);
  return buildPasteResult(result);
}

}  // namespace

std::optional<HelperError> postCommandV() {
  const auto source = ev::EventSource::create(ev::SourceState::privateState);
  auto down = source ? ev::Event::keyboard(&*source, platform::keys::kV, true) : std::nullopt;
  auto up = source ? ev::Event::keyboard(&*source, platform::keys::kV, false) : std::nullopt;
  if (!down || !up) return HelperError::commandFailed("Could not create Cmd+V keyboard event");
  down->setFlags(ev::kFlagCommand);
  up->setFlags(ev::kFlagCommand);
  ev::postAtHidTap(*down);
  waitWithRunLoop(kKeyHold);
  ev::postAtHidTap(*up);
  return std::nullopt;
}

Record pasteVerifiedPayload(const Options& options, TerminationCleanup& cleanup) {
  const auto start = now();
  // Refused whole, before anything is read or written: a part of the text would be a paste
  // the user did not ask for.
  if (options.textTooLong || options.text.size() > kMaxPasteTextBytes) return failure(kTextTooLong, start);
  if (!platform::permissions::isProcessTrusted()) return failure(HelperError::accessibilityNotTrusted().description(), start);
  const auto target = resolveTargetApplication(options);
  if (!target) return failure(HelperError::targetNotFound().description(), start);
  return Paste(options, cleanup, start).run(*target);
}

}  // namespace typewright
