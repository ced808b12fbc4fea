#include "platform/sim/own_accessibility.h"

#include <charconv>
#include <memory>
#include <string_view>

#include "platform/applications.h"
#include "platform/clock.h"
#include "platform/runloop.h"
#include "platform/sim/accessibility_facet.h"
#include "platform/sim/app_shell_facet.h"
#include "platform/sim/screens_json.h"
#include "platform/windows.h"

namespace platform::sim {
namespace {

using app::AccessibleElement;
using app::AccessibleElements;

// Identities: "window-<number>" for a window, "window-<number>/<i>.<j>..." below it.
std::string windowIdentity(std::uint32_t number) { return "window-" + std::to_string(number); }

std::string nodeIdentity(std::uint32_t number, const std::vector<std::size_t>& path) {
  std::string out = windowIdentity(number) + "/";
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (i > 0) out += '.';
    out += std::to_string(path[i]);
  }
  return out;
}

struct Parsed {
  std::uint32_t window = 0;
  std::vector<std::size_t> path;  // empty for the window
};

std::optional<Parsed> parse(std::string_view identity) {
  constexpr std::string_view prefix = "window-";
  if (!identity.starts_with(prefix)) return std::nullopt;
  identity.remove_prefix(prefix.size());
  Parsed out;
  const auto slash = identity.find('/');
  const std::string_view number = identity.substr(0, slash);
  if (std::from_chars(number.data(), number.data() + number.size(), out.window).ec != std::errc{}) return std::nullopt;
  if (slash == std::string_view::npos) return out;
  std::string_view rest = identity.substr(slash + 1);
  while (!rest.empty()) {
    const auto dot = rest.find('.');
    const std::string_view piece = rest.substr(0, dot);
    std::size_t index = 0;
    const auto r = std::from_chars(piece.data(), piece.data() + piece.size(), index);
    if (r.ec != std::errc{} || r.ptr != piece.data() + piece.size()) return std::nullopt;
    out.path.push_back(index);
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  if (out.path.empty()) return std::nullopt;
  return out;
}

bool isSecureField(const AccessibleElement& e) { return e.subrole == "AXSecureTextField"; }

// The path to the first element, in reading order, that has the focus; false when none has.
bool focusedPath(const AccessibleElements& level, std::vector<std::size_t>& path) {
  for (std::size_t i = 0; i < level.size(); ++i) {
    path.push_back(i);
    if (level[i].focused || focusedPath(level[i].children, path)) return true;
    path.pop_back();
  }
  return false;
}

// A window that assistive technology sees: shown, with a content.
bool readable(const WindowRecord& w) { return w.visible && w.content && !w.statusButton; }

std::vector<std::shared_ptr<WindowRecord>> readableWindows(Desktop& desktop) {
  std::vector<std::shared_ptr<WindowRecord>> out;
  for (const auto& w : desktop.facet<AppShellFacet>().windows()) {
    if (readable(*w)) out.push_back(w);
  }
  return out;
}

// Where the window is now; or, for input aimed at it, where it is going.
Rect globalFrame(const WindowRecord& w, bool destination = false) {
  return screenSpaceToTopLeft(destination ? w.frame.to : w.frame.at(monotonicNow()), currentScreens());
}

ax::Value elementList(ProcessId pid, std::uint32_t window, const std::vector<std::size_t>& parent, std::size_t count) {
  ax::ValueList list;
  for (std::size_t i = 0; i < count; ++i) {
    std::vector<std::size_t> path = parent;
    path.push_back(i);
    list.emplace_back(ax::Element::make(ax::Element::Kind::node, pid, nodeIdentity(window, path)));
  }
  return list;
}

class OwnAccessibility final : public PlayedAccessibility {
 public:
  explicit OwnAccessibility(Desktop& desktop) : desktop_(desktop) {}

  ax::Error read(const ax::Element& element, std::string_view attribute, ax::Value& value) override {
    if (element.kind() == ax::Element::Kind::application) return readApplication(element.pid(), attribute, value);
    const auto at = find(element);
    if (!at) return ax::Error::invalidElement;
    if (!at->element) return readWindow(element.pid(), *at, attribute, value);
    return readNode(element.pid(), *at, attribute, value);
  }

  ax::Error write(const ax::Element& element, std::string_view attribute, const ax::Value&) override {
    if (element.kind() == ax::Element::Kind::application &&
        (attribute == "AXManualAccessibility" || attribute == "AXEnhancedUserInterface")) {
      // Its tree is always built: the switch changes nothing.
      return ax::Error::success;
    }
    if (element.kind() != ax::Element::Kind::application && !find(element)) return ax::Error::invalidElement;
    return ax::Error::attributeUnsupported;
  }

  ax::Error settable(const ax::Element& element, std::string_view attribute, bool& settable) override {
    if (element.kind() != ax::Element::Kind::application && !find(element)) return ax::Error::invalidElement;
    settable = element.kind() == ax::Element::Kind::application &&
               (attribute == "AXManualAccessibility" || attribute == "AXEnhancedUserInterface");
    return ax::Error::success;
  }

  ax::Error attributeNames(const ax::Element& element, std::vector<std::string>& names) override {
    if (element.kind() == ax::Element::Kind::application) {
      names = {"AXRole", "AXTitle", "AXWindows", "AXFocusedWindow", "AXMainWindow", "AXFrontmost"};
      return ax::Error::success;
    }
    const auto at = find(element);
    if (!at) return ax::Error::invalidElement;
    if (!at->element) {
      names = {"AXRole", "AXTitle", "AXPosition", "AXSize", "AXChildren", "AXParent", "AXMain", "AXMinimized"};
      return ax::Error::success;
    }
    names = {"AXRole", "AXPosition", "AXSize", "AXChildren", "AXParent", "AXWindow", "AXTopLevelUIElement", "AXEnabled"};
    const AccessibleElement& e = *at->element;
    if (!e.subrole.empty()) names.emplace_back("AXSubrole");
    if (!e.label.empty() && e.value != e.label) names.emplace_back("AXDescription");
    if (e.value && !isSecureField(e)) names.emplace_back("AXValue");
    if (e.hint) names.emplace_back("AXHelp");
    if (e.has("selected")) names.emplace_back("AXSelected");
    return ax::Error::success;
  }

  ax::Error actionNames(const ax::Element& element, std::vector<std::string>& names) override {
    if (element.kind() == ax::Element::Kind::application) {
      names.clear();
      return ax::Error::success;
    }
    const auto at = find(element);
    if (!at) return ax::Error::invalidElement;
    names = at->element ? at->element->actions : std::vector<std::string>{};
    return ax::Error::success;
  }

  ax::Error perform(const ax::Element& element, std::string_view action) override {
    const auto at = element.kind() == ax::Element::Kind::node ? find(element) : std::nullopt;
    ax::Error result = ax::Error::invalidElement;
    if (at && !at->element) result = ax::Error::actionUnsupported;
    if (at && at->element) {
      result = ax::Error::actionUnsupported;
      for (const auto& name : at->element->actions) {
        if (name != action) continue;
        // The application performs it in its own turn, on the tree it shows then.
        mainQueue().async([content = at->window->content, path = at->path, action = std::string(action)] {
          content->performAccessibilityAction(path, action);
        });
        result = ax::Error::success;
        break;
      }
    }
    desktop_.log("ax-action", base::Json{{"pid", element.pid()},
                                         {"element", element.identity()},
                                         {"action", action},
                                         {"result", ax::errorName(result)},
                                         {"time", toSeconds(monotonicNow().time_since_epoch())}});
    return result;
  }

  ax::Error elementAt(const ax::Element& application, double x, double y, ax::Element& element) override {
    for (const auto& w : readableWindows(desktop_)) {
      const Rect frame = globalFrame(*w);
      if (!frame.contains({x, y})) continue;
      const auto tree = w->content->accessibility().elements();
      std::vector<std::size_t> deepest;
      const AccessibleElements* level = tree.get();
      for (bool descended = true; descended;) {
        descended = false;
        for (std::size_t i = 0; i < level->size(); ++i) {
          const AccessibleElement& e = (*level)[i];
          if (!e.frame.offsetBy(frame.x, frame.y).contains({x, y})) continue;
          deepest.push_back(i);
          level = &e.children;
          descended = true;
          break;
        }
      }
      element = deepest.empty()
                    ? ax::Element::make(ax::Element::Kind::node, application.pid(), windowIdentity(w->number))
                    : ax::Element::make(ax::Element::Kind::node, application.pid(), nodeIdentity(w->number, deepest));
      return ax::Error::success;
    }
    return ax::Error::noValue;
  }

 private:
  struct Found {
    std::shared_ptr<WindowRecord> window;
    std::shared_ptr<const AccessibleElements> tree;
    std::vector<std::size_t> path;
    const AccessibleElement* element = nullptr;  // none for the window itself
  };

  std::optional<Found> find(const ax::Element& element) const {
    const auto parsed = parse(element.identity());
    if (!parsed) return std::nullopt;
    for (const auto& w : readableWindows(desktop_)) {
      if (w->number != parsed->window) continue;
      Found found{w, w->content->accessibility().elements(), parsed->path, nullptr};
      if (!parsed->path.empty()) {
        found.element = app::elementAtPath(*found.tree, parsed->path);
        if (!found.element) return std::nullopt;
      }
      return found;
    }
    return std::nullopt;
  }

  std::optional<ax::Element> keyOrFirstWindow(ProcessId pid) const {
    const auto windows = readableWindows(desktop_);
    if (windows.empty()) return std::nullopt;
    const auto key = desktop_.facet<AppShellFacet>().keyWindow();
    for (const auto& w : windows) {
      if (key && w->number == *key) return ax::Element::make(ax::Element::Kind::node, pid, windowIdentity(w->number));
    }
    return ax::Element::make(ax::Element::Kind::node, pid, windowIdentity(windows.front()->number));
  }

  // The element with the keyboard focus in the window that has it, as the application's
  // focused element is found.
  std::optional<ax::Element> focusedElement(ProcessId pid) const {
    const auto window = keyOrFirstWindow(pid);
    if (!window) return std::nullopt;
    const auto at = find(*window);
    if (!at) return std::nullopt;
    std::vector<std::size_t> path;
    if (!focusedPath(*at->tree, path)) return std::nullopt;
    return ax::Element::make(ax::Element::Kind::node, pid, nodeIdentity(at->window->number, path));
  }

  ax::Error readApplication(ProcessId pid, std::string_view attribute, ax::Value& value) const {
    if (attribute == "AXRole") {
      value = "AXApplication";
    } else if (attribute == "AXTitle") {
      const auto running = runningApplication(pid);
      value = running ? running->name : std::string();
    } else if (attribute == "AXWindows") {
      ax::ValueList list;
      for (const auto& w : readableWindows(desktop_)) {
        list.emplace_back(ax::Element::make(ax::Element::Kind::node, pid, windowIdentity(w->number)));
      }
      value = std::move(list);
    } else if (attribute == "AXFocusedWindow" || attribute == "AXMainWindow") {
      const auto window = keyOrFirstWindow(pid);
      if (!window) return ax::Error::noValue;
      value = *window;
    } else if (attribute == "AXFrontmost") {
      const auto front = frontmostApplication();
      value = front && front->pid == pid;
    } else if (attribute == "AXFocusedUIElement") {
      const auto focused = focusedElement(pid);
      if (!focused) return ax::Error::noValue;
      value = *focused;
    } else {
      return ax::Error::attributeUnsupported;
    }
    return ax::Error::success;
  }

  ax::Error readWindow(ProcessId pid, const Found& at, std::string_view attribute, ax::Value& value) const {
    const Rect frame = globalFrame(*at.window);
    if (attribute == "AXRole") {
      value = "AXWindow";
    } else if (attribute == "AXTitle") {
      value = at.window->title;
    } else if (attribute == "AXPosition") {
      value = ax::Point{frame.x, frame.y};
    } else if (attribute == "AXSize") {
      value = ax::Size{frame.width, frame.height};
    } else if (attribute == "AXChildren") {
      value = elementList(pid, at.window->number, {}, at.tree->size());
    } else if (attribute == "AXParent") {
      value = ax::application(pid);
    } else if (attribute == "AXMain" || attribute == "AXFocused") {
      value = keyOrFirstWindow(pid) == ax::Element::make(ax::Element::Kind::node, pid, windowIdentity(at.window->number));
    } else if (attribute == "AXMinimized" || attribute == "AXModal") {
      value = false;
    } else {
      return ax::Error::attributeUnsupported;
    }
    return ax::Error::success;
  }

  ax::Error readNode(ProcessId pid, const Found& at, std::string_view attribute, ax::Value& value) const {
    const AccessibleElement& e = *at.element;
    const auto window = ax::Element::make(ax::Element::Kind::node, pid, windowIdentity(at.window->number));
    if (attribute == "AXRole") {
      value = e.role;
    } else if (attribute == "AXSubrole") {
      if (e.subrole.empty()) return ax::Error::noValue;
      value = e.subrole;
    } else if (attribute == "AXDescription") {
      // A text's words are read as its value, not again as its description.
      const bool words = (e.role == "AXStaticText" || e.role == "AXHeading") && e.value == e.label;
      if (e.label.empty() || words) return ax::Error::noValue;
      value = e.label;
    } else if (attribute == "AXValue") {
      // A secure text field never gives its text.
      if (!e.value || isSecureField(e)) return ax::Error::noValue;
      // A radio button's or a check box's value is whether it is chosen, a number, as the
      // system gives it.
      if (e.role == "AXRadioButton" || e.role == "AXCheckBox") {
        value = *e.value == "1" ? 1.0 : 0.0;
      } else {
        value = *e.value;
      }
    } else if (attribute == "AXHelp") {
      if (!e.hint) return ax::Error::noValue;
      value = *e.hint;
    } else if (attribute == "AXSelected") {
      value = e.has("selected");
    } else if (attribute == "AXEnabled") {
      value = true;
    } else if (attribute == "AXFocused") {
      value = e.focused && keyOrFirstWindow(pid) == window;
    } else if (attribute == "AXPosition" || attribute == "AXSize") {
      const Rect frame = globalFrame(*at.window);
      if (attribute == "AXPosition") {
        value = ax::Point{frame.x + e.frame.x, frame.y + e.frame.y};
      } else {
        value = ax::Size{e.frame.width, e.frame.height};
      }
    } else if (attribute == "AXChildren") {
      value = elementList(pid, at.window->number, at.path, e.children.size());
    } else if (attribute == "AXParent") {
      if (at.path.size() == 1) {
        value = window;
      } else {
        value = ax::Element::make(ax::Element::Kind::node, pid,
                                  nodeIdentity(at.window->number, {at.path.begin(), at.path.end() - 1}));
      }
    } else if (attribute == "AXWindow" || attribute == "AXTopLevelUIElement") {
      value = window;
    } else {
      return ax::Error::attributeUnsupported;
    }
    return ax::Error::success;
  }

  Desktop& desktop_;
};

base::Json elementJson(const AccessibleElement& e) {
  base::Json out{{"role", e.role},
                 {"label", e.label},
                 {"frame", base::Json::array({e.frame.x, e.frame.y, e.frame.width, e.frame.height})}};
  if (!e.subrole.empty()) out["subrole"] = e.subrole;
  if (e.focused) out["focused"] = true;
  if (e.value) out["value"] = *e.value;
  if (e.hint) out["hint"] = *e.hint;
  if (!e.traits.empty()) out["traits"] = e.traits;
  if (!e.actions.empty()) out["actions"] = e.actions;
  if (!e.children.empty()) out["children"] = accessibleElementsJson(e.children);
  return out;
}

}  // namespace

base::Json accessibleElementsJson(const AccessibleElements& elements) {
  base::Json out = base::Json::array();
  for (const auto& e : elements) out.push_back(elementJson(e));
  return out;
}

PlayedAccessibility* ownAccessibility(Desktop& desktop, ProcessId pid) {
  if (pid != currentProcessId() || desktop.facet<AccessibilityFacet>().models(pid)) return nullptr;
  // Stateless: every answer reads the windows afresh. Never destroyed: another thread may
  // still read this process's tree while it exits.
  static auto* own = new OwnAccessibility(Desktop::instance());
  return own;
}

std::optional<Point> ownElementCentre(const std::string& label) {
  // What the program was asked before is shown first.
  mainQueue().sync([] {});
  auto& desktop = Desktop::instance();
  const auto lock = desktop.lock();
  for (const auto& w : readableWindows(desktop)) {
    const auto tree = w->content->accessibility().elements();
    if (const auto frame = app::frameOfLabel(*tree, label)) {
      const Rect window = globalFrame(*w, true);
      return Point{window.x + frame->midX(), window.y + frame->midY()};
    }
  }
  return std::nullopt;
}

}  // namespace platform::sim
