#include "apps/desktop/native/typewright/paste_classification.h"

#include <algorithm>

namespace typewright {
namespace {

std::string n(std::int64_t value) { return std::to_string(value); }

PasteClassification strictTier(std::int64_t b, std::int64_t a, std::int64_t e, std::int64_t inserted,
                               bool valueChanged) {
  const std::string grew = n(b) + "->" + n(a);
  if (a == e) return {kVerifiedSuccess, "strict AX value length matched expectation " + grew};
  // A field that kept its text is never a paste, even when its length happens to equal the
  // pasted length.
  if (a == inserted && valueChanged) return {kVerifiedSuccess, "AX value replaced-with-paste " + grew};
  if (b < a && (a - b) < std::max<std::int64_t>(1, inserted / 2)) {
    return {kUnconfirmed, "AX value grew " + grew + " but delta " + n(a - b) + " below half of inserted " + n(inserted)};
  }
  if (b < a) return {kVerifiedSuccess, "AX value grew " + grew + ", expected " + n(e)};
  if (a < b) {
    return {kUnconfirmed, "AX value shrunk " + grew + ", expected " + n(e) + ", neither insert nor replaced-with-paste"};
  }
  return {kVerifiedFailure, "strict AX value did not change at " + n(b)};
}

PasteClassification weakTier(const Snapshot& before, const Snapshot& after, std::int64_t inserted,
                             bool providerRequested) {
  const auto fb = before.selectedRangeFingerprint();
  const auto fa = after.selectedRangeFingerprint();
  const bool fingerprintsKnown = fb && fa;
  const bool countsKnown = before.numberOfCharacters && after.numberOfCharacters;
  const bool changed =
      (fingerprintsKnown && *fb != *fa) || (countsKnown && *before.numberOfCharacters != *after.numberOfCharacters);
  if (changed && providerRequested) return {kVerifiedSuccess, "weak AX fingerprint changed and pasteboard consumed"};
  if (changed && countsKnown && *after.numberOfCharacters - *before.numberOfCharacters == inserted) {
    return {kVerifiedSuccess, "weak AX count delta matches inserted length " + n(*before.numberOfCharacters) + "->" +
                                  n(*after.numberOfCharacters)};
  }
  if (changed) return {kUnconfirmed, "AX fingerprint changed but pasteboard not consumed and count delta inconclusive"};
  if (fingerprintsKnown || countsKnown) return {kVerifiedFailure, "AX fingerprint did not change"};
  if (providerRequested) return {kUnconfirmed, "pasteboard was consumed but target exposed no verifiable AX state"};
  return {kVerifiedFailure, "pasteboard was not consumed and target exposed no verifiable AX state"};
}

template <class T>
Record orNull(const std::optional<T>& value) {
  return value ? Record(*value) : Record(nullptr);
}

// The field as `after` has it, else as `before` has it.
template <class Get>
auto fromSnapshots(const PasteResultInput& in, Get get) -> decltype(get(*in.after)) {
  if (in.after) {
    if (auto v = get(*in.after)) return v;
  }
  if (in.before) {
    if (auto v = get(*in.before)) return v;
  }
  return {};
}

}  // namespace

PasteClassification classifyPaste(const Snapshot& before, const Snapshot& after, std::int64_t insertedChars,
                                  bool providerRequested) {
  const auto b = before.valueChars();
  const auto a = after.valueChars();
  const auto e = expectedAfterChars(before, insertedChars);
  if (isTextRole(before.role) && b && a && e) return strictTier(*b, *a, *e, insertedChars, before.value != after.value);
  if (isTextRole(after.role) && a && *a >= insertedChars && providerRequested) {
    return {kVerifiedSuccess, "post-paste AX text role has inserted-length-compatible value"};
  }
  return weakTier(before, after, insertedChars, providerRequested);
}

Record buildPasteResult(const PasteResultInput& in) {
  auto appName = fromSnapshots(in, [](const Snapshot& s) { return s.appName; });
  if (!appName && in.target) appName = in.target->name;
  auto bundleId = fromSnapshots(in, [](const Snapshot& s) { return s.bundleId; });
  if (!bundleId && in.target && !in.target->bundleId.empty()) bundleId = in.target->bundleId;
  std::int32_t pid = 0;
  if (in.after) {
    pid = in.after->pid;
  } else if (in.before) {
    pid = in.before->pid;
  } else if (in.target) {
    pid = in.target->pid;
  }
  const auto pick = [](const std::optional<Snapshot>& s, auto get) { return s ? get(*s) : decltype(get(*s)){}; };

  Record timings = Record::object();
  for (const auto& [key, ms] : in.timings) timings[key] = ms;
  return Record{
      {"ok", in.outcome == kVerifiedSuccess},
      {"method", "paste-verified"},
      {"outcome", in.outcome},
      {"reason", in.reason},
      {"error", orNull(in.error)},
      {"timings", std::move(timings)},
      {"commandIssued", in.commandIssued},
      {"commandTargetApp", orNull(in.commandTargetApp)},
      {"commandTargetBundleId", orNull(in.commandTargetBundleId)},
      {"providerRequested", in.providerRequested},
      {"requestedTypes", in.requestedTypes},
      {"restoredClipboard", in.restoredClipboard},
      {"targetApp", orNull(appName)},
      {"targetBundleId", orNull(bundleId)},
      {"targetPid", pid},
      {"focusedRole", orNull(fromSnapshots(in, [](const Snapshot& s) { return s.role; }))},
      {"beforeChars", orNull(pick(in.before, [](const Snapshot& s) { return s.valueChars(); }))},
      {"afterChars", orNull(pick(in.after, [](const Snapshot& s) { return s.valueChars(); }))},
      {"beforeSelectedRange", orNull(pick(in.before, [](const Snapshot& s) { return s.selectedRangeFingerprint(); }))},
      {"afterSelectedRange", orNull(pick(in.after, [](const Snapshot& s) { return s.selectedRangeFingerprint(); }))},
      {"beforeNumberOfCharacters", orNull(pick(in.before, [](const Snapshot& s) { return s.numberOfCharacters; }))},
      {"afterNumberOfCharacters", orNull(pick(in.after, [](const Snapshot& s) { return s.numberOfCharacters; }))},
      {"enhancedAxAttempted", in.enhancedAxAttempted},
      {"enhancedAxHelped", in.enhancedAxHelped},
  };
}

}  // namespace typewright
