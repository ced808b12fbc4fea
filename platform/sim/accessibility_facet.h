#pragma once
// The accessibility facet: the simulated applications' element trees and how they behave when
// programs read them, write them, press them, click into them and type into them.
//
// What an application keeps after a process ends (field values, its focused element, its
// focused and main window, accessibility switches set on it) is durable, so the process that
// acts on an element sees what the process that took the snapshot saw.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/accessibility.h"
#include "platform/clock.h"
#include "platform/sim/accessibility_model.h"
#include "platform/sim/desktop.h"
#include "platform/sim/events_facet.h"

namespace platform::sim {

class AccessibilityFacet final : public Facet {
 public:
  std::string_view name() const override { return "accessibility"; }
  base::Json defaultScenario() const override;
  std::optional<std::string> load(const base::Json& section) override;
  void restore(const base::Json& saved) override;
  base::Json save() const override;
  base::Json dump() const override;
  base::Json set(const base::Json& request) override;

  // How long a message to the element's application takes, and whether it then fails because
  // the timeout ran out first. Called without waiting; the caller sleeps outside the lock.
  struct Delivery {
    double seconds = 0;
    bool timesOut = false;
  };
  Delivery delivery(const ax::Element& element, double timeout) const;
  // Whether the scenario describes the application with this process id.
  bool models(ProcessId pid) const {
    for (const auto& app : scenario_.applications) {
      if (app.pid == pid) return true;
    }
    return false;
  }

  ax::Error read(const ax::Element& element, std::string_view attribute, ax::Value& value);
  ax::Error readParameterized(const ax::Element& element, std::string_view attribute, const ax::Value& parameter,
                              ax::Value& value);
  ax::Error write(const ax::Element& element, std::string_view attribute, const ax::Value& value);
  ax::Error settable(const ax::Element& element, std::string_view attribute, bool& settable);
  ax::Error attributeNames(const ax::Element& element, std::vector<std::string>& names);
  ax::Error actionNames(const ax::Element& element, std::vector<std::string>& names);
  ax::Error perform(const ax::Element& element, std::string_view action);
  ax::Error elementAt(const ax::Element& application, double x, double y, ax::Element& element);

  // What the applications do with input that reaches them: events posted at the HID tap go to
  // the application under the pointer or with the key focus; events posted to a process go to
  // that process.
  void onPosted(const PostedEvent& posted);

 private:
  void mouseDown(double x, double y);
  void keyDown(ProcessId pid, std::uint16_t virtualKey, bool command, const std::u16string& unicode);
  struct AppState {
    std::map<std::string, ax::Value> values;  // by identity; values that differ from the scenario
    std::optional<std::string> focused;
    std::optional<std::string> focusedWindow;
    std::optional<std::string> mainWindow;
    std::map<std::string, bool> switches;     // AXManualAccessibility, AXEnhancedUserInterface
    std::map<std::string, MonoTime> restoring;  // windows leaving the minimised state
    std::set<std::string> enhancedWindows;    // windows whose AXEnhancedUserInterface is on
    std::map<std::string, ax::Range> selections;  // UTF-16 selections that a paste moved, by identity
    bool allSelected = false;
    std::size_t typedSinceFocus = 0;
  };

  AxApplication* model(ProcessId pid);
  AppState& state(ProcessId pid);
  const AxNode* nodeOf(const ax::Element& element);
  ax::Element elementOf(ProcessId pid, const AxNode& node) const;
  bool isRunning(ProcessId pid) const;

  ax::Error readApplication(ProcessId pid, std::string_view attribute, ax::Value& value);
  ax::Error readSystemWide(std::string_view attribute, ax::Value& value);
  ax::Error readNode(ProcessId pid, const AxNode& node, std::string_view attribute, ax::Value& value);
  ax::Error writeNode(ProcessId pid, const AxNode& node, std::string_view attribute, const ax::Value& value);
  std::optional<Rect> frameOf(const AxNode& node) const;
  std::optional<bool> minimized(ProcessId pid, const AxNode& window);
  std::vector<const AxNode*> windowsInFrontOrder(const AxApplication& app) const;
  const AxNode* deepestAt(const AxApplication& app, const AxNode& from, double x, double y) const;

  std::string currentValue(ProcessId pid, const AxNode& node);
  // Stores a field's new text as the field's rules allow; logs it.
  void storeValue(ProcessId pid, const AxNode& node, std::string text, std::string_view how);
  void focus(ProcessId pid, const AxNode& node, std::string_view how);
  void makeMain(ProcessId pid, const AxNode& window);
  // A program's call, or input reaching the applications, as one transaction of the durable
  // section: it starts from the latest saved state, and what changed() marks is written.
  bool asTransaction(const std::function<void()>& call);
  void changed();
  // A program's write or action as one transaction, then its entry in the log with the result.
  ax::Error logged(std::string_view kind, const ax::Element& element, std::string_view key, std::string_view what,
                   const std::function<ax::Error()>& call);
  ax::Error writeNow(const ax::Element& element, std::string_view attribute, const ax::Value& value);
  ax::Error performNow(const ax::Element& element, std::string_view action);
  void reactTo(const PostedEvent& posted);

  // Enhanced accessibility and text: accessibility_text.cpp.
  // Whether the element answers: one that needs enhanced accessibility answers only once the
  // switch is on for its window or its application.
  bool revealed(ProcessId pid, const AxNode& node);
  ax::Error readConcealed(ProcessId pid, const AxNode& node, std::string_view attribute, ax::Value& value);
  // The selection and text-marker attributes that the application's own state answers; none
  // leaves the attribute to the scenario.
  std::optional<ax::Error> readSelection(ProcessId pid, const AxNode& node, std::string_view attribute,
                                         ax::Value& value);
  std::optional<ax::Range> selectionOf(ProcessId pid, const AxNode& node);
  // Command-V: the application reads the pasteboard and inserts what it got, as its paste
  // behaviour says (accessibility_paste.cpp).
  void pasteKey(ProcessId pid);
  void insertPasted(ProcessId pid, const std::string& pasted);

  AxScenario scenario_;
  std::map<ProcessId, AppState> states_;
  bool changed_ = false;
};

}  // namespace platform::sim
