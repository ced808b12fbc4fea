// The host side of one controller channel, with the viewer's end of the channel in the same
// process and a verification the test finishes when it chooses; and the attempt limiter on a
// clock the test moves.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/host_credential_session.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/channel_test_support.h"

namespace credentials::host_credential_session_test {
namespace {

using testing::Installation;

const CredentialAccount kAccount{"0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9", "ada"};

TEST(CredentialAttemptLimiter, FiveVerificationsInAnySixtySecondsOverAllCallers) {
  double now = 100;
  CredentialAttemptLimiter limiter([&] { return now; });
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(limiter.admit()) << i;
    now += 1;
  }
  EXPECT_EQ(limiter.admit().error(), CredentialError::unavailable);
  now = 159.999;
  EXPECT_FALSE(limiter.admit()) << "the first stamp is not 60 seconds old yet";
  now = 160;
  EXPECT_TRUE(limiter.admit()) << "a stamp exactly 60 seconds old no longer counts; the refused ones never did";
  EXPECT_FALSE(limiter.admit());
}

class HostSession : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto now = platform::wallNow();
    auto hostChannel = NativeChannel::create(host_.identity("m", now), viewer_.identity("m", now), host_.key);
    auto viewerChannel = NativeChannel::create(viewer_.identity("m", now), host_.identity("m", now), viewer_.key);
    ASSERT_TRUE(hostChannel && viewerChannel);
    hostChannel_ = std::shared_ptr<NativeChannel>(std::move(*hostChannel));
    viewerChannel_ = std::move(*viewerChannel);
    ASSERT_TRUE(hostChannel_->accept(*viewerChannel_->offer()));
    ASSERT_TRUE(viewerChannel_->accept(*hostChannel_->offer()));
    session_ = std::make_shared<HostCredentialSession>(hostChannel_, kAccount, limiter_,
                                                       [this](SecretBytes password, Completion<void> done) {
                                                         verified_.emplace_back(asText(password.view()));
                                                         pending_.push_back(std::move(done));
                                                       });
    const auto ready = send("ready", {});
    ASSERT_TRUE(ready && *ready && (*ready)->kind == Delivery::Kind::reply);
    ASSERT_TRUE(viewerChannel_->open((*ready)->ciphertext));
  }

  // One packet through the session; its delivery, or none while a verification waits.
  std::optional<Result<Delivery>> send(std::string_view purpose, ByteView body) {
    // A delivery that comes once a verification ends lands here after this call has returned.
    auto out = std::make_shared<std::optional<Result<Delivery>>>();
    session_->receive(*viewerChannel_->seal(body, purpose), [out](Result<Delivery> d) { out->emplace(std::move(d)); });
    return *out;
  }
  std::optional<Result<Delivery>> attempt(const AuthenticationAttempt& a) { return send("authenticate", *encodeBody(a)); }

  AuthenticationAttempt make(std::string password, std::string id = newIdentityID()) {
    return {std::move(id), kAccount, SecretBytes(asBytes(password))};
  }

  // The verdict a reply carries.
  AuthenticationResult verdict(const Result<Delivery>& delivery) {
    EXPECT_TRUE(delivery);
    auto opened = viewerChannel_->open(delivery->ciphertext);
    EXPECT_TRUE(opened);
    EXPECT_EQ(opened->purpose, "authentication-result");
    return *decodeBody<AuthenticationResult>(opened->body.view());
  }

  // Finishes the oldest waiting verification; returns the delivery it led to.
  void finish(Result<void> outcome) {
    auto done = std::move(pending_.front());
    pending_.erase(pending_.begin());
    done(outcome);
  }

  Result<Delivery> attemptAndFinish(const AuthenticationAttempt& a, Result<void> outcome) {
    std::optional<Result<Delivery>> out;
    session_->receive(*viewerChannel_->seal(*encodeBody(a), "authenticate"), [&](Result<Delivery> d) { out.emplace(std::move(d)); });
    EXPECT_FALSE(out);
    finish(outcome);
    EXPECT_TRUE(out);
    return std::move(*out);
  }

  Installation host_ = Installation::make("host");
  Installation viewer_ = Installation::make("viewer");
  double uptime_ = 1000;
  std::shared_ptr<CredentialAttemptLimiter> limiter_ = std::make_shared<CredentialAttemptLimiter>([this] { return uptime_; });
  std::shared_ptr<NativeChannel> hostChannel_;
  std::unique_ptr<NativeChannel> viewerChannel_;
  std::shared_ptr<HostCredentialSession> session_;
  std::vector<std::string> verified_;
  std::vector<Completion<void>> pending_;
};

TEST_F(HostSession, AnAttemptIsCheckedBeforeAnyVerification) {
  struct Case {
    const char* name;
    AuthenticationAttempt attempt;
  };
  const std::string upper = "0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9";
  std::string invalidUtf8 = "pass\xC3";
  const std::vector<Case> cases = {
      {"an upper-case id", make("secret", upper)},
      {"an id that is no UUID", make("secret", "attempt-1")},
      {"another account", {newIdentityID(), {kAccount.recordID, "grace"}, SecretBytes(asBytes("secret"))}},
      {"an empty password", make("")},
      {"a zero byte after the right password", make(std::string("secret\0x", 8))},
      {"invalid UTF-8", make(invalidUtf8)},
      {"a password of 4097 bytes", make(std::string(4097, 'p'))},
  };
  for (const auto& c : cases) {
    const auto delivery = attempt(c.attempt);
    ASSERT_TRUE(delivery) << c.name;
    EXPECT_EQ(delivery->error(), CredentialError::invalidMessage) << c.name;
  }
  EXPECT_TRUE(verified_.empty());
  // A version-1 UUID in lower case is an acceptable attempt id, and 4096 bytes a password.
  EXPECT_FALSE(attempt(make(std::string(4096, 'p'), "0a1b2c3d-4e5f-1061-8293-a4b5c6d7e8f9")));
  EXPECT_EQ(verified_.size(), 1U);
}

TEST_F(HostSession, TheAttemptBodyMayHoldEightKibibytesAndNoMore) {
  for (const std::size_t size : {std::size_t{8192}, std::size_t{8193}}) {
    // An unknown member after the password fills the body up to the size.
    std::string body(encodeBody(make("secret"))->text());
    body.pop_back();
    body += R"(,"padding":")";
    body += std::string(size - body.size() - 2, 'x') + "\"}";
    ASSERT_EQ(body.size(), size);
    const auto delivery = send("authenticate", asBytes(body));
    if (size == 8192) {
      EXPECT_FALSE(delivery) << "decoded and waiting for its verification";
    } else {
      ASSERT_TRUE(delivery);
      EXPECT_EQ(delivery->error(), CredentialError::invalidMessage);
    }
  }
}

TEST_F(HostSession, OutcomesBecomeVerdictsAndAResentAttemptGetsTheSameOneWithoutTheLimiter) {
  const auto wrong = make("wrong");
  EXPECT_EQ(verdict(attemptAndFinish(wrong, CredentialError::invalidIdentity)),
            (AuthenticationResult{wrong.id, kAccount, false, std::nullopt}));
  const auto untrusted = make("right");
  EXPECT_EQ(verdict(attemptAndFinish(untrusted, CredentialError::accessibilityRequired)),
            (AuthenticationResult{untrusted.id, kAccount, false, CredentialError::accessibilityRequired}));
  EXPECT_FALSE(session_->authorization());

  // Fill the limiter from elsewhere: the resend still gets its stored verdict.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(limiter_->admit());
  EXPECT_EQ(verdict(*attempt(wrong)), (AuthenticationResult{wrong.id, kAccount, false, std::nullopt}));
  EXPECT_EQ(verified_.size(), 2U);

  auto changed = wrong;
  changed.password = SecretBytes(asBytes("wrong!"));
  EXPECT_EQ(attempt(changed)->error(), CredentialError::invalidMessage);
  EXPECT_EQ(send("ready", {})->error(), CredentialError::expired) << "the changed resend closed the session";
}

TEST_F(HostSession, WhileAVerificationRunsOthersAreTurnedAwayAndItsStatusIsNotKnown) {
  const auto first = make("right");
  EXPECT_FALSE(attempt(first));
  EXPECT_EQ(attempt(make("other"))->error(), CredentialError::unavailable);
  const auto query = *encodeBody(AttemptQuery{first.id});
  EXPECT_EQ(send("authentication-status", query)->error(), CredentialError::invalidMessage);
  const auto request = *encodeBody(CredentialDesktopRequest{newIdentityID(), toBytes("{}")});
  EXPECT_EQ(send("request", request)->error(), CredentialError::invalidIdentity);
  finish({});
  EXPECT_EQ(verdict(*send("authentication-status", query)), (AuthenticationResult{first.id, kAccount, true, std::nullopt}));
  ASSERT_TRUE(session_->authenticationSession());
  EXPECT_TRUE(validIdentityID(*session_->authenticationSession()));
  EXPECT_EQ(attempt(make("again"))->error(), CredentialError::unavailable) << "no attempt after a success";
}

TEST_F(HostSession, ASixthAttemptIsRefusedAndTheLimiterCountsOnlyAdmittedOnes) {
  for (int i = 0; i < 5; ++i) {
    uptime_ += 61;  // the limiter has no say here
    (void)attemptAndFinish(make("wrong " + std::to_string(i)), CredentialError::invalidIdentity);
  }
  uptime_ += 61;
  EXPECT_EQ(attempt(make("right"))->error(), CredentialError::unavailable);
  EXPECT_EQ(verified_.size(), 5U);
}

TEST_F(HostSession, RequestsNeedTheAuthorizationAndAreBoundedUntilAnswered) {
  (void)attemptAndFinish(make("right"), Result<void>{});
  std::vector<std::string> ids;
  for (int i = 0; i < 64; ++i) {
    ids.push_back(newIdentityID());
    const auto delivery = send("request", *encodeBody(CredentialDesktopRequest{ids.back(), toBytes("{}")}));
    ASSERT_TRUE(delivery && *delivery);
    EXPECT_EQ((*delivery)->kind, Delivery::Kind::command);
  }
  const auto extra = *encodeBody(CredentialDesktopRequest{newIdentityID(), toBytes("{}")});
  EXPECT_EQ(send("request", extra)->error(), CredentialError::invalidMessage);
  ASSERT_TRUE(session_->response(ids[0], toBytes("ok"), true));
  EXPECT_EQ(session_->response(ids[0], toBytes("ok"), true).error(), CredentialError::invalidMessage);
  EXPECT_TRUE(*send("request", extra));
  const auto version1 = *encodeBody(CredentialDesktopRequest{"0a1b2c3d-4e5f-1061-8293-a4b5c6d7e8f9", toBytes("{}")});
  EXPECT_EQ(send("request", version1)->error(), CredentialError::invalidMessage);
}

TEST_F(HostSession, ARevokeClosesTheSessionAndForgetsEverything) {
  (void)attemptAndFinish(make("right"), Result<void>{});
  const auto revoked = send("revoke", {});
  ASSERT_TRUE(revoked && *revoked);
  EXPECT_EQ((*revoked)->kind, Delivery::Kind::closed);
  EXPECT_FALSE(session_->authorization());
  EXPECT_FALSE(session_->authenticationSession());
  EXPECT_FALSE(hostChannel_->alive());
}

TEST_F(HostSession, AVerificationThatOutlivesItsChannelKeepsNoVerdict) {
  EXPECT_FALSE(attempt(make("right")));
  EXPECT_TRUE(*send("revoke", {}));
  finish({});
  EXPECT_FALSE(session_->authorization());
}

}  // namespace
}  // namespace credentials::host_credential_session_test
