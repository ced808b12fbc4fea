// The viewer's controller session against a host end built on the same channel code.

#include <gtest/gtest.h>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/controller_credential_session.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/channel_test_support.h"

namespace credentials {
namespace {

using Session = ControllerCredentialSession;
const CredentialAccount kAccount{"0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9", "ada"};

struct Saved {
  std::string secret;
  CredentialAccount account;
};

class ControllerSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto now = platform::wallNow();
    viewer_ = NativeChannel::create(viewerInstallation_.identity("m", now), hostInstallation_.identity("m", now),
                                    viewerInstallation_.key)
                  .value();
    host_ = NativeChannel::create(hostInstallation_.identity("m", now), viewerInstallation_.identity("m", now),
                                  hostInstallation_.key)
                .value();
    ASSERT_TRUE(viewer_->accept(*host_->offer()));
    ASSERT_TRUE(host_->accept(*viewer_->offer()));
    ASSERT_TRUE(host_->open(*viewer_->seal({}, "ready")));
  }

  std::unique_ptr<Session> make(bool saveAfterVerification = true) {
    return std::make_unique<Session>(viewer_, saveAfterVerification, [this](ByteView secret, const CredentialAccount& a) {
      saved_.push_back({std::string(asText(secret)), a});
      return saveResult_;
    });
  }
  std::string fromHostText(std::string_view purpose, std::string_view body) { return *host_->seal(asBytes(body), purpose); }
  template <class Body>
  std::string fromHost(std::string_view purpose, const Body& body) {
    return *host_->seal(encodeBody(body)->view(), purpose);
  }
  std::string ready(const CredentialAccount& account = kAccount) { return fromHost("ready", account); }
  // The attempt as the host reads it.
  AuthenticationAttempt hostReads(const std::string& packet) {
    auto opened = host_->open(packet);
    EXPECT_TRUE(opened);
    EXPECT_EQ(opened->purpose, "authenticate");
    return *decodeBody<AuthenticationAttempt>(opened->body.view());
  }
  std::unique_ptr<Session> authorised(bool saveAfterVerification = true) {
    auto s = make(saveAfterVerification);
    EXPECT_TRUE(s->receive(ready()));
    const auto attempt = hostReads(*s->authenticate(asBytes("pw"), true));
    EXPECT_TRUE(s->receive(fromHost("authentication-result", AuthenticationResult{attempt.id, kAccount, true, std::nullopt})));
    return s;
  }
  std::pair<std::string, std::string> request(Session& s, const char* op = "start") {
    const std::string payload = std::string(R"({"op":")") + op + "\"}";
    auto r = s.request(asBytes(payload));
    EXPECT_TRUE(r) << op;
    EXPECT_TRUE(host_->open(r->second));
    return *r;
  }
  std::string response(const std::string& id, std::string_view payload, bool success = true) {
    return fromHost("response", CredentialDesktopResponse{id, toBytes(payload), success});
  }

  testing::Installation viewerInstallation_ = testing::Installation::make("viewer-1");
  testing::Installation hostInstallation_ = testing::Installation::make("host-1");
  std::shared_ptr<NativeChannel> viewer_;
  std::unique_ptr<NativeChannel> host_;
  std::vector<Saved> saved_;
  Result<void> saveResult_;
};

TEST_F(ControllerSessionTest, AnAcceptedRememberedPasswordIsSavedOnceWithTheHostAccount) {
  auto s = make();
  EXPECT_EQ(s->authenticate(asBytes("pw"), true).error(), CredentialError::invalidIdentity) << "the host is not confirmed";
  const auto announced = s->receive(ready());
  ASSERT_TRUE(announced);
  EXPECT_EQ(std::get<Session::Ready>(*announced).account, kAccount);
  const auto attempt = hostReads(*s->authenticate(asBytes("s3cret pw"), true));
  EXPECT_EQ(attempt.account, kAccount);
  EXPECT_EQ(attempt.password.text(), "s3cret pw");
  EXPECT_TRUE(validIdentityID(attempt.id));
  EXPECT_EQ(s->authenticate(asBytes("again"), true).error(), CredentialError::invalidMessage) << "one attempt at a time";
  const auto status = host_->open(*s->authenticationStatus());
  EXPECT_EQ(asText(status->body.view()), R"({"id":")" + attempt.id + "\"}");

  const auto verdict = s->receive(fromHost("authentication-result", AuthenticationResult{attempt.id, kAccount, true, std::nullopt}));
  ASSERT_TRUE(verdict);
  EXPECT_TRUE(std::get<Session::Authenticated>(*verdict).accepted);
  ASSERT_EQ(saved_.size(), 1U);
  EXPECT_EQ(saved_[0].secret, "s3cret pw");
  EXPECT_EQ(saved_[0].account, kAccount);
  EXPECT_TRUE(s->authorized());
  EXPECT_EQ(s->authenticationStatus().error(), CredentialError::invalidMessage);
  EXPECT_EQ(s->receive(ready()).error(), CredentialError::invalidIdentity) << "a second ready";
}

TEST_F(ControllerSessionTest, APasswordMustBeOneTo4096BytesOfUtf8WithoutAZeroByte) {
  auto s = make();
  ASSERT_TRUE(s->receive(ready()));
  const std::vector<std::pair<const char*, std::string>> refused = {
      {"empty", ""}, {"4097 bytes", std::string(4097, 'a')}, {"a zero byte", std::string("a\0b", 3)}, {"not UTF-8", "\xC3\x28"}};
  for (const auto& [name, password] : refused) {
    EXPECT_EQ(s->authenticate(asBytes(password), false).error(), CredentialError::invalidMessage) << name;
    EXPECT_FALSE(s->attemptPending()) << name;
  }
  EXPECT_TRUE(s->authenticate(asBytes(std::string(4096, 'a')), false));
  EXPECT_TRUE(s->attemptPending());
}

TEST_F(ControllerSessionTest, TheHostAnnouncementIsCheckedBeforeItNamesTheAccount) {
  const std::string uuid = kAccount.recordID;
  const std::vector<std::tuple<const char*, CredentialAccount, bool>> cases = {
      {"a name of 256 bytes", {uuid, std::string(256, 'n')}, true},
      {"an upper-case record id", {"0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9", "ada"}, true},
      {"a name of 257 bytes", {uuid, std::string(257, 'n')}, false},
      {"an empty name", {uuid, ""}, false},
      {"a tab in the name", {uuid, "a\tda"}, false},
      {"a zero-width joiner in the name", {uuid, "a\u200Dda"}, false},
      {"a record id that is no UUID", {"record-1", "ada"}, false},
  };
  for (const auto& [name, account, accepted] : cases) {
    SetUp();
    auto s = make();
    const auto r = s->receive(ready(account));
    EXPECT_EQ(r.ok(), accepted) << name;
    if (!r) {
      EXPECT_EQ(r.error(), CredentialError::invalidIdentity) << name;
    }
  }
  SetUp();
  auto s = make();
  const std::string padded = R"({"recordID":")" + uuid + R"(","name":"ada"})";
  EXPECT_EQ(s->receive(fromHostText("ready", padded + std::string(1025 - padded.size(), ' '))).error(), CredentialError::invalidIdentity);
  SetUp();
  s = make();
  EXPECT_TRUE(s->receive(fromHostText("ready", padded + std::string(1024 - padded.size(), ' '))));
}

TEST_F(ControllerSessionTest, TheVerdictMustNameThePendingAttemptAndItsFailureCodeIsPassedOn) {
  auto s = make();
  ASSERT_TRUE(s->receive(ready()));
  auto attempt = hostReads(*s->authenticate(asBytes("pw"), true));
  auto upper = attempt.id;
  for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(s->receive(fromHost("authentication-result", AuthenticationResult{upper, kAccount, true, std::nullopt})).error(),
            CredentialError::invalidIdentity);
  EXPECT_EQ(s->receive(fromHost("authentication-result", AuthenticationResult{attempt.id, {kAccount.recordID, "bob"}, true, std::nullopt}))
                .error(),
            CredentialError::invalidIdentity);
  EXPECT_TRUE(s->attemptPending()) << "a mismatch leaves the attempt in flight";

  EXPECT_EQ(s->receive(fromHost("authentication-result",
                                AuthenticationResult{attempt.id, kAccount, false, CredentialError::authenticationBusy}))
                .error(),
            CredentialError::authenticationBusy);
  EXPECT_FALSE(s->attemptPending());

  attempt = hostReads(*s->authenticate(asBytes("pw"), true));
  const auto refused = s->receive(fromHost("authentication-result", AuthenticationResult{attempt.id, kAccount, false, std::nullopt}));
  ASSERT_TRUE(refused);
  EXPECT_FALSE(std::get<Session::Authenticated>(*refused).accepted);

  // An acceptance that carries a failure authorises nothing and saves nothing.
  attempt = hostReads(*s->authenticate(asBytes("pw"), true));
  EXPECT_EQ(s->receive(fromHost("authentication-result",
                                AuthenticationResult{attempt.id, kAccount, true, CredentialError::unlockUnavailable}))
                .error(),
            CredentialError::invalidMessage);
  EXPECT_FALSE(s->authorized());
  EXPECT_TRUE(saved_.empty());
  EXPECT_EQ(s->receive(fromHostText("revoke", "")).error(), CredentialError::invalidMessage);
}

TEST_F(ControllerSessionTest, AFailedSaveIsReportedWhileTheAcceptanceStands) {
  saveResult_ = CredentialError::unavailable;
  auto s = make();
  ASSERT_TRUE(s->receive(ready()));
  const auto attempt = hostReads(*s->authenticate(asBytes("pw"), true));
  EXPECT_EQ(s->receive(fromHost("authentication-result", AuthenticationResult{attempt.id, kAccount, true, std::nullopt})).error(),
            CredentialError::unavailable);
  EXPECT_TRUE(s->authorized());
}

TEST_F(ControllerSessionTest, SixtyFourRequestsMayWaitAndAnAbandonedOneIsAnsweredOnce) {
  auto s = authorised();
  std::vector<std::string> ids;
  for (int i = 0; i < 64; ++i) ids.push_back(request(*s, "frame").first);
  EXPECT_EQ(s->request(asBytes(R"({"op":"frame"})")).error(), CredentialError::invalidMessage);
  EXPECT_EQ(s->request(asBytes(R"({"op":"dance"})")).error(), CredentialError::invalidMessage);
  const auto answered = s->receive(response(ids[0], "{}"));
  ASSERT_TRUE(answered);
  EXPECT_EQ(std::get<Session::Response>(*answered).id, ids[0]);
  EXPECT_TRUE(s->request(asBytes(R"({"op":"frame"})")));

  s->abandonRequest(ids[1]);
  s->abandonRequest("unknown");
  EXPECT_TRUE(std::holds_alternative<Session::Ignored>(*s->receive(response(ids[1], "{}"))));
  EXPECT_EQ(s->receive(response(ids[1], "{}")).error(), CredentialError::invalidMessage);
}

TEST_F(ControllerSessionTest, WithSavingAfterStartTheStartResponseIsCheckedAndSaves) {
  auto s = authorised(false);
  EXPECT_TRUE(saved_.empty());
  const auto bad = request(*s);
  EXPECT_EQ(s->receive(response(bad.first, R"({"lease":")" + std::string(129, 'l') + R"(","display":{},"controlling":true})")).error(),
            CredentialError::invalidMessage);
  EXPECT_EQ(s->receive(response(bad.first, "{}")).error(), CredentialError::invalidMessage) << "the id was consumed";
  const auto good = request(*s);
  const auto r = s->receive(response(good.first, R"({"lease":"l","display":{},"controlling":false})"));
  ASSERT_TRUE(r);
  EXPECT_TRUE(std::get<Session::Response>(*r).saved);
  ASSERT_EQ(saved_.size(), 1U);

  // Saving at acceptance: nothing waits, so the same response is returned unchecked.
  SetUp();
  saved_.clear();
  auto t = authorised(true);
  const auto other = request(*t);
  const auto unchecked = t->receive(response(other.first, R"({"lease":")" + std::string(129, 'l') + R"("})"));
  ASSERT_TRUE(unchecked);
  EXPECT_FALSE(std::get<Session::Response>(*unchecked).saved);
}

}  // namespace
}  // namespace credentials
