#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/identity_id.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/native_channel.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/sealed_message.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/channel_test_support.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/tests/keychain_test_support.h"
#include "platform/sim/scheduler.h"

namespace credentials {
namespace {

using namespace std::chrono_literals;
using testing::Installation;

// The two clocks of both Macs, moved by hand.
struct Clocks {
  platform::WallTime wall = platform::WallTime(std::chrono::seconds(1767225600));
  double uptime = 5000;
  NativeChannel::WallClock wallClock() {
    return [this] { return wall; };
  }
  NativeChannel::UptimeClock uptimeClock() {
    return [this] { return uptime; };
  }
  void advance(platform::Duration d) {
    wall += d;
    uptime += platform::toSeconds(d);
  }
};

std::int64_t millis(platform::WallTime t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

ChannelOffer offerIn(std::string_view token) {
  const auto jws = jose::parseCompactJws(token);
  EXPECT_TRUE(jws);
  return ChannelOffer::fromPayload(jws->payload).value();
}

class ChannelTest : public testing::KeychainTest {
 protected:
  Installation host = Installation::make("host-device");
  Installation viewer = Installation::make("viewer-device");
  Clocks clocks;
  std::string membership = "membership/1";
  const Bytes account = toBytes(R"({"recordID":"rec-501","name":"ana"})");

  Result<std::unique_ptr<NativeChannel>> create(const Installation& local, const Installation& remote) {
    return NativeChannel::create(local.identity(membership, clocks.wall), remote.identity(membership, clocks.wall),
                                 local.key, clocks.wallClock(), clocks.uptimeClock());
  }
  std::unique_ptr<NativeChannel> channel(const Installation& local, const Installation& remote) {
    auto made = create(local, remote);
    EXPECT_TRUE(made);
    return made ? std::move(*made) : nullptr;
  }
  // The viewer hands out its offer first, the host accepts it and answers with its own; each
  // then sends "ready".
  void handshake(NativeChannel& viewerEnd, NativeChannel& hostEnd) {
    ASSERT_TRUE(hostEnd.accept(viewerEnd.offer().value()));
    ASSERT_TRUE(viewerEnd.accept(hostEnd.offer().value()));
    const auto viewerReady = hostEnd.open(viewerEnd.seal({}, "ready").value());
    ASSERT_TRUE(viewerReady);
    EXPECT_EQ(viewerReady->purpose, "ready");
    EXPECT_TRUE(viewerReady->body.empty());
    const auto hostReady = viewerEnd.open(hostEnd.seal(account, "ready").value());
    ASSERT_TRUE(hostReady);
    EXPECT_EQ(hostReady->body, SecretBytes(ByteView(account)));
  }
};

TEST_F(ChannelTest, TwoInstallationsAgreeASessionAndExchangePackets) {
  auto viewerEnd = channel(viewer, host);
  auto hostEnd = channel(host, viewer);
  ASSERT_TRUE(viewerEnd && hostEnd);
  handshake(*viewerEnd, *hostEnd);
  EXPECT_TRUE(viewerEnd->requireConfirmed());
  EXPECT_TRUE(hostEnd->requireConfirmed());

  const Bytes attempt = toBytes(R"({"id":"a","account":{"recordID":"rec-501","name":"ana"},"password":"aHVudGVyMg=="})");
  const auto atHost = hostEnd->open(viewerEnd->seal(attempt, "authenticate").value());
  ASSERT_TRUE(atHost);
  EXPECT_EQ(atHost->purpose, "authenticate");
  EXPECT_EQ(atHost->body, SecretBytes(ByteView(attempt)));
  const auto atViewer = viewerEnd->open(hostEnd->seal(toBytes("{}"), "authentication-result").value());
  ASSERT_TRUE(atViewer);
  EXPECT_EQ(atViewer->purpose, "authentication-result");
  const auto revoke = hostEnd->open(viewerEnd->seal({}, "revoke").value());
  ASSERT_TRUE(revoke);
  EXPECT_TRUE(revoke->body.empty());
}

TEST_F(ChannelTest, EitherEndMayAcceptFirst) {
  // The host accepted first above; here the viewer does, and the two still share one session.
  auto viewerEnd = channel(viewer, host);
  auto hostEnd = channel(host, viewer);
  ASSERT_TRUE(viewerEnd->accept(hostEnd->offer().value()));
  ASSERT_TRUE(hostEnd->accept(viewerEnd->offer().value()));
  EXPECT_TRUE(hostEnd->open(viewerEnd->seal({}, "ready").value()));
  EXPECT_TRUE(viewerEnd->open(hostEnd->seal(account, "ready").value()));
}

TEST_F(ChannelTest, CreationChecksBothIdentities) {
  auto carol = Installation::make("carol-device");
  const auto now = clocks.wall;
  const struct {
    const char* what;
    std::function<void(ChannelIdentity&, ChannelIdentity&, std::shared_ptr<const IdentityKey>&)> change;
    bool created;
  } cases[] = {
      {"both checked 30 s ago", [&](auto& l, auto& r, auto&) { l.checkedAt = r.checkedAt = now - 30s; }, true},
      {"local checked 30.001 s ago", [&](auto& l, auto&, auto&) { l.checkedAt = now - 30001ms; }, false},
      {"remote checked 30.001 s ago", [&](auto&, auto& r, auto&) { r.checkedAt = now - 30001ms; }, false},
      {"local checked 1 s ahead", [&](auto& l, auto&, auto&) { l.checkedAt = now + 1s; }, false},
      {"remote checked 1 s ahead", [&](auto&, auto& r, auto&) { r.checkedAt = now + 1s; }, false},
      {"the same id at both ends", [&](auto&, auto& r, auto&) { r.id = "viewer-device"; }, false},
      {"other realms", [&](auto&, auto& r, auto&) { r.realm = IdentityRealm::cn; }, false},
      {"other memberships", [&](auto&, auto& r, auto&) { r.membershipId = "membership/2"; }, false},
      {"a key that is not local's", [&](auto&, auto&, auto& key) { key = carol.key; }, false},
      {"no key", [&](auto&, auto&, auto& key) { key = nullptr; }, false},
  };
  for (const auto& c : cases) {
    auto local = viewer.identity(membership, now);
    auto remote = host.identity(membership, now);
    auto key = viewer.key;
    c.change(local, remote, key);
    const auto made = NativeChannel::create(local, remote, key, clocks.wallClock(), clocks.uptimeClock());
    EXPECT_EQ(made.ok(), c.created) << c.what;
    if (!c.created) {
      EXPECT_EQ(made.error(), CredentialError::invalidIdentity) << c.what;
    }
  }
}

TEST_F(ChannelTest, CreationPassesOnTheEphemeralKeyFailure) {
  testing::failNext("createRandomKey", "param");
  EXPECT_EQ(create(viewer, host).error(), CredentialError::unavailable);
}

TEST_F(ChannelTest, OfferIsSignedByTheLongTermKeyAndRunsOutAfterAMinute) {
  auto viewerEnd = channel(viewer, host);
  const auto token = viewerEnd->offer().value();
  const auto jws = jose::parseCompactJws(token).value();
  EXPECT_EQ(jose::readProtectedHeader(token),
            (base::Json{{"alg", "ES256"}, {"typ", "tavik-remote-desktop-offer-v1"}}));
  EXPECT_TRUE(jose::verifyEs256(viewer.publicKey().securityKey().value(), jws.signingInput, jws.signature));
  // The payload is the encoder's form: "/" escaped.
  EXPECT_NE(asText(jws.payload).find(R"("membership":"membership\/1")"), std::string_view::npos);
  const auto offer = offerIn(token);
  EXPECT_EQ(offer.domain, "tavik.remote-desktop.offer.v1");
  EXPECT_EQ(offer.realm, IdentityRealm::global);
  EXPECT_EQ(offer.membership, membership);
  EXPECT_EQ(offer.from, "viewer-device");
  EXPECT_EQ(offer.to, "host-device");
  EXPECT_TRUE(validIdentityID(offer.nonce));
  EXPECT_TRUE(offer.ephemeral.securityKey());
  EXPECT_NE(offer.ephemeral, viewer.publicKey());
  EXPECT_EQ(offer.expiresAt, millis(clocks.wall) + 60000);
  // Signed afresh each time, always the same offer.
  clocks.advance(5s);
  EXPECT_EQ(offerIn(viewerEnd->offer().value()), offer);
}

// The test plays the host by hand: its own offer, its own ephemeral key, any packet it likes.
class HandPeerTest : public ChannelTest {
 protected:
  void SetUp() override {
    viewerEnd = channel(viewer, host);
    ASSERT_TRUE(viewerEnd);
    ephemeral = IdentityKey::ephemeral().value();
    viewerOffer = offerIn(viewerEnd->offer().value());
    hostOffer = ChannelOffer{"tavik.remote-desktop.offer.v1", IdentityRealm::global, membership, host.id, viewer.id,
                             newIdentityID(), ephemeral->publicKey(), millis(clocks.wall) + 60000};
  }
  std::string signedOffer(const ChannelOffer& offer, const base::OrderedJson& header, const IdentityKey& signer) {
    return testing::signJws(testing::encodeHeader(header), offer.payload().value(), signer);
  }
  std::string signedOffer(const ChannelOffer& offer) { return signedOffer(offer, offerHeader(), *host.key); }
  static base::OrderedJson offerHeader() { return {{"alg", "ES256"}, {"typ", "tavik-remote-desktop-offer-v1"}}; }

  std::string session() { return sessionIdOf(viewerOffer, hostOffer).value(); }
  ChannelPacket packet(std::uint64_t sequence, std::string purpose, Bytes body = {}) {
    return {"tavik.remote-desktop.packet.v1", session(), host.id, viewer.id, sequence, std::move(purpose),
            SecretBytes(ByteView(body))};
  }
  std::string sealed(const ChannelPacket& p) {
    return SealedMessage::seal(p.payload().value().view(), *host.key, viewerOffer.ephemeral).value();
  }
  // What the viewer's channel sealed, read with the hand peer's ephemeral key.
  ChannelPacket read(std::string_view token) {
    const auto plaintext = SealedMessage::open(token, viewer.publicKey(), *ephemeral);
    EXPECT_TRUE(plaintext);
    return ChannelPacket::fromPayload(plaintext.value().view()).value();
  }
  void keyAndConfirm() {
    ASSERT_TRUE(viewerEnd->accept(signedOffer(hostOffer)));
    ASSERT_TRUE(viewerEnd->open(sealed(packet(1, "ready", account))));
  }

  std::unique_ptr<NativeChannel> viewerEnd;
  std::shared_ptr<const IdentityKey> ephemeral;
  ChannelOffer viewerOffer;
  ChannelOffer hostOffer;
};

TEST_F(HandPeerTest, AcceptChecksEveryPartOfThePeersOffer) {
  auto carol = Installation::make("carol-device");
  const auto now = millis(clocks.wall);
  auto with = [&](std::function<void(ChannelOffer&)> change) {
    auto offer = hostOffer;
    change(offer);
    return signedOffer(offer);
  };
  auto headed = [&](std::function<void(base::OrderedJson&)> change) {
    auto header = offerHeader();
    change(header);
    return signedOffer(hostOffer, header, *host.key);
  };
  const auto good = signedOffer(hostOffer);
  const auto pieces = jose::splitCompact(good);
  const struct {
    const char* what;
    std::string offer;
    std::optional<CredentialError> error;  // nullopt: accepted
  } cases[] = {
      {"an extra kid in the header", headed([](auto& h) { h["kid"] = "anything"; }), std::nullopt},
      {"expiring exactly 120 s ahead", with([&](auto& o) { o.expiresAt = now + 120000; }), std::nullopt},
      {"expiring 1 ms ahead", with([&](auto& o) { o.expiresAt = now + 1; }), std::nullopt},
      {"a crit header", headed([](auto& h) { h["crit"] = base::OrderedJson::array({"exp"}); }),
       CredentialError::invalidIdentity},
      {"no typ", headed([](auto& h) { h.erase("typ"); }), CredentialError::invalidIdentity},
      {"the sealed-message typ", headed([](auto& h) { h["typ"] = "tavik-remote-desktop-v1"; }),
       CredentialError::invalidIdentity},
      {"alg ES384", headed([](auto& h) { h["alg"] = "ES384"; }), CredentialError::invalidIdentity},
      {"signed by another key", signedOffer(hostOffer, offerHeader(), *carol.key), CredentialError::invalidIdentity},
      {"signed by its ephemeral key", signedOffer(hostOffer, offerHeader(), *ephemeral),
       CredentialError::invalidIdentity},
      {"a tampered payload", std::string(pieces[0]) + "." + testing::encodeHeaderText("{}") + "." + std::string(pieces[2]),
       CredentialError::invalidIdentity},
      {"not a JWS", "offer", CredentialError::invalidIdentity},
      {"another domain", with([](auto& o) { o.domain = "tavik.remote-desktop.packet.v1"; }),
       CredentialError::invalidIdentity},
      {"another realm", with([](auto& o) { o.realm = IdentityRealm::cn; }), CredentialError::invalidIdentity},
      {"another membership", with([](auto& o) { o.membership = "membership/2"; }), CredentialError::invalidIdentity},
      {"from someone else", with([](auto& o) { o.from = "carol-device"; }), CredentialError::invalidIdentity},
      {"meant for someone else", with([](auto& o) { o.to = "carol-device"; }), CredentialError::invalidIdentity},
      {"an upper-case nonce", with([](auto& o) { o.nonce = base::Uuid::random().toString(); }),
       CredentialError::invalidIdentity},
      {"a version 1 nonce", with([](auto& o) { o.nonce = "0b3c5f0e-7d2a-1c1b-9e8f-1a2b3c4d5e6f"; }),
       CredentialError::invalidIdentity},
      {"expiring now", with([&](auto& o) { o.expiresAt = now; }), CredentialError::invalidIdentity},
      {"expiring 120.001 s ahead", with([&](auto& o) { o.expiresAt = now + 120001; }),
       CredentialError::invalidIdentity},
      {"expiring at the end of time", with([](auto& o) { o.expiresAt = std::numeric_limits<std::int64_t>::max(); }),
       CredentialError::invalidIdentity},
      {"expiring at the start of time", with([](auto& o) { o.expiresAt = std::numeric_limits<std::int64_t>::min(); }),
       CredentialError::invalidIdentity},
      {"an ephemeral key off the curve", with([&](auto& o) { o.ephemeral.y = o.ephemeral.x; }),
       CredentialError::invalidIdentity},
      {"4097 bytes", headed([](auto& h) { h["pad"] = std::string(3000, 'p'); }), CredentialError::invalidMessage},
  };
  ASSERT_GT(cases[std::size(cases) - 1].offer.size(), 4096u);
  for (const auto& c : cases) {
    auto fresh = channel(viewer, host);
    const auto accepted = fresh->accept(c.offer);
    EXPECT_EQ(accepted.ok(), !c.error) << c.what;
    if (c.error && !accepted) {
      EXPECT_EQ(accepted.error(), *c.error) << c.what;
    }
  }
  // A refused offer leaves the channel as it was; a second offer, even the same one, is refused.
  ASSERT_FALSE(viewerEnd->accept(with([](auto& o) { o.to = "carol-device"; })));
  ASSERT_TRUE(viewerEnd->accept(good));
  EXPECT_EQ(viewerEnd->accept(good).error(), CredentialError::invalidMessage);
}

TEST_F(HandPeerTest, AcceptRefusesOffersOnceItsOwnHasRunOut) {
  clocks.advance(59999ms);
  auto later = channel(viewer, host);  // its own offer runs until 119.999 s from the start
  clocks.advance(1ms);
  auto offer = hostOffer;
  offer.expiresAt = millis(clocks.wall) + 60000;
  EXPECT_EQ(viewerEnd->accept(signedOffer(offer)).error(), CredentialError::invalidIdentity);
  EXPECT_TRUE(later->accept(signedOffer(offer)));
}

TEST_F(HandPeerTest, AcceptRefusesAnOfferWhoseExpiryCannotBeCompared) {
  // A wall clock before 1970 and an offer at the end of time: the difference overflows.
  clocks.wall = platform::WallTime(-std::chrono::hours(24));
  auto early = NativeChannel::create(viewer.identity(membership, clocks.wall), host.identity(membership, clocks.wall),
                                     viewer.key, clocks.wallClock(), clocks.uptimeClock());
  ASSERT_TRUE(early);
  auto offer = hostOffer;
  offer.expiresAt = std::numeric_limits<std::int64_t>::max();
  EXPECT_EQ((*early)->accept(signedOffer(offer)).error(), CredentialError::invalidIdentity);
}

TEST_F(HandPeerTest, SealsNumberedPacketsOnlyWhenTheHandshakeAllows) {
  EXPECT_EQ(viewerEnd->seal({}, "ready").error(), CredentialError::invalidMessage);  // no session yet
  ASSERT_TRUE(viewerEnd->accept(signedOffer(hostOffer)));
  EXPECT_EQ(viewerEnd->seal({}, "authenticate").error(), CredentialError::invalidMessage);  // not confirmed
  EXPECT_EQ(viewerEnd->seal({}, "hello").error(), CredentialError::invalidMessage);

  const auto first = read(viewerEnd->seal({}, "ready").value());
  EXPECT_EQ(first.domain, "tavik.remote-desktop.packet.v1");
  EXPECT_EQ(first.session, session());
  EXPECT_EQ(first.session.size(), 43u);
  EXPECT_EQ(first.from, viewer.id);
  EXPECT_EQ(first.to, host.id);
  EXPECT_EQ(first.sequence, 1u);
  EXPECT_EQ(first.purpose, "ready");
  EXPECT_TRUE(first.body.empty());
  EXPECT_EQ(read(viewerEnd->seal({}, "ready").value()).sequence, 2u);

  ASSERT_TRUE(viewerEnd->open(sealed(packet(1, "ready", account))));
  // A seal that fails after taking its number still uses the number up.
  testing::failNext("createRandomKey", "param");
  EXPECT_EQ(viewerEnd->seal(toBytes("x"), "request").error(), CredentialError::invalidMessage);
  const auto next = read(viewerEnd->seal(toBytes("x"), "request").value());
  EXPECT_EQ(next.sequence, 4u);
  EXPECT_EQ(next.body, SecretBytes(ByteView(toBytes("x"))));
}

TEST_F(HandPeerTest, OpenChecksEveryFieldOfThePacket) {
  ASSERT_TRUE(viewerEnd->accept(signedOffer(hostOffer)));
  EXPECT_EQ(viewerEnd->open(sealed(packet(1, "response"))).error(), CredentialError::invalidMessage);
  EXPECT_EQ(viewerEnd->requireConfirmed().error(), CredentialError::invalidIdentity);
  ASSERT_TRUE(viewerEnd->open(sealed(packet(1, "ready", account))));
  EXPECT_TRUE(viewerEnd->requireConfirmed());

  // Another real channel between the same two installations.
  auto otherViewer = channel(viewer, host);
  const auto otherOffer = offerIn(otherViewer->offer().value());
  auto carol = Installation::make("carol-device");
  auto changed = [&](std::function<void(ChannelPacket&)> change) {
    auto p = packet(2, "response", toBytes("{}"));
    change(p);
    return sealed(p);
  };
  const struct {
    const char* what;
    std::string token;
  } cases[] = {
      {"another domain", changed([](auto& p) { p.domain = "tavik.remote-desktop.offer.v1"; })},
      {"another channel's session", changed([&](auto& p) { p.session = sessionIdOf(otherOffer, hostOffer).value(); })},
      {"from someone else", changed([](auto& p) { p.from = "carol-device"; })},
      {"to someone else", changed([](auto& p) { p.to = "carol-device"; })},
      {"an unknown purpose", changed([](auto& p) { p.purpose = "close"; })},
      {"sequence 0", changed([](auto& p) { p.sequence = 0; })},
      {"sealed to another channel's key",
       SealedMessage::seal(packet(2, "response").payload()->view(), *host.key, otherOffer.ephemeral).value()},
      {"signed by another key",
       SealedMessage::seal(packet(2, "response").payload()->view(), *carol.key, viewerOffer.ephemeral).value()},
      {"a plaintext that is no packet",
       SealedMessage::seal(toBytes("[1]"), *host.key, viewerOffer.ephemeral).value()},
      {"not a token", "packet"},
  };
  for (const auto& c : cases) EXPECT_EQ(viewerEnd->open(c.token).error(), CredentialError::invalidMessage) << c.what;
  // None of the refusals changed anything: number 2 is still free.
  EXPECT_TRUE(viewerEnd->open(changed([](auto&) {})));
}

TEST_F(HandPeerTest, OpensEachNumberOnceWithinTheReplayWindow) {
  keyAndConfirm();
  const auto at1000 = sealed(packet(1000, "response"));
  ASSERT_TRUE(viewerEnd->open(at1000));
  const struct {
    std::uint64_t sequence;
    bool opens;
  } cases[] = {{999, true}, {745, true}, {744, false}, {2, false}, {1000, false}, {870, true}, {870, false},
               {5000, true}, {4744, false}, {4745, true}};
  for (const auto& c : cases) {
    const auto opened = viewerEnd->open(sealed(packet(c.sequence, "response")));
    EXPECT_EQ(opened.ok(), c.opens) << c.sequence;
    if (!c.opens) {
      EXPECT_EQ(opened.error(), CredentialError::invalidMessage) << c.sequence;
    }
  }
  EXPECT_EQ(viewerEnd->open(at1000).error(), CredentialError::invalidMessage);  // the same string again
}

TEST_F(ChannelTest, LifetimeEndsEveryCallButCloseOnEitherClock) {
  const struct {
    const char* what;
    std::function<void(Clocks&)> move;
    bool expired;
  } cases[] = {
      {"1799.999 s on both", [](Clocks& c) { c.advance(1799999ms); }, false},
      {"1800 s on both", [](Clocks& c) { c.advance(1800s); }, true},
      {"1800 s of uptime, the wall clock set back", [](Clocks& c) {
         c.uptime += 1800;
         c.wall -= 3600s;
       }, true},
      {"1800 s of wall clock, no uptime (asleep)", [](Clocks& c) { c.wall += 1800s; }, true},
  };
  for (const auto& c : cases) {
    Clocks local = clocks;
    auto viewerEnd = NativeChannel::create(viewer.identity(membership, local.wall), host.identity(membership, local.wall),
                                           viewer.key, local.wallClock(), local.uptimeClock())
                         .value();
    auto hostEnd = NativeChannel::create(host.identity(membership, local.wall), viewer.identity(membership, local.wall),
                                         host.key, local.wallClock(), local.uptimeClock())
                       .value();
    handshake(*viewerEnd, *hostEnd);
    const auto packet = viewerEnd->seal(toBytes("{}"), "request").value();
    const auto offer = hostEnd->offer().value();
    c.move(local);
    const auto expect = [&](const char* call, bool ok, std::optional<CredentialError> error) {
      if (c.expired) {
        EXPECT_EQ(error, CredentialError::expired) << c.what << ": " << call;
      } else {
        EXPECT_TRUE(ok) << c.what << ": " << call;
      }
    };
    const auto opened = hostEnd->open(packet);
    expect("open", opened.ok(), opened.ok() ? std::nullopt : std::optional(opened.error()));
    const auto seal = viewerEnd->seal({}, "revoke");
    expect("seal", seal.ok(), seal.ok() ? std::nullopt : std::optional(seal.error()));
    const auto offered = viewerEnd->offer();
    expect("offer", offered.ok(), offered.ok() ? std::nullopt : std::optional(offered.error()));
    const auto confirmed = viewerEnd->requireConfirmed();
    expect("requireConfirmed", confirmed.ok(), confirmed.ok() ? std::nullopt : std::optional(confirmed.error()));
    if (c.expired) {
      EXPECT_EQ(viewerEnd->accept(offer).error(), CredentialError::expired) << c.what;
      viewerEnd->close();
    }
  }
}

TEST_F(ChannelTest, CloseEndsEveryLaterCall) {
  for (const bool keyed : {false, true}) {
    auto viewerEnd = channel(viewer, host);
    auto hostEnd = channel(host, viewer);
    if (keyed) handshake(*viewerEnd, *hostEnd);
    const auto packet = hostEnd->seal(toBytes("{}"), "response");
    viewerEnd->close();
    viewerEnd->close();
    EXPECT_EQ(viewerEnd->offer().error(), CredentialError::expired);
    EXPECT_EQ(viewerEnd->accept(hostEnd->offer().value()).error(), CredentialError::expired);
    EXPECT_EQ(viewerEnd->seal({}, "ready").error(), CredentialError::expired);
    EXPECT_EQ(viewerEnd->open(packet.ok() ? *packet : "x").error(), CredentialError::expired);
    EXPECT_EQ(viewerEnd->requireConfirmed().error(), CredentialError::expired);
  }
}

TEST_F(ChannelTest, LifetimeRunsOnThePlatformClock) {
  platform::sim::Scheduler::instance().useVirtualClock(platform::WallTime(std::chrono::seconds(1767225600)), true);
  const auto now = platform::wallNow();
  auto viewerEnd = NativeChannel::create(viewer.identity(membership, now), host.identity(membership, now), viewer.key)
                       .value();
  auto hostEnd =
      NativeChannel::create(host.identity(membership, now), viewer.identity(membership, now), host.key).value();
  handshake(*viewerEnd, *hostEnd);
  ASSERT_TRUE(platform::sim::Scheduler::instance().advance(platform::seconds(1799.5), 10s));
  EXPECT_TRUE(hostEnd->open(viewerEnd->seal(toBytes("{}"), "request").value()));
  ASSERT_TRUE(platform::sim::Scheduler::instance().advance(platform::seconds(0.5), 10s));
  EXPECT_EQ(viewerEnd->seal(toBytes("{}"), "request").error(), CredentialError::expired);
  EXPECT_EQ(hostEnd->requireConfirmed().error(), CredentialError::expired);
}

}  // namespace
}  // namespace credentials
