#include <gtest/gtest.h>

#include <type_traits>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/packet_bodies.h"

namespace credentials {
namespace {

const CredentialAccount kAccount{"5B1F6C2E-8D3A-4F7B-9C1D-2E3F4A5B6C7D", "alice"};
constexpr const char* kAccountJson = R"({"recordID":"5B1F6C2E-8D3A-4F7B-9C1D-2E3F4A5B6C7D","name":"alice"})";
constexpr const char* kAttemptId = "3f2b8c1e-9a4d-4c7e-8b21-0d5f6a7e9c10";

std::string text(const Result<SecretBytes>& bytes) { return std::string(bytes.value().text()); }

template <class Body>
void expectRoundTrip(const Body& body) {
  const auto bytes = encodeBody(body);
  ASSERT_TRUE(bytes);
  const auto back = decodeBody<Body>(bytes.value());
  ASSERT_TRUE(back) << text(bytes);
  EXPECT_EQ(back.value(), body) << text(bytes);
}

TEST(PacketBodies, AccountAndAttemptAreWrittenExactly) {
  EXPECT_EQ(text(encodeBody(kAccount)), kAccountJson);
  // Six password bytes are eight base64 characters without padding.
  const AuthenticationAttempt six{kAttemptId, kAccount, SecretBytes(asBytes("secret"))};
  EXPECT_EQ(text(encodeBody(six)),
            std::string(R"({"id":"3f2b8c1e-9a4d-4c7e-8b21-0d5f6a7e9c10","account":)") + kAccountJson +
                R"(,"password":"c2VjcmV0"})");
  // One byte is four characters, the last two padding.
  const AuthenticationAttempt one{kAttemptId, kAccount, SecretBytes(asBytes("a"))};
  EXPECT_NE(text(encodeBody(one)).find(R"("password":"YQ==")"), std::string::npos);
  expectRoundTrip(kAccount);
  expectRoundTrip(six);
  expectRoundTrip(one);
}

// A body is a packet's plaintext and may carry a password, so every body comes out in wiping
// storage. (What the password leaves behind while it is written and read cannot be observed
// without reading freed memory; that it never passes through a JSON value is shown below.)
template <class Body>
constexpr bool kEncodesToWipingBytes =
    std::is_same_v<decltype(encodeBody(std::declval<const Body&>())), Result<SecretBytes>>;
static_assert(kEncodesToWipingBytes<AuthenticationAttempt>);
static_assert(kEncodesToWipingBytes<CredentialAccount>);
static_assert(kEncodesToWipingBytes<AuthenticationResult>);
static_assert(kEncodesToWipingBytes<CredentialDesktopRequest>);
// The attempt's password is no member of a JSON value on the way out.
template <class Body>
concept HasJsonForm = requires(const Body& body) { body.toJson(); };
static_assert(!HasJsonForm<AuthenticationAttempt>);
static_assert(HasJsonForm<CredentialAccount>);

TEST(PacketBodies, TheAttemptsPasswordIsReadAsTheStrictReaderReadsAnyMember) {
  const std::string head = std::string(R"({"id":"i","account":)") + kAccountJson;
  const struct {
    const char* name;
    std::string body;
    Bytes password;
  } cases[] = {
      {"escaped solidus", head + R"(,"password":"+\/8="})", {0xfb, 0xff}},
      {"unicode escapes", head + R"(,"password":"c2VjcmV0"})", toBytes("secret")},
      {"first member", R"({"password":"YQ==","id":"i","account":)" + std::string(kAccountJson) + "}", toBytes("a")},
      {"the last of two wins", head + R"(,"password":"YQ==","password":"c2VjcmV0"})", toBytes("secret")},
      {"a nested password is just an unknown member",
       R"({"id":"i","account":{"recordID":"r","name":"n","password":"YQ=="},"password":"c2VjcmV0"})",
       toBytes("secret")},
      {"empty", head + R"(,"password":""})", {}},
  };
  for (const auto& c : cases) {
    const auto attempt = decodeBody<AuthenticationAttempt>(asBytes(c.body));
    ASSERT_TRUE(attempt) << c.name;
    EXPECT_EQ(attempt->id, "i") << c.name;
    EXPECT_EQ(attempt->password, SecretBytes(ByteView(c.password))) << c.name;
  }
  const std::string refused[] = {
      head + R"(,"password":5})",
      head + R"(,"password":null})",
      head + R"(,"password":["YQ=="]})",
      // A string under the name elsewhere is no stand-in for the member itself.
      R"({"id":"i","account":{"recordID":"r","name":"n","password":"YQ=="},"password":0})",
      head + R"(,"password":"0"})",
      head + "\"password\":\"YQ==\"}",
      head + ",\"password\":\"Y\x01Q==\"}",
      head + R"(,"password":"\ud800"})",
      head + R"(,"password":"YQ=="}x)",
      head + R"(,"password":"YQ==")",
  };
  for (const auto& body : refused) EXPECT_FALSE(decodeBody<AuthenticationAttempt>(asBytes(body))) << body;
}

TEST(PacketBodies, ResultLeavesOutAnAbsentFailure) {
  const AuthenticationResult accepted{kAttemptId, kAccount, true, std::nullopt};
  EXPECT_EQ(text(encodeBody(accepted)),
            std::string(R"({"id":"3f2b8c1e-9a4d-4c7e-8b21-0d5f6a7e9c10","account":)") + kAccountJson +
                R"(,"accepted":true})");
  const AuthenticationResult stopped{kAttemptId, kAccount, false, CredentialError::unlockUnavailable};
  EXPECT_EQ(text(encodeBody(stopped)),
            std::string(R"({"id":"3f2b8c1e-9a4d-4c7e-8b21-0d5f6a7e9c10","account":)") + kAccountJson +
                R"(,"accepted":false,"failure":"CREDENTIAL_UNLOCK_UNAVAILABLE"})");
  expectRoundTrip(accepted);
  expectRoundTrip(stopped);
}

TEST(PacketBodies, QueryRequestAndResponseAreWrittenExactly) {
  EXPECT_EQ(text(encodeBody(AttemptQuery{kAttemptId})), R"({"id":"3f2b8c1e-9a4d-4c7e-8b21-0d5f6a7e9c10"})");
  // Standard base64 with "/" escaped, as the peer's default encoder writes it.
  const CredentialDesktopRequest request{kAttemptId, {0xfb, 0xff}};
  EXPECT_EQ(text(encodeBody(request)), R"({"id":"3f2b8c1e-9a4d-4c7e-8b21-0d5f6a7e9c10","payload":"+\/8="})");
  const CredentialDesktopResponse response{kAttemptId, Bytes{'{', '}'}, true};
  EXPECT_EQ(text(encodeBody(response)),
            R"({"id":"3f2b8c1e-9a4d-4c7e-8b21-0d5f6a7e9c10","payload":"e30=","success":true})");
  expectRoundTrip(AttemptQuery{kAttemptId});
  expectRoundTrip(request);
  expectRoundTrip(response);
  expectRoundTrip(CredentialDesktopRequest{kAttemptId, {}});
}

TEST(PacketBodies, ReadingIgnoresUnknownMembersAndTreatsNullAsAbsent) {
  const std::string account = kAccountJson;
  const auto withNull = decodeBody<AuthenticationResult>(
      asBytes(R"({"id":"i","account":)" + account + R"(,"accepted":false,"failure":null,"future":[1]})"));
  ASSERT_TRUE(withNull);
  EXPECT_EQ(withNull->failure, std::nullopt);
  const auto withFailure = decodeBody<AuthenticationResult>(
      asBytes(R"({"accepted":false,"failure":"CREDENTIAL_UNLOCK_UNAVAILABLE","id":"i","account":)" + account + "}"));
  ASSERT_TRUE(withFailure);
  EXPECT_EQ(withFailure->failure, CredentialError::unlockUnavailable);
  // A payload whose base64 has its solidus escaped, as the peer's encoder writes it, reads back.
  const auto request = decodeBody<CredentialDesktopRequest>(asBytes(R"({"payload":"+\/8=","id":"r"})"));
  ASSERT_TRUE(request);
  EXPECT_EQ(request->payload, (Bytes{0xfb, 0xff}));
}

TEST(PacketBodies, AnyViolationFailsTheWholeBody) {
  const std::string account = kAccountJson;
  auto resultFails = [](const std::string& body) { return !decodeBody<AuthenticationResult>(asBytes(body)); };
  EXPECT_TRUE(resultFails(R"({"id":"i","account":)" + account + "}"));
  EXPECT_TRUE(resultFails(R"({"id":"i","account":)" + account + R"(,"accepted":"true"})"));
  EXPECT_TRUE(resultFails(R"({"id":"i","account":)" + account + R"(,"accepted":false,"failure":"CREDENTIAL_NOPE"})"));
  EXPECT_TRUE(resultFails(R"({"id":"i","account":)" + account + R"(,"accepted":false,"failure":"credential_expired"})"));
  EXPECT_TRUE(resultFails(R"({"id":"i","account":{"recordID":"r"},"accepted":true})"));
  EXPECT_TRUE(resultFails(R"({"id":1,"account":)" + account + R"(,"accepted":true})"));

  auto attemptFails = [](const std::string& body) { return !decodeBody<AuthenticationAttempt>(asBytes(body)); };
  EXPECT_TRUE(attemptFails(R"({"id":"i","account":)" + account + R"(,"password":"c2VjcmV0\n"})"));
  EXPECT_TRUE(attemptFails(R"({"id":"i","account":)" + account + R"(,"password":"YQ"})"));
  EXPECT_TRUE(attemptFails(R"({"id":"i","account":)" + account + "}"));
  EXPECT_TRUE(attemptFails(R"({"id":"i","account":"alice","password":"YQ=="})"));

  auto requestFails = [](const std::string& body) { return !decodeBody<CredentialDesktopRequest>(asBytes(body)); };
  EXPECT_TRUE(requestFails(R"({"id":"r","payload":"YQ"})"));    // unpadded
  EXPECT_TRUE(requestFails(R"({"id":"r","payload":"YR=="})"));  // spare bits set
  EXPECT_TRUE(requestFails(R"({"id":"r","payload":"-_8="})"));  // URL alphabet
  EXPECT_TRUE(requestFails(R"({"id":"r"})"));

  EXPECT_FALSE(decodeBody<CredentialDesktopResponse>(asBytes(R"({"id":"r","payload":"e30="})")));
  EXPECT_FALSE(decodeBody<AttemptQuery>(asBytes(R"({"id":null})")));
  EXPECT_FALSE(decodeBody<CredentialAccount>(asBytes("")));
  EXPECT_FALSE(decodeBody<CredentialAccount>(asBytes("[]")));
  EXPECT_FALSE(decodeBody<CredentialAccount>(asBytes(account + "x")));
}

TEST(PacketBodies, InvalidUtf8CannotBeWritten) {
  EXPECT_EQ(encodeBody(CredentialAccount{"r", "\xc3"}).error(), CredentialError::unavailable);
}

}  // namespace
}  // namespace credentials
