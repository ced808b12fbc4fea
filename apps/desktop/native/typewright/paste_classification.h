#pragma once
// Whether a paste arrived, judged from the focused element before and after it, the number of
// characters pasted and whether the target read the pasteboard; and the one result record
// that every way out of a paste writes.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "apps/desktop/native/typewright/focused_snapshot.h"
#include "apps/desktop/native/typewright/result_lines.h"
#include "platform/applications.h"

namespace typewright {

inline constexpr const char* kVerifiedSuccess = "verified_success";
inline constexpr const char* kUnconfirmed = "unconfirmed";
inline constexpr const char* kVerifiedFailure = "verified_failure";

struct PasteClassification {
  std::string outcome;
  std::string reason;
  bool operator==(const PasteClassification&) const = default;
};

PasteClassification classifyPaste(const Snapshot& before, const Snapshot& after, std::int64_t insertedChars,
                                  bool providerRequested);

using PasteTimings = std::map<std::string, std::int64_t>;

// The arguments of the result, in the order the record lists them; absent values are null.
struct PasteResultInput {
  std::string outcome;
  std::string reason;
  bool commandIssued = false;
  std::optional<platform::RunningApplication> target;
  std::optional<Snapshot> before;
  std::optional<Snapshot> after;
  bool providerRequested = false;
  std::vector<std::string> requestedTypes;
  bool restoredClipboard = false;
  std::optional<std::string> error;
  std::optional<std::string> commandTargetApp;
  std::optional<std::string> commandTargetBundleId;
  PasteTimings timings;
  bool enhancedAxAttempted = false;
  bool enhancedAxHelped = false;
};

// The 24 keys, all present.
Record buildPasteResult(const PasteResultInput& input);

}  // namespace typewright
