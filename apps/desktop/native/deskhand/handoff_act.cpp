#include "apps/desktop/native/deskhand/handoff_act.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "apps/desktop/native/deskhand/handoff_activation.h"
#include "base/text.h"
#include "platform/applications.h"
#include "platform/clock.h"
#include "platform/key_codes.h"

namespace deskhand::handoff {

namespace ax = platform::ax;
namespace events = platform::events;

namespace {

constexpr std::size_t kMaxRefCharacters = 512;
namespace keys = platform::keys;

// Typed characters ride on the A key: the characters an event carries replace what its key types.
constexpr std::uint16_t kKeyTypingCarrier = keys::kA;
constexpr auto kKeyEventPause = std::chrono::milliseconds(6);
constexpr auto kCharacterPause = std::chrono::milliseconds(4);
constexpr auto kSettleBase = std::chrono::milliseconds(300);
constexpr auto kSettlePerCharacter = std::chrono::milliseconds(10);
constexpr auto kSettleLimit = std::chrono::milliseconds(1500);
constexpr auto kFocusRequestPause = std::chrono::milliseconds(80);
constexpr auto kFocusClickPause = std::chrono::milliseconds(120);

const std::map<std::string, std::uint16_t, std::less<>> kKeyNames{
    {"return", keys::kReturn}, {"escape", keys::kEscape}, {"tab", keys::kTab}};

Reply error(const char* code) { return errorReply(code); }
Reply ok() { return Reply{{"ok", true}}; }

const events::EventSource* sourceOf(const HandoffState& state) {
  return state.source ? &*state.source : nullptr;
}

Reply press(const HandoffState& state, std::int32_t pid, const ax::Element& element) {
  if (ax::performAction(element, "AXPress") == ax::Error::success) return ok();
  if (const auto frame = frameOf(element); frame && clickOwned(state, pid, *frame)) return ok();
  return error("action_failed");
}

Reply sendKey(const HandoffState& state, std::int32_t pid, bool activated, const ax::Element& application,
                     const ax::Element& element, const Request& request) {
  const auto name = stringField(request, "value");
  const auto key = name ? kKeyNames.find(*name) : kKeyNames.end();
  if (key == kKeyNames.end()) return error("invalid");
  // Return confirms the element itself, so it goes to that element; Tab and Escape go to
  // whatever has the focus.
  if (key->first == "return" && !isFocused(application, element)) focus(state, application, element);
  if (activated && frontPid() == pid) {
    pressKey(state, key->second);
    return ok();
  }
  return error("focus_failed");
}

Reply enterText(const HandoffState& state, std::int32_t pid, bool activated, const ax::Element& application,
                       const ax::Element& element, const Request& request) {
  const auto value = stringField(request, "value");
  if (!value) return error("invalid");
  const auto units = base::utf16Length(*value);
  if (!units || *units > kMaxTextUnits) return error("invalid");
  const bool secure = isSecure(element);

  // A secure field's value is never written or read back directly.
  if (!secure && ax::setAttributeValue(element, "AXValue", ax::Value(*value)) == ax::Error::success) {
    const auto readBack = attr(element, "AXValue");
    if (readBack && readBack->as<std::string>() && *readBack->as<std::string>() == *value) {
      focus(state, application, element);
      return Reply{{"ok", true}, {"method", "set"}};
    }
  }

  if (!activated || !focus(state, application, element)) return error("focus_failed");
  if (frontPid() != pid) return error("focus_failed");
  pressKey(state, keys::kA, events::kFlagCommand);
  pressKey(state, keys::kDelete);
  if (!isFocused(application, element)) return error("focus_failed");
  if (frontPid() != pid) return error("focus_failed");
  typeAndSettle(state, *value);
  if (!isFocused(application, element)) return error("focus_lost");

  const Reply typed{{"ok", true}, {"method", "typed"}};
  const Reply unverified{{"ok", true}, {"method", "typed"}, {"unverified", true}};
  if (secure) {
    const auto count = attr(element, "AXNumberOfCharacters");
    const double* n = count ? count->as<double>() : nullptr;
    if (!n) return unverified;
    // The field counts its text as the accessibility interface counts every text, in UTF-16
    // units, so the typed text is measured the same way: counted in user-perceived characters,
    // a text with an emoji or an accent typed as a combining mark would always fail to verify.
    // The field's count is taken as a whole number, whatever fraction it reports.
    const auto typedUnits = base::utf16Length(*value);
    return typedUnits && std::trunc(*n) == static_cast<double>(*typedUnits) ? typed : error("verify_failed");
  }
  const auto readBack = attr(element, "AXValue");
  if (readBack && readBack->as<std::string>() && *readBack->as<std::string>() == *value) return typed;
  return unverified;
}

}  // namespace

void pressKey(const HandoffState& state, std::uint16_t virtualKey, events::EventFlags flags) {
  for (const bool down : {true, false}) {
    if (auto event = events::Event::keyboard(sourceOf(state), virtualKey, down)) {
      event->setFlags(flags);
      events::postAtHidTap(*event);
    }
    platform::sleepFor(kKeyEventPause);
  }
}

void typeText(const HandoffState& state, std::string_view text) {
  for (const std::string_view character : base::graphemeClusters(text)) {
    const auto units = base::utf8ToUtf16(character).value_or(std::u16string());
    for (const bool down : {true, false}) {
      if (auto event = events::Event::keyboard(sourceOf(state), kKeyTypingCarrier, down)) {
        event->setUnicodeString(units);
        events::postAtHidTap(*event);
      }
    }
    platform::sleepFor(kCharacterPause);
  }
}

void typeAndSettle(const HandoffState& state, std::string_view text) {
  typeText(state, text);
  const auto characters = static_cast<long>(base::graphemeCount(text));
  platform::sleepFor(std::min<platform::Duration>(kSettleBase + kSettlePerCharacter * characters, kSettleLimit));
}

bool isFocused(const ax::Element& application, const ax::Element& element) {
  const auto focused = asElement(attr(application, "AXFocusedUIElement"));
  return focused && *focused == element;
}

bool focus(const HandoffState& state, const ax::Element& application, const ax::Element& element) {
  ax::setAttributeValue(element, "AXFocused", ax::Value(true));
  platform::sleepFor(kFocusRequestPause);
  if (isFocused(application, element)) return true;
  platform::ProcessId pid = 0;
  if (ax::getPid(application, pid) == ax::Error::success) {
    if (const auto frame = frameOf(element); frame && clickOwned(state, pid, *frame)) {
      platform::sleepFor(kFocusClickPause);
    }
  }
  return isFocused(application, element);
}

Reply act(const HandoffState& state, const Request& request) {
  const auto pid = requestPid(request);
  if (!pid || !platform::runningApplication(*pid)) return error("target_gone");
  ax::Element application = ax::application(*pid);
  prepare(application);
  const auto resolved = resolveWindow(application, request);
  if (!resolved) return error("target_gone");

  const auto ref = stringField(request, "ref");
  if (!ref || base::graphemeCount(*ref) > kMaxRefCharacters) return error("stale");
  const auto element = resolveRef(resolved->window, *ref);
  if (!element) return error("stale");
  if (const auto fp = stringField(request, "fp"); fp && *fp != fingerprint(*element)) return error("stale");
  if (boolAttr(*element, "AXEnabled") == false) return error("disabled");

  const std::string kind = stringField(request, "kind").value_or("");
  // Every kind activates first, also one that turns out to be invalid.
  const bool activated = activate(state, *pid, resolved->window);
  if (kind == "press") return press(state, *pid, *element);
  if (kind == "text") return enterText(state, *pid, activated, application, *element, request);
  if (kind == "key") return sendKey(state, *pid, activated, application, *element, request);
  return error("invalid");
}

}  // namespace deskhand::handoff
