// The login window facet: the system's login window process, played by the desktop. While the
// screen is locked it shows one window, either with the selected account's name alone (Return
// brings up the password field) or with the name, a secure password field and a go button that
// appears once the field holds text. Pressing go checks the text against the account's
// directory record: the right password unlocks the session, a wrong one empties the field.
// Faults put in what the unlocker must refuse (sheets, dialogs, modal windows, duplicated or
// foreign labels, a second text field, extra windows, a second process, another executable or
// signature) or a restart under its feet. Documented in docs/simulated-desktop/login-window.md.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "base/json.h"
#include "platform/accounts.h"
#include "platform/key_codes.h"
#include "platform/sim/desktop.h"
#include "platform/sim/events_facet.h"
#include "platform/sim/scheduler.h"
#include "platform/sim/session_facet.h"
#include "platform/sim/system_processes.h"

namespace platform::sim {
namespace {

constexpr std::string_view kExecutable = "/System/Library/CoreServices/loginwindow.app/Contents/MacOS/loginwindow";
constexpr std::string_view kBundleId = "com.apple.loginwindow";

const std::set<std::string, std::less<>> kFaults = {
    "sheet", "dialog", "modal", "list", "duplicateLabel", "secondTextField", "passwordReset", "restartOnType"};

struct Node {
  std::string identity;
  std::string role;
  std::string subrole;
  std::string identifier;
  std::optional<std::string> value;
  bool enabled = true;
  bool modal = false;
  bool press = false;
  bool valueSettable = false;
  std::vector<std::string> children;  // identities
  std::string parent;                 // identity; empty for a window
};

class LoginWindowFacet final : public Facet, public PlayedAccessibility {
 public:
  std::string_view name() const override { return "loginWindow"; }

  base::Json defaultScenario() const override {
    const std::uint32_t user = ::getuid() == 0 ? 501 : ::getuid();
    return {{"running", true},
            {"pid", 88},
            {"uid", user},
            {"started", 1767225000.25},
            {"executable", std::string(kExecutable)},
            {"signature", "system"},
            {"presentation", "password"},
            {"user", "ada"},
            {"label", "Ada Lovelace"},
            {"goButton", "afterTyping"},
            {"pressResult", "ok"},
            {"unlockDelay", 0},
            {"extraWindows", 0},
            {"secondProcess", false},
            {"faults", base::Json::array()}};
  }

  std::optional<std::string> load(const base::Json& section) override {
    base::Json merged = defaultScenario();
    for (const auto& [key, value] : section.items()) merged[key] = value;
    if (auto error = apply(merged)) return error;
    addPostedEventListener(desktop(), [this](const PostedEvent& posted) { onPosted(posted); });
    return std::nullopt;
  }

  // Any scenario field; "restart": true starts the process again (a new start time, the same
  // process id, new elements, the scenario's presentation, an empty field).
  base::Json set(const base::Json& request) override {
    base::Json merged = scenario_;
    for (const auto& [key, value] : request.items()) {
      if (key != "cmd" && key != "facet" && key != "id" && key != "restart") merged[key] = value;
    }
    if (auto error = apply(merged)) return {{"error", *error}};
    if (request.value("restart", false)) restart("set");
    return base::Json::object();
  }

  base::Json dump() const override {
    return {{"running", running_},
            {"pid", pid_},
            {"started", startMicros_},
            {"generation", generation_},
            {"presentation", presentation_},
            {"fieldLength", field_.size()}};
  }

  std::vector<SystemProcess> processes() const {
    std::vector<SystemProcess> out;
    if (!running_) return out;
    out.push_back(process(pid_));
    if (secondProcess_) out.push_back(process(pid_ + 1));
    return out;
  }

  PlayedAccessibility* accessibilityOf(ProcessId pid) {
    if (!running_ || (pid != pid_ && !(secondProcess_ && pid == pid_ + 1))) return nullptr;
    return this;
  }

  // ---- Accessibility -----------------------------------------------------------------------

  ax::Error read(const ax::Element& element, std::string_view attribute, ax::Value& value) override {
    if (element.kind() == ax::Element::Kind::application) {
      if (attribute == "AXRole") {
        value = "AXApplication";
      } else if (attribute == "AXWindows") {
        ax::ValueList windows;
        if (element.pid() == pid_) {
          for (const auto& node : tree()) {
            if (node.parent.empty()) windows.emplace_back(elementOf(node));
          }
        }
        value = std::move(windows);
      } else {
        return ax::Error::attributeUnsupported;
      }
      return ax::Error::success;
    }
    const auto nodes = tree();
    const Node* node = find(nodes, element);
    if (!node) return ax::Error::invalidElement;
    if (attribute == "AXRole") {
      value = node->role;
    } else if (attribute == "AXSubrole") {
      if (node->subrole.empty()) return ax::Error::noValue;
      value = node->subrole;
    } else if (attribute == "AXIdentifier") {
      if (node->identifier.empty()) return ax::Error::noValue;
      value = node->identifier;
    } else if (attribute == "AXEnabled") {
      value = node->enabled;
    } else if (attribute == "AXModal") {
      if (node->role != "AXWindow") return ax::Error::attributeUnsupported;
      value = node->modal;
    } else if (attribute == "AXValue") {
      // A secure field never gives its text away.
      if (!node->value || node->subrole == "AXSecureTextField") return ax::Error::noValue;
      value = *node->value;
    } else if (attribute == "AXChildren") {
      ax::ValueList children;
      for (const auto& id : node->children) {
        if (const Node* child = find(nodes, id)) children.emplace_back(elementOf(*child));
      }
      value = std::move(children);
    } else if (attribute == "AXParent") {
      const Node* parent = node->parent.empty() ? nullptr : find(nodes, node->parent);
      value = parent ? elementOf(*parent) : ax::application(pid_);
    } else {
      return ax::Error::attributeUnsupported;
    }
    return ax::Error::success;
  }

  ax::Error write(const ax::Element& element, std::string_view attribute, const ax::Value& value) override {
    const auto nodes = tree();
    const Node* node = find(nodes, element);
    if (!node) return element.kind() == ax::Element::Kind::application ? ax::Error::attributeUnsupported
                                                                       : ax::Error::invalidElement;
    if (attribute != "AXValue" || !node->valueSettable) return ax::Error::attributeUnsupported;
    const auto* text = value.as<std::string>();
    if (!text) return ax::Error::illegalArgument;
    field_ = *text;
    desktop().log("login-window-field", {{"length", field_.size()}, {"generation", generation_}});
    if (faults_.contains("restartOnType") && !field_.empty()) restart("fault");
    return ax::Error::success;
  }

  ax::Error settable(const ax::Element& element, std::string_view attribute, bool& settable) override {
    const auto nodes = tree();
    const Node* node = find(nodes, element);
    if (!node) return ax::Error::invalidElement;
    settable = attribute == "AXValue" && node->valueSettable;
    return ax::Error::success;
  }

  ax::Error attributeNames(const ax::Element& element, std::vector<std::string>& names) override {
    const auto nodes = tree();
    if (element.kind() != ax::Element::Kind::application && !find(nodes, element)) return ax::Error::invalidElement;
    names = {"AXRole", "AXSubrole", "AXIdentifier", "AXEnabled", "AXValue", "AXChildren", "AXParent"};
    return ax::Error::success;
  }

  ax::Error actionNames(const ax::Element& element, std::vector<std::string>& names) override {
    const auto nodes = tree();
    const Node* node = find(nodes, element);
    if (!node) return ax::Error::invalidElement;
    names.clear();
    if (node->press) names.emplace_back("AXPress");
    return ax::Error::success;
  }

  ax::Error perform(const ax::Element& element, std::string_view action) override {
    const auto nodes = tree();
    const Node* node = find(nodes, element);
    if (!node) return ax::Error::invalidElement;
    if (action != "AXPress" || !node->press) return ax::Error::actionUnsupported;
    if (pressResult_ == "fails") return ax::Error::failure;
    submit();
    return pressResult_ == "cannotComplete" ? ax::Error::cannotComplete : ax::Error::success;
  }

 private:
  SystemProcess process(ProcessId pid) const {
    SystemProcess p;
    p.app = RunningApplication{pid, "loginwindow", std::string(kBundleId), executable_, ActivationPolicy::accessory};
    p.uid = uid_;
    p.startSeconds = startMicros_ / 1'000'000;
    p.startMicroseconds = startMicros_ % 1'000'000;
    if (signature_ != "unsigned") {
      FileSignature s;
      s.identifier = signature_ == "other" ? "com.example.loginwindow" : std::string(kBundleId);
      s.systemAnchor = signature_ != "other";
      p.signature = s;
      p.signatureIntact = signature_ != "broken";
    }
    return p;
  }

  std::optional<std::string> apply(const base::Json& section) {
    base::FieldReader reader(section);
    const bool running = reader.required<bool>("running");
    const auto pid = reader.required<ProcessId>("pid");
    const auto uid = reader.required<std::uint32_t>("uid");
    const double started = reader.required<double>("started");
    const auto executable = reader.required<std::string>("executable");
    const auto signature = reader.required<std::string>("signature");
    const auto presentation = reader.required<std::string>("presentation");
    const auto user = reader.required<std::string>("user");
    const auto label = reader.optional<std::string>("label");
    const auto goButton = reader.required<std::string>("goButton");
    const auto pressResult = reader.required<std::string>("pressResult");
    const double unlockDelay = reader.required<double>("unlockDelay");
    const int extraWindows = reader.required<int>("extraWindows");
    const bool secondProcess = reader.required<bool>("secondProcess");
    const auto faults = reader.required<std::vector<std::string>>("faults");
    if (!reader.ok()) return reader.error();
    const auto oneOf = [](const std::string& value, std::initializer_list<std::string_view> allowed) {
      return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
    };
    if (!oneOf(signature, {"system", "other", "unsigned", "broken"})) {
      return std::string("signature: expected \"system\", \"other\", \"unsigned\" or \"broken\"");
    }
    if (!oneOf(presentation, {"password", "account"})) return std::string("presentation: expected \"password\" or \"account\"");
    if (!oneOf(goButton, {"afterTyping", "always", "disabled", "noPress", "elsewhere", "missing"})) {
      return std::string("goButton: expected \"afterTyping\", \"always\", \"disabled\", \"noPress\", \"elsewhere\" or \"missing\"");
    }
    if (!oneOf(pressResult, {"ok", "cannotComplete", "fails", "ignored"})) {
      return std::string("pressResult: expected \"ok\", \"cannotComplete\", \"fails\" or \"ignored\"");
    }
    if (!(started > 0) || !(unlockDelay >= 0) || extraWindows < 0 || extraWindows > 32 || pid < 2) {
      return std::string("started, unlockDelay, extraWindows, pid: out of range");
    }
    for (const auto& fault : faults) {
      if (!kFaults.contains(fault)) return "faults: unknown fault \"" + fault + "\"";
    }
    const bool restarted = pid != pid_ || std::llround(started * 1e6) != static_cast<long long>(startMicros_);
    running_ = running;
    pid_ = pid;
    uid_ = uid;
    startMicros_ = static_cast<std::uint64_t>(std::llround(started * 1e6));
    executable_ = executable;
    signature_ = signature;
    if (restarted || presentation != initialPresentation_) presentation_ = presentation;
    initialPresentation_ = presentation;
    user_ = user;
    label_ = label.value_or(user);
    goButton_ = goButton;
    pressResult_ = pressResult;
    unlockDelay_ = unlockDelay;
    extraWindows_ = extraWindows;
    secondProcess_ = secondProcess;
    faults_ = std::set<std::string, std::less<>>(faults.begin(), faults.end());
    scenario_ = section;
    return std::nullopt;
  }

  void restart(std::string_view why) {
    startMicros_ += 1'000'000;
    ++generation_;
    presentation_ = initialPresentation_;
    field_.clear();
    desktop().log("login-window-restarted", {{"pid", pid_}, {"why", std::string(why)}});
  }

  std::string id(std::string_view name) const { return "g" + std::to_string(generation_) + "." + std::string(name); }

  Node make(std::string_view name, std::string role, std::string identifier = {}) const {
    Node node;
    node.identity = id(name);
    node.role = std::move(role);
    node.identifier = std::move(identifier);
    return node;
  }

  ax::Element elementOf(const Node& node) const { return ax::Element::make(ax::Element::Kind::node, pid_, node.identity); }

  static const Node* find(const std::vector<Node>& nodes, std::string_view identity) {
    const auto it = std::find_if(nodes.begin(), nodes.end(), [&](const Node& n) { return n.identity == identity; });
    return it == nodes.end() ? nullptr : &*it;
  }
  const Node* find(const std::vector<Node>& nodes, const ax::Element& element) const {
    if (element.kind() != ax::Element::Kind::node || element.pid() != pid_) return nullptr;
    return find(nodes, element.identity());
  }

  // The windows as they stand now: none while the screen is unlocked.
  std::vector<Node> tree() {
    std::vector<Node> nodes;
    if (!sessionScreenLocked(desktop())) return nodes;
    const auto add = [&](Node node, Node* parent) -> Node& {
      if (parent) {
        node.parent = parent->identity;
        parent->children.push_back(node.identity);
      }
      nodes.push_back(std::move(node));
      return nodes.back();
    };
    nodes.reserve(16 + static_cast<std::size_t>(extraWindows_));
    Node window = make("login", "AXWindow", "login");
    window.modal = faults_.contains("modal");
    add(std::move(window), nullptr);
    add(make("form", "AXGroup"), &nodes[0]);
    const auto child = [&](Node node) { add(std::move(node), &nodes[0]); };
    const auto inForm = [&](Node node) { add(std::move(node), &nodes[1]); };
    const auto label = [&](std::string_view name) {
      Node node = make(name, "AXStaticText", "FocusedUser");
      node.value = label_;
      return node;
    };
    inForm(label("user"));
    if (faults_.contains("duplicateLabel")) child(label("user2"));
    if (presentation_ == "password") {
      Node field = make("field", "AXTextField", "UserPasswordTextField");
      field.subrole = "AXSecureTextField";
      field.value = field_;
      field.valueSettable = true;
      inForm(std::move(field));
      if (goButton_ != "missing" && (goButton_ != "afterTyping" || !field_.empty())) {
        Node go = make("go", "AXButton", "LUIBUTTON_GO");
        go.enabled = goButton_ != "disabled";
        go.press = goButton_ != "noPress";
        if (goButton_ == "elsewhere") {
          child(std::move(go));
        } else {
          inForm(std::move(go));
        }
      }
    }
    if (faults_.contains("secondTextField")) {
      Node name = make("name", "AXTextField", "UserNameTextField");
      name.value = "";
      name.valueSettable = true;
      child(std::move(name));
    }
    if (faults_.contains("passwordReset")) child(make("reset", "AXStaticText", "ResetPasswordTitle"));
    if (faults_.contains("sheet")) child(make("sheet", "AXSheet"));
    if (faults_.contains("dialog")) {
      Node dialog = make("dialog", "AXGroup");
      dialog.subrole = "AXDialog";
      child(std::move(dialog));
    }
    if (faults_.contains("list")) child(make("users", "AXList"));
    for (int i = 0; i < extraWindows_; ++i) add(make("extra" + std::to_string(i), "AXWindow", "login"), nullptr);
    return nodes;
  }

  // The go button: the field's text against the account's record.
  void submit() {
    if (presentation_ != "password" || !sessionScreenLocked(desktop())) return;
    std::string text;
    text.swap(field_);
    const bool accepted = !text.empty() && accounts::verifyPassword(user_, text) == accounts::DirectoryStatus::ok;
    std::fill(text.begin(), text.end(), '\0');
    desktop().log("login-window-submitted", {{"user", user_}, {"accepted", accepted}});
    if (!accepted || pressResult_ == "ignored") return;
    if (unlockDelay_ <= 0) {
      changeSessionLock(desktop(), false, "loginWindow");
      return;
    }
    auto& scheduler = Scheduler::instance();
    scheduler.schedule(scheduler.now() + platform::seconds(unlockDelay_), [](Block block) { block(); }, [] {
      withFacet<LoginWindowFacet>([](LoginWindowFacet& facet) { changeSessionLock(facet.desktop(), false, "loginWindow"); });
    });
  }

  // Return on the account-name presentation brings up the password field.
  void onPosted(const PostedEvent& posted) {
    const auto& e = posted.event;
    if (posted.target != PostTarget::hidTap || e.type() != events::EventType::keyDown) return;
    if (e.integerField(events::EventField::keyboardEventKeycode) != keys::kReturn) return;
    if (!running_ || presentation_ != "account" || !sessionScreenLocked(desktop())) return;
    presentation_ = "password";
    desktop().log("login-window-presented", {{"presentation", "password"}});
  }

  base::Json scenario_;
  bool running_ = true;
  ProcessId pid_ = 0;
  std::uint32_t uid_ = 0;
  std::uint64_t startMicros_ = 0;
  std::string executable_;
  std::string signature_;
  std::string initialPresentation_;
  std::string presentation_;
  std::string user_;
  std::string label_;
  std::string goButton_;
  std::string pressResult_;
  double unlockDelay_ = 0;
  int extraWindows_ = 0;
  bool secondProcess_ = false;
  std::set<std::string, std::less<>> faults_;
  std::string field_;  // the password field's text; never logged, dumped or saved
  int generation_ = 0;
};

SIMDESK_FACET(LoginWindowFacet);

}  // namespace

namespace {

std::vector<PlayedProcessSource>& otherSources() {
  // Never destroyed: the control channel's thread may still ask for the played processes while
  // the process exits.
  static auto* sources = new std::vector<PlayedProcessSource>();
  return *sources;
}

}  // namespace

bool registerPlayedProcessSource(PlayedProcessSource source) {
  otherSources().push_back(std::move(source));
  return true;
}

std::vector<SystemProcess> systemProcesses(Desktop& desktop) {
  auto out = desktop.facet<LoginWindowFacet>().processes();
  for (const auto& source : otherSources()) {
    for (auto& p : source.processes(desktop)) out.push_back(std::move(p));
  }
  return out;
}

std::optional<SystemProcess> systemProcess(Desktop& desktop, ProcessId pid) {
  for (auto& p : systemProcesses(desktop)) {
    if (p.app.pid == pid) return std::move(p);
  }
  return std::nullopt;
}

std::optional<SystemProcess> playedProcess(ProcessId pid) {
  auto& desktop = Desktop::instance();
  auto lock = desktop.lock();
  return systemProcess(desktop, pid);
}

PlayedAccessibility* playedAccessibility(Desktop& desktop, ProcessId pid) {
  if (auto* played = desktop.facet<LoginWindowFacet>().accessibilityOf(pid)) return played;
  for (const auto& source : otherSources()) {
    if (auto* played = source.accessibility(desktop, pid)) return played;
  }
  return nullptr;
}

}  // namespace platform::sim
