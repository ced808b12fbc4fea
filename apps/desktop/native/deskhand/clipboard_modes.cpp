#include "apps/desktop/native/deskhand/clipboard_modes.h"

#include <unistd.h>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "apps/desktop/native/deskhand/entry.h"
#include "apps/desktop/native/deskhand/session_lock.h"
#include "base/decimal.h"
#include "base/text.h"
#include "platform/accessibility.h"
#include "platform/applications.h"
#include "platform/pasteboard.h"
#include "platform/permissions.h"
#include "platform/runloop.h"
#include "platform/session.h"

namespace deskhand {

namespace ax = platform::ax;

namespace {

constexpr std::array<std::string_view, 9> kContainerRoles = {"AXImage", "AXButton", "AXGroup",   "AXScrollArea", "AXList",
                                                             "AXTable", "AXOutline", "AXRow", "AXCell"};

bool unlockedSession() {
  const auto session = platform::session::copyCurrentDictionary();
  return session && session->is_object() && !sessionFlag(*session, platform::session::kScreenIsLockedKey);
}

// "<id> <0|1>", spaces around and between the two pieces not counting; none when malformed.
struct CounterRequest {
  std::string id;
  bool portable = false;
};

std::optional<CounterRequest> parseCounterRequest(std::string_view line) {
  if (!base::isValidUtf8(line)) return std::nullopt;
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t space = std::min(line.find(' ', start), line.size());
    if (space > start) pieces.push_back(line.substr(start, space - start));
    start = space + 1;
  }
  if (pieces.size() != 2 || pieces[0].size() > kCounterIdLimit) return std::nullopt;
  if (!base::parseDecimal<std::uint64_t>(pieces[0])) return std::nullopt;
  if (pieces[1] != "0" && pieces[1] != "1") return std::nullopt;
  return CounterRequest{std::string(pieces[0]), pieces[1] == "1"};
}

// Reads standard input one byte per read on the main run loop, so that the idle limit runs on
// the platform clock between any two bytes.
class CounterService {
 public:
  CounterService(const native_caller::DesktopInputCaller& caller, int in, platform::LineWriter& out)
      : caller_(caller), in_(in), out_(out) {}

  int run() {
    watch_ = platform::watchReadable(platform::mainQueue(), in_, [this] { onReadable(); });
    armIdle();
    platform::runMain();
    idle_.reset();
    watch_.reset();
    return status_;
  }

 private:
  void armIdle() {
    idle_ = platform::scheduleTimer(platform::mainQueue(), kCounterIdleLimit, false, [this] { end(kExitOk); });
  }

  void end(int status) {
    if (ended_) return;
    ended_ = true;
    status_ = status;
    platform::stopMain();
  }

  void onReadable() {
    if (ended_) return;
    char byte = 0;
    // A partly received line is dropped with the input.
    if (::read(in_, &byte, 1) != 1) return end(kExitOk);
    if (byte == '\n') {
      handleLine();
      line_.clear();
    } else {
      line_.push_back(byte);
      if (line_.size() > kCounterRequestLimit) return end(kExitRefused);
    }
    if (!ended_) armIdle();
  }

  void handleLine() {
    // The caller is checked for every request, before the request is read.
    if (!caller_.code()) return end(kExitNotAuthenticated);
    const auto request = parseCounterRequest(line_);
    if (!request) return end(kExitRefused);
    out_.writeLine(request->id + " " + clipboardCounter(request->portable));
  }

  const native_caller::DesktopInputCaller& caller_;
  int in_;
  platform::LineWriter& out_;
  std::string line_;
  std::unique_ptr<platform::FdWatch> watch_;
  std::unique_ptr<platform::Timer> idle_;
  bool ended_ = false;
  int status_ = kExitOk;
};

// The text selected in the focused element of the front application, or none for a refusal.
std::optional<std::string> selectedText(bool content) {
  if (!unlockedSession()) return std::nullopt;
  if (!platform::permissions::isProcessTrusted()) return std::nullopt;
  const auto front = platform::frontmostApplication();
  if (!front) return std::nullopt;
  const ax::Element application = ax::application(front->pid);

  ax::Value value;
  if (ax::copyAttributeValue(application, "AXFocusedUIElement", value) != ax::Error::success) return std::nullopt;
  const auto* focusedPtr = value.as<ax::Element>();
  if (!focusedPtr) return std::nullopt;
  const ax::Element focused = *focusedPtr;

  // The text of a password field is never read.
  ax::Value subrole;
  if (ax::copyAttributeValue(focused, "AXSubrole", subrole) == ax::Error::success) {
    if (const auto* s = subrole.as<std::string>(); s && *s == "AXSecureTextField") return std::nullopt;
  }

  ax::Value selection;
  const ax::Error selectionError = ax::copyAttributeValue(focused, "AXSelectedText", selection);
  ax::Value roleValue;
  std::string role;
  if (ax::copyAttributeValue(focused, "AXRole", roleValue) == ax::Error::success) {
    if (const auto* s = roleValue.as<std::string>()) role = *s;
  }
  bool container = false;
  if (content && selectionError == ax::Error::attributeUnsupported) {
    for (const auto candidate : kContainerRoles) container = container || role == candidate;
  }
  if (selectionError != ax::Error::success && selectionError != ax::Error::noValue && !container) return std::nullopt;

  std::string text;
  if (selectionError == ax::Error::success && !container) {
    const auto* s = selection.as<std::string>();
    if (!s) return std::nullopt;
    text = *s;
  }
  const auto units = base::utf16Length(text);
  if (!units || *units > kSelectedTextLimit) return std::nullopt;

  // What is written must still belong to the element that has the focus, in the application
  // that is still in front, in an unlocked session.
  const auto frontAgain = platform::frontmostApplication();
  if (!frontAgain || frontAgain->pid != front->pid) return std::nullopt;
  const auto line = base::writeJson(base::Json{{"text", text}}, base::JsonWriteOptions{.escapeSlash = true});
  if (!line) return std::nullopt;
  if (!unlockedSession()) return std::nullopt;
  ax::Value focusedAgain;
  if (ax::copyAttributeValue(application, "AXFocusedUIElement", focusedAgain) != ax::Error::success) return std::nullopt;
  const auto* again = focusedAgain.as<ax::Element>();
  if (!again || !(*again == focused)) return std::nullopt;
  return line;
}

}  // namespace

std::string clipboardCounter(bool portable) {
  if (!unlockedSession()) return "unavailable";
  if (portable && platform::pasteboard::items().size() > 1) return "unsupported";
  return std::to_string(platform::pasteboard::changeCount());
}

int clipboardCounterServe(const native_caller::DesktopInputCaller& caller, int in, platform::LineWriter& out) {
  CounterService service(caller, in, out);
  return service.run();
}

int clipboardVersionServe(bool portable, platform::LineWriter& out) {
  const std::string answer = clipboardCounter(portable);
  if (answer == "unavailable") return kExitRefused;
  if (answer == "unsupported") return kExitSystemChangeFailed;
  out.writeLine(answer);
  return kExitOk;
}

int clipboardSelectionServe(bool content, platform::LineWriter& out) {
  const auto line = selectedText(content);
  if (!line) return kExitRefused;
  out.writeLine(*line);
  return kExitOk;
}

}  // namespace deskhand
