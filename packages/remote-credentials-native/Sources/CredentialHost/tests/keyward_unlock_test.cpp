// The host role end to end: the test plays the host application between keyward (host role,
// started by its signed host) and a viewer installation built on the library. It relays the
// descriptors, offers and sealed packets, and watches the simulated login window and session.

#include <string>

#include "packages/remote-credentials-native/Sources/CredentialHost/tests/keyward_fixture.h"
#include "packages/remote-credentials-native/Sources/CredentialHost/tests/test_viewer.h"

namespace keyward_test {
namespace {

using credentials::AuthenticationResult;
using credentials::CredentialAccount;

const CredentialAccount kAccount{kRecordId, kUserName};

// The desktop's clocks start at the test's own wall-clock time, so that offers made here are
// fresh there.
base::Json desktopNow(base::Json changes = base::Json::object()) {
  const auto now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  auto scenario = withChanges(lockedDesktop(), changes);
  scenario["clock"] = {{"virtual", true}, {"start", std::floor(now)}};
  return scenario;
}

class HostRole : public KeywardTest {
 protected:
  void SetUp() override {
    KeywardTest::SetUp();
    stateDir_.emplace("keyward-state");
  }

  testkit::Program startHost(base::Json changes = base::Json::object()) {
    auto options = launch(desktopNow(std::move(changes)));
    options.stateFile = stateDir_->file("state.json");
    auto p = testkit::Program::start(std::move(options));
    const auto reply = call(p, {{"id", "c"}, {"method", "configure"}, {"realm", "global"}, {"membership", kMembership},
                                {"authDevice", kHostDevice}, {"token", "t"}});
    hostDescriptor_ = reply.at("result").get<std::string>();
    return p;
  }

  static base::Json receiveRequest(TestViewer& viewer, const std::string& handle, const std::string& packet) {
    return {{"id", "r"}, {"method", "receive"}, {"peer", viewer.device()}, {"handle", handle}, {"ciphertext", packet}};
  }
  base::Json receive(testkit::Program& p, TestViewer& viewer, const std::string& handle, const std::string& packet) {
    return call(p, receiveRequest(viewer, handle, packet));
  }
  // Sends the attempt and leaves its reply to come once the unlocker's waits are over.
  static void sendAttempt(testkit::Program& p, TestViewer& viewer, const std::string& handle,
                          const credentials::AuthenticationAttempt& attempt) {
    p.writeLine(receiveRequest(viewer, handle, viewer.sealBody("authenticate", attempt)).dump());
  }

  // begin, the host's offer accepted, "ready" both ways; returns the handle.
  std::string connect(testkit::Program& p, TestViewer& viewer) {
    const std::string offer = viewer.begin(hostDescriptor_);
    const auto began = call(p, {{"id", "b"}, {"method", "begin"}, {"peer", viewer.device()}, {"offer", offer},
                                {"descriptor", viewer.descriptor()}});
    const std::string handle = began.at("result").at("handle");
    viewer.accept(began.at("result").at("offer"));
    const auto ready = receive(p, viewer, handle, viewer.seal("ready", {}));
    EXPECT_EQ(ready.at("result").at("kind"), "reply") << ready.dump();
    const auto opened = viewer.open(ready.at("result").at("ciphertext"));
    EXPECT_TRUE(opened);
    EXPECT_EQ(opened->first, "ready");
    EXPECT_EQ(base::parseJson(opened->second), kAccount.toJson());
    return handle;
  }

  // An "authenticate" packet relayed; the host's verdict, or the error reply.
  base::Json authenticate(testkit::Program& p, TestViewer& viewer, const std::string& handle,
                          const credentials::AuthenticationAttempt& attempt) {
    return answer(p, viewer, handle, viewer.sealBody("authenticate", attempt));
  }

  base::Json answer(testkit::Program& p, TestViewer& viewer, const std::string& handle, const std::string& packet) {
    const auto reply = receive(p, viewer, handle, packet);
    if (reply.contains("error")) return reply;
    const auto opened = viewer.open(reply.at("result").at("ciphertext"));
    if (!opened || opened->first != "authentication-result") return {{"unopened", reply}};
    return *base::parseJson(opened->second);
  }

  static bool locked(testkit::Program& p) { return p.control().dump("session").at("locked").get<bool>(); }
  static base::Json status(testkit::Program& p) { return call(p, {{"id", "s"}, {"method", "status"}}).at("result"); }

  std::optional<testkit::TempDir> stateDir_;
  std::string hostDescriptor_;
};

base::Json verdict(const std::string& id, bool accepted, std::optional<const char*> failure = std::nullopt) {
  base::Json v{{"id", id}, {"account", kAccount.toJson()}, {"accepted", accepted}};
  if (failure) v["failure"] = *failure;
  return v;
}

TEST_F(HostRole, TheRightPasswordUnlocksTheLoginWindowAndPromotesTheSession) {
  auto p = startHost();
  TestViewer viewer("viewer-1");
  const std::string handle = connect(p, viewer);
  EXPECT_EQ(status(p), base::Json::object()) << "a candidate is never listed";

  const auto attempt = viewer.attempt(kAccount, kPassword);
  EXPECT_EQ(authenticate(p, viewer, handle, attempt), verdict(attempt.id, true));
  EXPECT_FALSE(locked(p));
  const auto unlocked = p.control().logOf("session-unlocked");
  ASSERT_EQ(unlocked.size(), 1U);
  EXPECT_EQ(unlocked[0].at("by"), "loginWindow");
  const auto submitted = p.control().logOf("login-window-submitted");
  ASSERT_EQ(submitted.size(), 1U);
  EXPECT_EQ(submitted[0].at("accepted"), true);
  // The remote user's activity was declared for the unlock and released after it.
  EXPECT_EQ(p.control().logOf("user-activity-declared").size(), 1U);
  EXPECT_EQ(p.control().logOf("power-assertion-released").size(), 1U);
  EXPECT_EQ(p.control().dump("power").at("held"), base::Json::array());

  const auto authorized = status(p);
  ASSERT_TRUE(authorized.contains(viewer.device())) << authorized.dump();
  EXPECT_TRUE(credentials::validIdentityID(authorized.at(viewer.device()).get<std::string>()));

  // A request of the authorized viewer reaches the host application and its answer goes back.
  const credentials::CredentialDesktopRequest request{credentials::newIdentityID(), credentials::toBytes(R"({"op":"x"})")};
  const auto command = receive(p, viewer, handle, viewer.sealBody("request", request));
  EXPECT_EQ(command.at("result"), (base::Json{{"kind", "command"}, {"id", request.id}, {"body", R"({"op":"x"})"},
                                              {"authenticationSession", authorized.at(viewer.device())}}));
  const auto response = call(p, {{"id", "q"}, {"method", "response"}, {"success", true}, {"peer", viewer.device()},
                                  {"handle", handle}, {"requestId", request.id}, {"body", "done"}});
  const auto opened = viewer.open(response.at("result"));
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->first, "response");

  // The viewer revokes: the session is gone.
  EXPECT_EQ(receive(p, viewer, handle, viewer.seal("revoke", {})).at("result"), (base::Json{{"kind", "closed"}}));
  EXPECT_EQ(status(p), base::Json::object());
  EXPECT_EQ(receive(p, viewer, handle, viewer.seal("ready", {})).at("error"), "CREDENTIAL_INVALID_IDENTITY");
}

TEST_F(HostRole, AWrongPasswordIsRefusedWithoutACodeAndLeavesTheScreenLocked) {
  auto p = startHost();
  TestViewer viewer("viewer-1");
  const std::string handle = connect(p, viewer);
  const auto attempt = viewer.attempt(kAccount, "not the password");
  EXPECT_EQ(authenticate(p, viewer, handle, attempt), verdict(attempt.id, false));
  EXPECT_TRUE(locked(p));
  EXPECT_TRUE(p.control().logOf("login-window-field").empty()) << "nothing is typed for a refused password";
  EXPECT_EQ(status(p), base::Json::object());

  // The same attempt sent again is answered from the stored result; changed, it ends the session.
  EXPECT_EQ(authenticate(p, viewer, handle, attempt), verdict(attempt.id, false));
  auto changed = attempt;
  changed.password = credentials::SecretBytes(credentials::asBytes("another guess"));
  EXPECT_EQ(authenticate(p, viewer, handle, changed).at("error"), "CREDENTIAL_INVALID_MESSAGE");
  EXPECT_EQ(receive(p, viewer, handle, viewer.seal("ready", {})).at("error"), "CREDENTIAL_EXPIRED");
}

TEST_F(HostRole, FiveVerificationsAMinuteAcrossSessionsOnThePlatformClock) {
  auto p = startHost();
  TestViewer first("viewer-1");
  TestViewer second("viewer-2");
  const std::string a = connect(p, first);
  const std::string b = connect(p, second);
  std::vector<credentials::AuthenticationAttempt> made;
  for (int i = 0; i < 3; ++i) {
    made.push_back(first.attempt(kAccount, "wrong " + std::to_string(i)));
    EXPECT_EQ(authenticate(p, first, a, made.back()), verdict(made.back().id, false));
  }
  for (int i = 0; i < 2; ++i) {
    const auto attempt = second.attempt(kAccount, "wrong again " + std::to_string(i));
    EXPECT_EQ(authenticate(p, second, b, attempt), verdict(attempt.id, false));
  }
  const auto sixth = second.attempt(kAccount, kPassword);
  EXPECT_EQ(authenticate(p, second, b, sixth).at("error"), "CREDENTIAL_UNAVAILABLE");
  // A replayed attempt does not need the limiter.
  EXPECT_EQ(authenticate(p, first, a, made.front()), verdict(made.front().id, false));

  p.control().advance(59.5);
  EXPECT_EQ(authenticate(p, second, b, sixth).at("error"), "CREDENTIAL_UNAVAILABLE");
  p.control().advance(0.5);
  EXPECT_EQ(authenticate(p, second, b, sixth), verdict(sixth.id, true));
  EXPECT_FALSE(locked(p));
}

TEST_F(HostRole, TheAccountLabelPresentationGetsOneReturnAndThenThePassword) {
  auto p = startHost({{"loginWindow", {{"presentation", "account"}}}});
  TestViewer viewer("viewer-1");
  const std::string handle = connect(p, viewer);
  const auto attempt = viewer.attempt(kAccount, kPassword);
  sendAttempt(p, viewer, handle, attempt);
  ASSERT_TRUE(p.control().waitForLog("login-window-presented"));
  p.control().advance(0.1);
  const auto reply = p.readJsonLine();
  ASSERT_TRUE(reply);
  const auto opened = viewer.open(reply->at("result").at("ciphertext"));
  ASSERT_TRUE(opened);
  EXPECT_EQ(*base::parseJson(opened->second), verdict(attempt.id, true));
  std::vector<std::string> returns;
  for (const auto& e : p.control().logOf("event-posted")) returns.push_back(e.at("type").get<std::string>() + " " + e.at("fields").at("9").dump());
  EXPECT_EQ(returns, (std::vector<std::string>{"keyDown 36", "keyUp 36"}));
}

TEST_F(HostRole, ALoginWindowTheUnlockerMustNotTrustLeavesTheAttemptRefusedWithItsCode) {
  struct Case {
    const char* name;
    base::Json changes;
    const char* failure;  // null: refused like a wrong password, as an untrusted login window reads
    double wait;          // seconds of the unlocker's own deadlines to move through
  };
  const std::vector<Case> cases = {
      {"the power assertion refused", {{"power", {{"refuse", true}}}}, "CREDENTIAL_UNLOCK_UNAVAILABLE", 0},
      {"no accessibility trust", {{"permissions", {{"grants", {{"accessibility", false}}}}}}, "CREDENTIAL_ACCESSIBILITY_REQUIRED", 0},
      {"a sheet over the window", {{"loginWindow", {{"faults", {"sheet"}}}}}, "CREDENTIAL_UNLOCK_UNAVAILABLE", 3.2},
      {"a modal window", {{"loginWindow", {{"faults", {"modal"}}}}}, "CREDENTIAL_UNLOCK_UNAVAILABLE", 3.2},
      {"two account labels", {{"loginWindow", {{"faults", {"duplicateLabel"}}}}}, "CREDENTIAL_UNLOCK_UNAVAILABLE", 3.2},
      {"another user's name", {{"loginWindow", {{"label", "Grace Hopper"}}}}, "CREDENTIAL_UNLOCK_UNAVAILABLE", 3.2},
      {"two login window processes", {{"loginWindow", {{"secondProcess", true}}}}, "CREDENTIAL_UNLOCK_UNAVAILABLE", 3.2},
      {"another executable", {{"loginWindow", {{"executable", "/tmp/loginwindow"}}}}, "CREDENTIAL_UNLOCK_UNAVAILABLE", 3.2},
      {"not the system's signature", {{"loginWindow", {{"signature", "other"}}}}, nullptr, 0},
      {"restarted once the password is typed", {{"loginWindow", {{"faults", {"restartOnType"}}}}}, nullptr, 0},
      {"a go button that never becomes ready", {{"loginWindow", {{"goButton", "disabled"}}}}, "CREDENTIAL_UNLOCK_UNAVAILABLE", 2.2},
      {"a press the window ignores", {{"loginWindow", {{"pressResult", "ignored"}}}}, "CREDENTIAL_UNLOCK_UNAVAILABLE", 7.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = startHost(c.changes);
    TestViewer viewer("viewer-1");
    const std::string handle = connect(p, viewer);
    const auto attempt = viewer.attempt(kAccount, kPassword);
    sendAttempt(p, viewer, handle, attempt);
    if (c.wait > 0) {
      p.control().sync();
      p.control().advance(c.wait);
    }
    const auto reply = p.readJsonLine();
    ASSERT_TRUE(reply);
    const auto opened = viewer.open(reply->at("result").at("ciphertext"));
    ASSERT_TRUE(opened) << reply->dump();
    EXPECT_EQ(*base::parseJson(opened->second),
              c.failure ? verdict(attempt.id, false, c.failure) : verdict(attempt.id, false));
    EXPECT_TRUE(locked(p));
    // Whatever was typed has been taken out again where the window could still be trusted.
    const auto field = p.control().dump("loginWindow").at("fieldLength");
    EXPECT_EQ(field, 0);
    EXPECT_EQ(status(p), base::Json::object());
  }
}

TEST_F(HostRole, NoPasswordAppearsInAnyOutputLineLogOrFile) {
  auto p = startHost();
  TestViewer viewer("viewer-1");
  const std::string handle = connect(p, viewer);
  std::string everything;
  for (const char* password : {"first wrong guess", kPassword}) {
    const auto attempt = viewer.attempt(kAccount, password);
    everything += authenticate(p, viewer, handle, attempt).dump();
  }
  p.closeStdin();
  everything += p.readAllOutput();
  everything += p.readAllErrors();
  EXPECT_EQ(p.wait(), testkit::ExitStatus::exited(0));
  for (const auto& entry : p.control().log()) everything += entry.dump();
  const std::string stored = textOfFilesBelow({storage_.path(), stateDir_->path()});
  EXPECT_FALSE(stored.empty()) << "nothing was stored to search";
  everything += stored;
  for (const char* password : {"first wrong guess", kPassword}) {
    EXPECT_EQ(everything.find(password), std::string::npos) << password;
  }
}

}  // namespace
}  // namespace keyward_test
