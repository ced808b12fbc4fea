// The viewer role end to end: two keyward processes, one in the host role and one in the
// viewer role, each on a simulated machine of its own (its own scenario, state file, keychain
// and storage), with the test playing the host application that relays every string between
// them. The password is typed into the viewer's panel through the control channel's keys.

#include <algorithm>
#include <filesystem>
#include <string>

#include "packages/remote-credentials-native/Sources/CredentialHost/tests/keyward_fixture.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_labels.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/credential_vault.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/bytes.h"
#include "platform/sim/keychain_store.h"
#include "testkit/build_paths.h"
#include "testkit/handoff_reader.h"

namespace keyward_test::keyward_viewer_test {
namespace {

constexpr const char* kViewerDevice = "viewer-device";
constexpr const char* kMembershipId = "membership-1";
constexpr const char* kHostId = "host-device";

base::Json now() {
  return std::floor(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
}

struct Connection {
  std::string viewer;  // the viewer's session handle
  std::string host;    // the host's session handle
  base::Json ready;    // the viewer's reading of the host's "ready"
};

class ViewerRole : public KeywardTest {
 protected:
  void SetUp() override {
    KeywardTest::SetUp();
    const auto programDir = std::filesystem::path(bundle_->programPath()).parent_path();
    std::filesystem::copy(std::filesystem::path(testkit::buildBinDir()) / credentials::kCredentialsBundleName,
                          programDir / credentials::kCredentialsBundleName,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }

  testkit::Program startHost(base::Json changes = base::Json::object()) {
    auto scenario = withChanges(lockedDesktop(), changes);
    scenario["clock"] = {{"virtual", true}, {"start", now()}};
    auto options = launch(scenario);
    options.stateFile = hostState_.file("state.json");
    auto p = testkit::Program::start(std::move(options));
    hostDescriptor_ = call(p, {{"id", "c"}, {"method", "configure"}, {"realm", "global"}, {"membership", kMembershipId},
                               {"authDevice", kHostId}, {"token", "t"}})
                          .at("result")
                          .get<std::string>();
    return p;
  }

  testkit::Program startViewer(base::Json changes = base::Json::object()) {
    // A machine of its own: its user logged in at an unlocked screen, keyward in front.
    base::Json scenario = lockedDesktop();
    scenario["session"]["locked"] = false;
    scenario.erase("loginWindow");
    scenario["clock"] = {{"virtual", true}, {"start", now()}};
    scenario["applications"] = {{"frontmost", "self"}};
    scenario = withChanges(scenario, changes);
    auto options = launch(scenario, std::vector<std::string>{viewerStorage_.path()});
    options.stateFile = viewerState_.file("state.json");
    auto p = testkit::Program::start(std::move(options));
    const auto configured = call(p, {{"id", "c"}, {"method", "viewerConfigure"}, {"realm", "global"},
                                     {"membership", kMembershipId}, {"authDevice", kViewerDevice}, {"token", ""}});
    EXPECT_TRUE(configured.contains("result")) << configured.dump();
    return p;
  }

  static base::Json viewerCall(testkit::Program& v, base::Json request) {
    request["id"] = "v";
    return call(v, request);
  }

  // begin on both sides, the offers crossed, "ready" both ways.
  Connection connect(testkit::Program& v, testkit::Program& h, bool setup, bool biometric = false) {
    base::Json begin{{"method", "viewerBegin"}, {"target", kHostId}, {"descriptor", hostDescriptor_}, {"biometric", biometric}};
    if (setup) begin["setup"] = true;
    const auto began = viewerCall(v, begin);
    if (!began.contains("result")) return {"", "", began};
    const auto hostBegan = call(h, {{"id", "b"}, {"method", "begin"}, {"peer", kViewerDevice},
                                    {"offer", began["result"]["offer"]}, {"descriptor", began["result"]["descriptor"]}});
    Connection c{began["result"]["handle"], hostBegan.at("result").at("handle"), nullptr};
    const auto ready = viewerCall(v, {{"method", "viewerAccept"}, {"handle", c.viewer}, {"offer", hostBegan["result"]["offer"]}});
    const auto hostReady = call(h, {{"id", "r"}, {"method", "receive"}, {"peer", kViewerDevice}, {"handle", c.host},
                                    {"ciphertext", ready.at("result")}});
    const auto read = viewerCall(v, {{"method", "viewerReceive"}, {"handle", c.viewer},
                                     {"ciphertext", hostReady.at("result").at("ciphertext")}});
    c.ready = *base::parseJson(read.at("result").get<std::string>());
    return c;
  }

  static void requestPassword(testkit::Program& v, const Connection& c, bool saved, const char* locale = "en",
                              const char* theme = "light") {
    base::Json request{{"id", "p"}, {"method", "viewerPassword"}, {"handle", c.viewer}, {"locale", locale}, {"theme", theme}};
    if (saved) request["saved"] = true;
    v.writeLine(request.dump());
  }
  // The panel's window, once it is the key window.
  static base::Json panel(testkit::Program& v) {
    EXPECT_TRUE(v.control().waitForLog("window-key"));
    v.control().sync();
    const auto shell = v.control().dump("appShell");
    for (const auto& w : shell.at("windows")) {
      if (w.value("visible", false)) return w;
    }
    return nullptr;
  }
  static void type(testkit::Program& v, std::string_view text) {
    for (char c : text) {
      v.control().requestOk({{"cmd", "inject"}, {"type", "keyDown"}, {"key", 0}, {"unicode", std::string(1, c)}});
      v.control().requestOk({{"cmd", "inject"}, {"type", "keyUp"}, {"key", 0}});
    }
  }
  static void press(testkit::Program& v, int key) { v.control().requestOk({{"cmd", "key"}, {"key", key}}); }

  // The password reply, relayed to the host; the viewer's reading of the verdict.
  base::Json relayAttempt(testkit::Program& v, testkit::Program& h, const Connection& c) {
    const auto packet = v.readJsonLine();
    if (!packet || !packet->contains("result")) return packet ? *packet : base::Json();
    const auto verdict = call(h, {{"id", "r"}, {"method", "receive"}, {"peer", kViewerDevice}, {"handle", c.host},
                                  {"ciphertext", packet->at("result")}});
    const auto read = viewerCall(v, {{"method", "viewerReceive"}, {"handle", c.viewer},
                                     {"ciphertext", verdict.at("result").at("ciphertext")}});
    if (!read.contains("result")) return read;
    return *base::parseJson(read["result"].get<std::string>());
  }

  // A setup session whose typed password the host accepts, saved with or without biometry.
  void savePassword(testkit::Program& v, testkit::Program& h, bool biometric) {
    const auto c = connect(v, h, true, biometric);
    requestPassword(v, c, false);
    ASSERT_TRUE(panel(v).is_object());
    type(v, kPassword);
    press(v, 36);
    EXPECT_EQ(relayAttempt(v, h, c), (base::Json{{"kind", "authenticated"}, {"accepted", true}}));
    viewerCall(v, {{"method", "viewerEnd"}, {"handle", c.viewer}});
  }

  static base::Json settings(testkit::Program& v) {
    return viewerCall(v, {{"method", "viewerSettings"}, {"realm", "global"}, {"membership", kMembershipId},
                          {"authDevice", kViewerDevice}, {"target", kHostId}})
        .at("result");
  }
  // Overwrites the data of the viewer's saved settings with `data`, as another program writing
  // the item would; returns what it held.
  std::optional<std::string> overwriteSavedSettings(std::string_view data) {
    platform::sim::KeychainStore store(viewerState_.file("state.json") + ".keychain");
    std::optional<std::string> before;
    const bool written = store.transact([&](platform::sim::KeychainContents& contents) {
      for (auto& item : contents.passwords) {
        if (!item.service.ends_with(credentials::kVaultSettingsSuffix)) continue;
        before = std::string(item.data.text());
        item.data = platform::keychain::SecretBytes(credentials::asBytes(data));
      }
      return before.has_value();
    });
    return written ? before : std::nullopt;
  }
  static void lockAgain(testkit::Program& h) { h.control().set("session", {{"locked", true}}); }
  static bool locked(testkit::Program& h) { return h.control().dump("session").at("locked").get<bool>(); }
  static void script(testkit::Program& v, base::Json prompts) { v.control().set("biometry", {{"prompts", prompts}}); }

  testkit::TempDir hostState_{"keyward-host-state"};
  testkit::TempDir viewerState_{"keyward-viewer-state"};
  testkit::TempDir viewerStorage_{"keyward-viewer-storage"};
  std::string hostDescriptor_;
};

TEST_F(ViewerRole, ATypedPasswordUnlocksTheHostIsSavedAndTheNextUnlockUsesItAfterABiometricPrompt) {
  auto h = startHost();
  auto v = startViewer();
  EXPECT_EQ(settings(v), (base::Json{{"biometricAvailable", true}, {"autoUnlock", false},
                                     {"biometricVerification", false}, {"biometricPreferred", true}}));
  const auto c = connect(v, h, true, true);
  EXPECT_EQ(c.ready, (base::Json{{"kind", "ready"}, {"account", kUserName}, {"target", kHostId}, {"saved", false}}));
  requestPassword(v, c, false);
  const auto window = panel(v);
  ASSERT_TRUE(window.is_object());
  type(v, kPassword);
  press(v, 36);
  EXPECT_EQ(relayAttempt(v, h, c), (base::Json{{"kind", "authenticated"}, {"accepted", true}}));
  EXPECT_FALSE(locked(h));
  EXPECT_EQ(settings(v), (base::Json{{"biometricAvailable", true}, {"autoUnlock", true},
                                     {"biometricVerification", true}, {"biometricPreferred", true}}));
  EXPECT_EQ(viewerCall(v, {{"method", "viewerEnd"}, {"handle", c.viewer}}).at("result").get<std::string>().empty(), false);

  // The next unlock: a saved-only session, a biometric prompt, no panel.
  lockAgain(h);
  const auto next = connect(v, h, false);
  EXPECT_EQ(next.ready.at("saved"), true);
  const auto windowsBefore = v.control().logOf("window-created").size();
  script(v, {"userCancel"});
  requestPassword(v, next, true);
  EXPECT_EQ(v.readJsonLine()->at("error"), "CREDENTIAL_CANCELLED") << "a cancelled prompt is not a failed read";
  script(v, {"success"});
  requestPassword(v, next, true, "de");
  EXPECT_EQ(relayAttempt(v, h, next), (base::Json{{"kind", "authenticated"}, {"accepted", true}}));
  EXPECT_FALSE(locked(h));
  EXPECT_EQ(v.control().logOf("window-created").size(), windowsBefore);
  const auto prompts = v.control().logOf("biometric-prompt");
  ASSERT_EQ(prompts.size(), 2U);
  EXPECT_EQ(prompts[0].at("reason"), "unlock the remote Mac with your saved password");
  EXPECT_EQ(prompts[1].at("reason"), "den entfernten Mac mit deinem gesicherten Passwort entsperren");
}

TEST_F(ViewerRole, AChangedEnrolmentRefusesTheSavedPasswordAndOnlyASetupSessionFallsBackToThePanel) {
  auto h = startHost();
  auto v = startViewer();
  savePassword(v, h, true);
  v.control().requestOk({{"cmd", "enrol"}});
  lockAgain(h);

  const auto savedOnly = connect(v, h, false);
  requestPassword(v, savedOnly, true);
  EXPECT_EQ(v.readJsonLine()->at("error"), "CREDENTIAL_SAVED_READ_DENIED");
  EXPECT_TRUE(v.control().logOf("biometric-prompt").empty()) << "a key of another enrolment asks nobody";

  const auto setup = connect(v, h, true);
  requestPassword(v, setup, true);
  ASSERT_TRUE(panel(v).is_object()) << "the setup session shows the panel instead";
  type(v, kPassword);
  press(v, 36);
  EXPECT_EQ(relayAttempt(v, h, setup), (base::Json{{"kind", "authenticated"}, {"accepted", true}}));
  EXPECT_FALSE(locked(h));
}

// The enrolled set may change while the prompt waits for a finger: the finger accepted then
// belongs to another set, so the saved password stays sealed as it does for a change made
// before the prompt.
TEST_F(ViewerRole, AnEnrolmentChangedWhileThePromptWaitsRefusesTheSavedPasswordAndTheHostStaysLocked) {
  auto h = startHost();
  auto v = startViewer();
  savePassword(v, h, true);
  lockAgain(h);
  const auto savedOnly = connect(v, h, false);
  requestPassword(v, savedOnly, true);
  ASSERT_TRUE(v.control().waitForLog("biometric-prompt")) << "the prompt shows and waits: nothing is scripted";
  v.control().requestOk({{"cmd", "enrol"}});
  script(v, {"success"});
  EXPECT_EQ(v.readJsonLine()->value("error", ""), "CREDENTIAL_SAVED_READ_DENIED");
  EXPECT_TRUE(locked(h));
}

// Saved settings that no longer decode stop the save that follows an accepted password: the
// decoder's error is no credential error, so the reply is an invalid message (the host has
// unlocked all the same), and the settings report reads it as unavailable.
TEST_F(ViewerRole, SavedSettingsThatDoNotDecodeFailTheSaveAfterAnAcceptedPasswordAsAnInvalidMessage) {
  auto h = startHost();
  auto v = startViewer();
  savePassword(v, h, false);
  lockAgain(h);
  for (const char* record : {"{", R"({"biometric":true})"}) {
    SCOPED_TRACE(record);
    const auto c = connect(v, h, true);
    ASSERT_TRUE(c.ready.contains("kind")) << c.ready.dump();
    const auto saved = overwriteSavedSettings(record);
    ASSERT_TRUE(saved);
    requestPassword(v, c, false);
    ASSERT_TRUE(panel(v).is_object());
    type(v, kPassword);
    press(v, 36);
    EXPECT_EQ(relayAttempt(v, h, c).value("error", ""), "CREDENTIAL_INVALID_MESSAGE");
    EXPECT_FALSE(locked(h));
    EXPECT_EQ(viewerCall(v, {{"method", "viewerSettings"}, {"realm", "global"}, {"membership", kMembershipId},
                             {"authDevice", kViewerDevice}, {"target", kHostId}})
                  .value("error", ""),
              "CREDENTIAL_UNAVAILABLE");
    ASSERT_TRUE(overwriteSavedSettings(*saved));
    lockAgain(h);
  }
}

TEST_F(ViewerRole, ASavedPasswordTheHostRefusesIsDeletedAndForgetKeepsThePinnedSettings) {
  {
    auto h = startHost();
    auto v = startViewer();
    savePassword(v, h, false);
    h.closeStdin();
    EXPECT_EQ(h.wait(), testkit::ExitStatus::exited(0));
  }
  // The host account's password changed since it was saved.
  auto h = startHost({{"accounts", {{"process", {{"uid", kUser}, {"euid", kUser}}},
                                    {"console", kUser},
                                    {"users", {{{"name", kUserName}, {"uid", kUser}, {"guid", kUserGuid},
                                                {"fullNames", {"Ada Lovelace"}},
                                                {"password", testkit::passwordRecord("a new password")}}}}}}});
  auto v = startViewer();
  const auto c = connect(v, h, false);
  EXPECT_EQ(c.ready.at("saved"), true);
  requestPassword(v, c, true);
  EXPECT_EQ(relayAttempt(v, h, c), (base::Json{{"kind", "authenticated"}, {"accepted", false}}));
  EXPECT_EQ(settings(v).at("autoUnlock"), false);
  EXPECT_EQ(connect(v, h, false).ready.at("saved"), false);

  // Forgetting ends the session and keeps the pin: a saved-only begin still passes it.
  const auto again = connect(v, h, true);
  EXPECT_EQ(viewerCall(v, {{"method", "viewerForget"}, {"realm", "global"}, {"membership", kMembershipId},
                           {"authDevice", kViewerDevice}, {"target", kHostId}})
                .at("result"),
            true);
  EXPECT_EQ(viewerCall(v, {{"method", "viewerAuthenticationStatus"}, {"handle", again.viewer}}).at("error"),
            "CREDENTIAL_INVALID_IDENTITY");
  EXPECT_EQ(connect(v, h, false).ready.at("kind"), "ready");
}

TEST_F(ViewerRole, ReProtectingTheSavedPasswordPromptsAndKeepsItUsable) {
  auto h = startHost();
  auto v = startViewer();
  savePassword(v, h, false);
  EXPECT_EQ(settings(v), (base::Json{{"biometricAvailable", true}, {"autoUnlock", true},
                                     {"biometricVerification", false}, {"biometricPreferred", false}}));
  const base::Json change{{"method", "viewerBiometric"}, {"realm", "global"}, {"membership", kMembershipId},
                          {"authDevice", kViewerDevice}, {"target", kHostId}, {"locale", "en"}};
  auto enable = change;
  enable["enabled"] = true;
  script(v, {"success"});
  EXPECT_EQ(viewerCall(v, enable).at("result"), true);
  EXPECT_EQ(v.control().logOf("biometric-prompt").size(), 1U) << "turning it on asks once, before the plain read";
  EXPECT_EQ(settings(v).at("biometricVerification"), true);
  EXPECT_EQ(viewerCall(v, enable).at("result"), true);
  EXPECT_EQ(v.control().logOf("biometric-prompt").size(), 1U) << "no change, no prompt";

  // The protected copy unlocks.
  lockAgain(h);
  const auto c = connect(v, h, false);
  EXPECT_EQ(c.ready.at("saved"), true);
  script(v, {"success"});
  requestPassword(v, c, true);
  EXPECT_EQ(relayAttempt(v, h, c), (base::Json{{"kind", "authenticated"}, {"accepted", true}}));

  // Turning it off reads the protected copy, so it asks again.
  script(v, {"success"});
  EXPECT_EQ(viewerCall(v, change).at("result"), true);
  EXPECT_EQ(v.control().logOf("biometric-prompt").size(), 3U);
  EXPECT_EQ(settings(v), (base::Json{{"biometricAvailable", true}, {"autoUnlock", true},
                                     {"biometricVerification", false}, {"biometricPreferred", false}}));
}

TEST_F(ViewerRole, ABiometricChangeWaitingAtItsPromptIsCancelledByEverythingThatOvertakesItAndChangesNothing) {
  auto h = startHost();
  auto v = startViewer();
  savePassword(v, h, false);
  base::Json enable{{"id", "b"}, {"method", "viewerBiometric"}, {"realm", "global"}, {"membership", kMembershipId},
                    {"authDevice", kViewerDevice}, {"target", kHostId}, {"locale", "en"}, {"enabled", true}};
  const base::Json unchanged{{"biometricAvailable", true}, {"autoUnlock", true}, {"biometricVerification", false},
                             {"biometricPreferred", false}};
  struct Case {
    const char* name;
    // Acts while the change waits at its prompt; the ids of the other replies it causes.
    std::function<int(testkit::Program&)> overtake;
  };
  const std::vector<Case> cases = {
      {"a second change, refused at once, then the user cancels the first",
       [&](testkit::Program& p) {
         auto second = enable;
         second["id"] = "v";
         EXPECT_EQ(call(p, second).at("error"), "CREDENTIAL_CANCELLED");
         script(p, {"userCancel"});
         return 0;
       }},
      {"the client closed by a reset",
       [](testkit::Program& p) {
         p.writeLine(base::Json{{"id", "v"}, {"method", "viewerReset"}}.dump());
         return 1;
       }},
      {"the foreground lost before the finger was accepted",
       [](testkit::Program& p) {
         p.control().set("applications", {{"frontmost", nullptr}});
         script(p, {"success"});
         return 0;
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    v.control().set("applications", {{"frontmost", "self"}});
    v.writeLine(enable.dump());
    ASSERT_TRUE(v.control().waitForLog("biometric-prompt")) << "the prompt shows and waits: nothing is scripted";
    const int others = k.overtake(v);
    std::optional<base::Json> change;
    for (int i = 0; i <= others; ++i) {
      auto reply = v.readJsonLine();
      ASSERT_TRUE(reply);
      if (reply->at("id") == "b") change = reply;
    }
    ASSERT_TRUE(change);
    EXPECT_EQ(change->value("error", ""), "CREDENTIAL_CANCELLED");
    EXPECT_EQ(settings(v), unchanged);
  }
  // Nothing was left pending: the same change, let through, protects the saved password.
  v.control().set("applications", {{"frontmost", "self"}});
  script(v, {"success"});
  EXPECT_EQ(call(v, enable).at("result"), true);
  EXPECT_EQ(settings(v).at("biometricVerification"), true);
}

TEST_F(ViewerRole, ThePanelIsCancelledOnceByItsButtonEscapeTheTitleBarsCloseButtonAndEndingTheSession) {
  auto h = startHost();
  auto v = startViewer();
  struct Case {
    const char* name;
    std::function<void(testkit::Program&, const Connection&, const base::Json& window)> cancel;
  };
  const std::vector<Case> cases = {
      {"the cancel button",
       [](testkit::Program& p, const Connection&, const base::Json&) {
         p.control().requestOk({{"cmd", "click"}, {"label", "Cancel"}});
       }},
      {"Escape", [](testkit::Program& p, const Connection&, const base::Json&) { press(p, 53); }},
      {"the title bar's close button",
       [](testkit::Program& p, const Connection&, const base::Json& window) {
         // The panel closes itself as a cancellation; the window is never closed under it.
         EXPECT_EQ(p.control().requestOk({{"cmd", "closeButton"}, {"window", window.at("number")}}).at("closed"), false);
       }},
      {"viewerEnd",
       [](testkit::Program& p, const Connection& c, const base::Json&) {
         p.writeLine(base::Json{{"id", "e"}, {"method", "viewerEnd"}, {"handle", c.viewer}}.dump());
       }},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const auto c = connect(v, h, true);
    requestPassword(v, c, false);
    const auto window = panel(v);
    ASSERT_TRUE(window.is_object());
    type(v, "half a pass");
    k.cancel(v, c, window);
    // The password's reply, and the end's when there is one, in whichever order they come.
    std::optional<base::Json> password;
    const int replies = std::string_view(k.name) == "viewerEnd" ? 2 : 1;
    for (int i = 0; i < replies; ++i) {
      auto reply = v.readJsonLine();
      ASSERT_TRUE(reply);
      if (reply->at("id") == "p") password = reply;
    }
    ASSERT_TRUE(password);
    EXPECT_EQ(password->at("error"), "CREDENTIAL_CANCELLED");
    // Gone from the screen: nothing is left to press, so nothing can cancel it twice.
    EXPECT_TRUE(v.control().request({{"cmd", "closeButton"}, {"window", window.at("number")}}).contains("error"));
  }
  // Had any path answered twice, its second answer would stand here before this one.
  EXPECT_EQ(viewerCall(v, {{"method", "viewerAuthenticationStatus"}, {"handle", "x"}}).at("id"), "v");
}

TEST_F(ViewerRole, ARefusedPasswordBeepsAndKeepsThePanelWhichOffersAssistiveTechnologyNoImageAndNoTypedText) {
  auto h = startHost();
  auto v = startViewer();
  const auto c = connect(v, h, true);
  requestPassword(v, c, false);
  const auto window = panel(v);
  ASSERT_TRUE(window.is_object());
  EXPECT_TRUE(v.control().dump("sound").at("beeps").empty());

  press(v, 36);  // Return on the empty field
  v.control().sync();
  EXPECT_EQ(v.control().dump("sound").at("beeps").size(), 1U);
  EXPECT_EQ(v.control().logOf("system-beep").size(), 1U);

  type(v, kPassword);
  v.control().sync();
  base::Json shown;
  const auto shell = v.control().dump("appShell");
  for (const auto& w : shell.at("windows")) {
    if (w.at("number") == window.at("number")) shown = w;
  }
  ASSERT_TRUE(shown.is_object());
  EXPECT_EQ(shown.at("visible"), true) << "a refused password keeps the panel open";
  std::vector<std::string> roles;
  std::vector<std::string> labels;
  for (const auto& e : shown.at("accessibility")) {
    roles.push_back(e.at("role"));
    labels.push_back(e.at("label"));
  }
  EXPECT_EQ(std::count(roles.begin(), roles.end(), "AXImage"), 0) << "the lock is decoration";
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Unlock Remote Mac"), labels.end());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Password"), labels.end()) << "the field is offered by its label";
  EXPECT_EQ(shown.at("accessibility").dump().find(kPassword), std::string::npos);

  press(v, 36);
  EXPECT_EQ(relayAttempt(v, h, c), (base::Json{{"kind", "authenticated"}, {"accepted", true}}));
  EXPECT_EQ(v.control().logOf("system-beep").size(), 1U) << "an accepted password does not beep";
}

// deskhand, started by its host on the viewer's user session as the host application starts
// it, reads the open panel from its own process: the password field is a secure text field
// with the focus, offered by its label and with nothing of what was typed.
TEST_F(ViewerRole, AnotherProcessReadsThePasswordFieldAsAFocusedSecureTextField) {
  auto h = startHost();
  auto v = startViewer();
  const auto c = connect(v, h, true);
  requestPassword(v, c, false);
  const auto window = panel(v);
  ASSERT_TRUE(window.is_object());
  type(v, kPassword);
  v.control().sync();
  // keyward's own process, which its host started.
  base::Json keyward;
  for (const auto& w : v.control().dump("windows")) {
    if (w.at("number") == window.at("number")) keyward = w.at("ownerPid");
  }
  ASSERT_TRUE(keyward.is_number_integer());

  testkit::HandoffReader reader(viewerState_.file("state.json"));
  const base::Json snapshot = reader.ask({{"op", "snapshot"}, {"pid", keyward}});
  ASSERT_TRUE(snapshot.is_object());
  ASSERT_FALSE(snapshot.contains("error")) << snapshot.dump();
  base::Json fields = base::Json::array();
  for (const auto& node : snapshot.at("nodes")) {
    if (node.at("role") == "AXTextField") fields.push_back(node);
  }
  ASSERT_EQ(fields.size(), 1U) << snapshot.dump();
  const base::Json& field = fields[0];
  EXPECT_EQ(field.value("subrole", ""), "AXSecureTextField");
  EXPECT_EQ(field.value("secure", false), true);
  EXPECT_FALSE(field.contains("hasValue")) << "a secure field says nothing of its text";
  EXPECT_EQ(field.value("desc", ""), "Password");
  EXPECT_EQ(field.value("focused", false), true);
  EXPECT_EQ(snapshot.value("secureFocused", false), true);
  EXPECT_EQ(snapshot.dump().find("Tr0ub4dor"), std::string::npos);

  press(v, 53);
  EXPECT_EQ(v.readJsonLine()->at("error"), "CREDENTIAL_CANCELLED");
}

TEST_F(ViewerRole, EveryRefusalOfTheViewerAsATable) {
  auto h = startHost();
  auto v = startViewer();
  const auto c = connect(v, h, true);
  struct Case {
    const char* name;
    base::Json request;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"a stale handle", {{"method", "viewerAuthenticationStatus"}, {"handle", "0b0c2e8a-5a7f-4c1e-9d3b-2f6a7c8d9e0f"}}, "CREDENTIAL_INVALID_IDENTITY"},
      {"a status with no attempt", {{"method", "viewerAuthenticationStatus"}, {"handle", c.viewer}}, "CREDENTIAL_INVALID_MESSAGE"},
      {"settings of an upper-case realm", {{"method", "viewerSettings"}, {"realm", "GLOBAL"}, {"membership", kMembershipId}, {"authDevice", kViewerDevice}, {"target", kHostId}}, "CREDENTIAL_INVALID_IDENTITY"},
      {"a target of 513 bytes", {{"method", "viewerForget"}, {"realm", "global"}, {"membership", kMembershipId}, {"authDevice", kViewerDevice}, {"target", std::string(513, 't')}}, "CREDENTIAL_INVALID_IDENTITY"},
      {"a biometric change with nothing saved", {{"method", "viewerBiometric"}, {"realm", "global"}, {"membership", kMembershipId}, {"authDevice", kViewerDevice}, {"target", kHostId}, {"enabled", true}, {"locale", "en"}}, "CREDENTIAL_UNAVAILABLE"},
      {"a configure with an upper-case realm", {{"method", "viewerConfigure"}, {"realm", "Global"}, {"membership", "m"}, {"authDevice", "d"}, {"token", ""}}, "CREDENTIAL_INVALID_IDENTITY"},
      {"a saved-only begin with no pinned key", {{"method", "viewerBegin"}, {"target", kHostId}, {"descriptor", hostDescriptor_}}, "CREDENTIAL_INVALID_IDENTITY"},
      {"a descriptor of another device", {{"method", "viewerBegin"}, {"target", "elsewhere"}, {"descriptor", hostDescriptor_}, {"setup", true}}, "CREDENTIAL_INVALID_IDENTITY"},
  };
  for (const auto& k : cases) EXPECT_EQ(viewerCall(v, k.request).value("error", ""), k.error) << k.name;

  // A second begin ended the first session; a password request for it is refused.
  requestPassword(v, c, false);
  EXPECT_EQ(v.readJsonLine()->at("error"), "CREDENTIAL_INVALID_IDENTITY");

  // In the background, nothing is asked.
  const auto d = connect(v, h, true);
  v.control().set("applications", {{"frontmost", nullptr}});
  requestPassword(v, d, false);
  EXPECT_EQ(v.readJsonLine()->at("error"), "CREDENTIAL_APPLICATION_INACTIVE");
  v.control().set("applications", {{"frontmost", "self"}});

  // A busy panel refuses a second request at once.
  requestPassword(v, d, false);
  ASSERT_TRUE(panel(v).is_object());
  requestPassword(v, d, false);
  EXPECT_EQ(v.readJsonLine()->at("error"), "CREDENTIAL_AUTHENTICATION_BUSY");
  press(v, 53);
  EXPECT_EQ(v.readJsonLine()->at("error"), "CREDENTIAL_CANCELLED");

  // Nothing saved: a setup session asked for the saved password shows the panel instead.
  requestPassword(v, d, true);
  ASSERT_TRUE(panel(v).is_object());
  press(v, 53);
  EXPECT_EQ(v.readJsonLine()->at("error"), "CREDENTIAL_CANCELLED");
}

TEST_F(ViewerRole, NoPasswordAppearsInAnyLineLogDumpSnapshotOrFile) {
  auto h = startHost();
  auto v = startViewer();
  std::string everything;
  const auto c = connect(v, h, true, true);
  requestPassword(v, c, false, "en", "dark");
  const auto window = panel(v);
  ASSERT_TRUE(window.is_object());
  type(v, kPassword);
  everything += v.control().dump().dump();
  const testkit::TempDir pictures("keyward-panel");
  const auto picture = pictures.file("typed.png");
  v.control().requestOk({{"cmd", "snapshot"}, {"window", window.at("number")}, {"path", picture}});
  press(v, 36);
  everything += relayAttempt(v, h, c).dump();
  for (auto* p : {&v, &h}) {
    everything += p->control().dump().dump();
    p->closeStdin();
    everything += p->readAllOutput() + p->readAllErrors();
    EXPECT_EQ(p->wait(), testkit::ExitStatus::exited(0));
    for (const auto& entry : p->control().log()) everything += entry.dump();
  }
  const std::string stored =
      textOfFilesBelow({viewerState_.path(), hostState_.path(), viewerStorage_.path(), storage_.path(), pictures.path()});
  EXPECT_FALSE(stored.empty()) << "nothing was stored to search";
  everything += stored;
  EXPECT_GT(everything.size(), 1000U);
  EXPECT_EQ(everything.find(kPassword), std::string::npos);
  EXPECT_EQ(everything.find("Tr0ub4dor"), std::string::npos);
}

// The bottom edge of the lowest of the elements, in points from the window's top.
double lowestEdge(const base::Json& elements) {
  double lowest = 0;
  for (const auto& e : elements) {
    const auto& frame = e.at("frame");
    lowest = std::max(lowest, frame[1].get<double>() + frame[3].get<double>());
    if (e.contains("children")) lowest = std::max(lowest, lowestEdge(e["children"]));
  }
  return lowest;
}

TEST_F(ViewerRole, ThePanelInEachLocaleAndAppearance) {
  auto h = startHost();
  auto v = startViewer();
  const auto out = std::filesystem::path(testkit::buildBinDir()) / "pictures";
  std::filesystem::create_directories(out);
  const std::vector<std::pair<const char*, const char*>> labels = {
      {"en", "Unlock Remote Mac"}, {"de", "Entfernten Mac entsperren"}, {"fr", "Déverrouiller le Mac distant"},
      {"ja", "リモートの Mac のロックを解除"}, {"en-GB", "Unlock Remote Mac"}};
  for (const auto& [locale, title] : labels) {
    for (const char* theme : {"light", "dark"}) {
      SCOPED_TRACE(std::string(locale) + " " + theme);
      const auto c = connect(v, h, true);
      requestPassword(v, c, false, locale, theme);
      const auto window = panel(v);
      ASSERT_TRUE(window.is_object());
      const auto content = window.dump();
      EXPECT_NE(content.find(title), std::string::npos);
      EXPECT_NE(content.find(kUserName), std::string::npos) << "the account line names the account";
      // The heading carries the title: the title bar shows none and lets the panel's background
      // through. The panel is as tall as its content at its fixed width, down to the bottom inset
      // under its buttons, however the locale's texts wrap.
      EXPECT_EQ(window.at("title"), title);
      EXPECT_EQ(window.at("titleVisible"), false);
      EXPECT_EQ(window.at("titlebarAppearsTransparent"), true);
      EXPECT_EQ(window.at("frame").at("width"), 360);
      EXPECT_EQ(lowestEdge(window.at("accessibility")) + 24, window.at("frame").at("height").get<double>());
      v.control().requestOk({{"cmd", "snapshot"}, {"window", window.at("number")},
                             {"path", (out / ("keyward-panel-" + std::string(locale) + "-" + theme + ".png")).string()}});
      press(v, 53);
      EXPECT_EQ(v.readJsonLine()->at("error"), "CREDENTIAL_CANCELLED");
    }
  }
}

}  // namespace
}  // namespace keyward_test::keyward_viewer_test
