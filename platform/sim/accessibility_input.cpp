// What the simulated applications do with the input that reaches them: a click brings its
// window's application to the front, raises the window and focuses what it lands on; keys go
// to the focused element of the frontmost application.

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "base/text.h"
#include "platform/key_codes.h"
#include "platform/sim/accessibility_facet.h"
#include "platform/sim/applications_facet.h"
#include "platform/sim/keyboard_layout.h"
#include "platform/sim/windows_facet.h"

namespace platform::sim {

void AccessibilityFacet::mouseDown(double x, double y) {
  const std::optional<WindowInfo> hit = desktop().facet<WindowsFacet>().topmostAt(Point{x, y});
  if (!hit) return;
  const ProcessId pid = hit->ownerPid;
  const SimWindow* listed = desktop().facet<WindowsFacet>().find(hit->number);
  if (!listed || listed->activatesOnClick) desktop().facet<ApplicationsFacet>().bringToFront(pid, "click");
  base::Json entry{{"pid", pid}, {"window", hit->number}, {"x", x}, {"y", y}, {"time", toSeconds(monotonicNow().time_since_epoch())}};
  if (AxApplication* app = model(pid)) {
    for (int index : app->windows) {
      const AxNode& window = app->nodes[static_cast<std::size_t>(index)];
      if (window.windowNumber != hit->number) continue;
      desktop().facet<WindowsFacet>().raise(hit->number, true);
      makeMain(pid, window);
      ax::Element element;
      if (elementAt(ax::application(pid), x, y, element) == ax::Error::success) {
        const AxNode* node = app->node(element.identity());
        entry["element"] = element.identity();
        if (node && node->parent >= 0 && node->focusable && !node->refusesFocus) focus(pid, *node, "click");
        // A click presses a control even where its accessibility action fails.
        if (node && node->actions.contains("AXPress")) {
          desktop().log("press", base::Json{{"pid", pid}, {"element", node->identity}, {"via", "click"},
                                            {"time", entry["time"]}});
        }
      }
      break;
    }
  }
  desktop().log("click", std::move(entry));
}

void AccessibilityFacet::onPosted(const PostedEvent& posted) {
  asTransaction([&] { reactTo(posted); });
}

void AccessibilityFacet::reactTo(const PostedEvent& posted) {
  const events::Event& e = posted.event;
  if (e.type() == events::EventType::leftMouseDown && posted.target == PostTarget::hidTap) {
    mouseDown(e.location().x, e.location().y);
    return;
  }
  if (e.type() != events::EventType::keyDown) return;
  const auto pid = posted.target == PostTarget::process && posted.pid
                       ? std::optional<ProcessId>(static_cast<ProcessId>(*posted.pid))
                       : desktop().facet<ApplicationsFacet>().frontmostPid();
  if (!pid) return;
  const auto code = static_cast<std::uint16_t>(e.integerField(events::EventField::keyboardEventKeycode));
  std::u16string text = e.unicodeString();
  const bool command = (e.flags() & events::kFlagCommand) != 0;
  const bool otherChord = (e.flags() & (events::kFlagControl | events::kFlagAlternate)) != 0;
  if (text.empty() && !command && !otherChord) {
    if (auto c = characterOfKey(code, (e.flags() & (events::kFlagShift | events::kFlagAlphaShift)) != 0)) text = std::u16string(1, static_cast<char16_t>(*c));
  }
  keyDown(*pid, code, command, text);
}

void AccessibilityFacet::keyDown(ProcessId targetPid, std::uint16_t virtualKey, bool command, const std::u16string& unicode) {
  const std::optional<ProcessId> pid = targetPid;
  AxApplication* app = model(*pid);
  if (!app) return;
  AppState& s = state(*pid);
  const AxNode* node = s.focused ? app->node(*s.focused) : nullptr;
  const bool editable = node && node->isTextRole() && node->settable.contains("AXValue");
  const base::Json element = node ? base::Json(node->identity) : base::Json(nullptr);

  if (virtualKey == keys::kReturn || virtualKey == keys::kTab || virtualKey == keys::kEscape) {
    static const std::map<std::uint16_t, const char*> names{
        {keys::kReturn, "return"}, {keys::kTab, "tab"}, {keys::kEscape, "escape"}};
    desktop().log("key-received", base::Json{{"pid", *pid}, {"element", element}, {"key", names.at(virtualKey)},
                                             {"time", toSeconds(monotonicNow().time_since_epoch())}});
    return;
  }
  // The application reads the pasteboard whatever has its focus; where the text lands is
  // decided when it arrives.
  if (command && virtualKey == keys::kV) {
    pasteKey(*pid);
    return;
  }
  if (!editable) return;
  if (command) {
    if (virtualKey == keys::kA) s.allSelected = true;
    return;
  }
  if (virtualKey == keys::kDelete) {
    std::string text = currentValue(*pid, *node);
    if (s.allSelected) {
      text.clear();
    } else {
      const auto clusters = base::graphemeClusters(text);
      if (!clusters.empty()) text.resize(text.size() - clusters.back().size());
    }
    s.allSelected = false;
    storeValue(*pid, *node, std::move(text), "typing");
    return;
  }
  const auto typed = base::utf16ToUtf8(unicode);
  if (!typed || typed->empty()) return;
  std::string text = s.allSelected ? std::string() : currentValue(*pid, *node);
  s.allSelected = false;
  text += *typed;
  storeValue(*pid, *node, std::move(text), "typing");
  s.typedSinceFocus += base::graphemeCount(*typed);
  if (node->dropsFocusAfter && s.typedSinceFocus >= *node->dropsFocusAfter) {
    s.focused.reset();
    desktop().log("focus-changed", base::Json{{"pid", *pid}, {"element", nullptr}, {"how", "application"},
                                              {"time", toSeconds(monotonicNow().time_since_epoch())}});
    changed();
  }
}

}  // namespace platform::sim
