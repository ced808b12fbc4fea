// Sealing and opening one channel packet, against the bare OpenSSL operations that make it up:
// a fresh ephemeral key whose point is written out, and read back and checked by the recipient;
// ECDH and the Concat KDF on both ends; a random nonce and AES-256-GCM both ways; one ES256
// signature and its check, over the same byte counts. And the viewer's share of one password
// round trip (its channel and offer, the host's offer and "ready" taken in, the password sealed,
// the verdict opened), against the OpenSSL operations of that share. The last lines give the
// ratios (1 means the code adds nothing of its own), minimum and median over the repetitions.
// Run:
//   build/release/bin/credentials_channel_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>

#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/obj_mac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "base/openssl_handles.h"
#include "testkit/bench/ratio_reporter.h"
#include "base/uuid.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/installation_identity.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/controller_credential_session.h"
#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/native_channel.h"

namespace {

using namespace credentials;
using namespace base::openssl;

struct Pair {
  std::unique_ptr<NativeChannel> viewer;
  std::unique_ptr<NativeChannel> host;
};

std::shared_ptr<const IdentityKey> installationKey() {
  return loadOrCreateInstallationIdentity(base::Uuid::random(), IdentityRealm::global).value();
}

// Two confirmed ends of one channel.
Pair confirmedPair() {
  const auto viewerKey = installationKey();
  const auto hostKey = installationKey();
  const auto now = platform::wallNow();
  const ChannelIdentity viewer{"viewer-device", "membership", viewerKey->publicKey(), IdentityRealm::global, now};
  const ChannelIdentity host{"host-device", "membership", hostKey->publicKey(), IdentityRealm::global, now};
  Pair pair{NativeChannel::create(viewer, host, viewerKey).value(), NativeChannel::create(host, viewer, hostKey).value()};
  if (!pair.host->accept(pair.viewer->offer().value()) || !pair.viewer->accept(pair.host->offer().value()) ||
      !pair.host->open(pair.viewer->seal({}, "ready").value()) ||
      !pair.viewer->open(pair.host->seal({}, "ready").value())) {
    std::abort();
  }
  return pair;
}

void check(bool ok) {
  if (!ok) std::abort();
}

void channelSealAndOpen(benchmark::State& state) {
  auto pair = confirmedPair();
  const Bytes body(static_cast<std::size_t>(state.range(0)), 0x42);
  for (auto _ : state) {
    auto packet = pair.viewer->seal(body, "request");
    check(packet.ok());
    auto opened = pair.host->open(*packet);
    check(opened.ok());
    benchmark::DoNotOptimize(opened->body.data());
  }
}
BENCHMARK(channelSealAndOpen)->Arg(256)->Arg(65536)->Unit(benchmark::kMicrosecond);

// ---- The same work with OpenSSL alone -------------------------------------------------------

// The curve's parameters made once, as a careful program does: building the group from the
// curve's name for every key costs about as much again as making the key.
const EVP_PKEY* p256Parameters() {
  static const PkeyPtr parameters = [] {
    PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* made = nullptr;
    check(ctx && EVP_PKEY_paramgen_init(ctx.get()) == 1 &&
          EVP_PKEY_CTX_set_ec_paramgen_curve_nid(ctx.get(), NID_X9_62_prime256v1) == 1 &&
          EVP_PKEY_paramgen(ctx.get(), &made) == 1);
    return PkeyPtr(made);
  }();
  return parameters.get();
}

PkeyPtr p256Key() {
  PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, const_cast<EVP_PKEY*>(p256Parameters()), nullptr));
  EVP_PKEY* key = nullptr;
  check(ctx && EVP_PKEY_keygen_init(ctx.get()) == 1 && EVP_PKEY_keygen(ctx.get(), &key) == 1);
  return PkeyPtr(key);
}

// A public key's uncompressed point, as a sealed message carries its ephemeral key.
Bytes exportPoint(EVP_PKEY* key) {
  Bytes point(65);
  std::size_t length = 0;
  check(EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size(), &length) == 1 &&
        length == point.size());
  return point;
}

// A peer's point read back into a key and checked to lie on the curve, with the curve's
// parameters copied from a key made once rather than built from its name each time.
PkeyPtr importPoint(const Bytes& point) {
  PkeyPtr key(EVP_PKEY_new());
  check(key && EVP_PKEY_copy_parameters(key.get(), const_cast<EVP_PKEY*>(p256Parameters())) == 1 &&
        EVP_PKEY_set1_encoded_public_key(key.get(), point.data(), point.size()) == 1);
  PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr));
  check(ctx && EVP_PKEY_public_check_quick(ctx.get()) == 1);
  return key;
}

Bytes freshNonce() {
  Bytes iv(12);
  check(RAND_bytes(iv.data(), static_cast<int>(iv.size())) == 1);
  return iv;
}

// The peer is a key made here or one importPoint checked, so the agreement does not check it
// again.
Bytes ecdh(EVP_PKEY* own, EVP_PKEY* peer) {
  PkeyCtxPtr ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, own, nullptr));
  std::size_t length = 32;
  Bytes secret(length);
  check(ctx && EVP_PKEY_derive_init(ctx.get()) == 1 && EVP_PKEY_derive_set_peer_ex(ctx.get(), peer, 0) == 1 &&
        EVP_PKEY_derive(ctx.get(), secret.data(), &length) == 1);
  return secret;
}

// One round of the Concat KDF: SHA-256 over counter, Z and the fixed OtherInfo.
Bytes concatKdf(const Bytes& z) {
  static const unsigned char kOtherInfo[] = {0, 0, 0, 7, 'A', '2', '5', '6', 'G', 'C', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  Bytes input = {0, 0, 0, 1};
  input.insert(input.end(), z.begin(), z.end());
  input.insert(input.end(), std::begin(kOtherInfo), std::end(kOtherInfo));
  Bytes key(32);
  check(EVP_Digest(input.data(), input.size(), key.data(), nullptr, EVP_sha256(), nullptr) == 1);
  return key;
}

Bytes gcm(bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& in, const Bytes& aad, Bytes& tag) {
  CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
  Bytes out(in.size());
  int n = 0;
  check(EVP_CipherInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, key.data(), iv.data(), encrypt) == 1 &&
        EVP_CipherUpdate(ctx.get(), nullptr, &n, aad.data(), static_cast<int>(aad.size())) == 1 &&
        EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())) == 1);
  if (!encrypt) check(EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, 16, tag.data()) == 1);
  check(EVP_CipherFinal_ex(ctx.get(), out.data() + n, &n) == 1);
  if (encrypt) check(EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, 16, tag.data()) == 1);
  return out;
}

Bytes sign(EVP_PKEY* key, const Bytes& message) {
  MdCtxPtr ctx(EVP_MD_CTX_new());
  std::size_t length = 80;
  Bytes signature(length);
  check(EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key) == 1 &&
        EVP_DigestSign(ctx.get(), signature.data(), &length, message.data(), message.size()) == 1);
  signature.resize(length);
  return signature;
}

bool verify(EVP_PKEY* key, const Bytes& message, const Bytes& signature) {
  MdCtxPtr ctx(EVP_MD_CTX_new());
  return EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key) == 1 &&
         EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

void bareOpenSsl(benchmark::State& state) {
  // The byte counts of one real packet of this body size: its plaintext and its signing input.
  auto pair = confirmedPair();
  const Bytes body(static_cast<std::size_t>(state.range(0)), 0x42);
  const auto sample = pair.viewer->seal(body, "request").value();
  const std::size_t signed_ = sample.rfind('.');
  const std::size_t plaintextSize = body.size() * 4 / 3 + 230;  // the packet's JSON around the body
  const Bytes plaintext(plaintextSize, 0x42);
  const Bytes signingInput(signed_, 'A');
  const Bytes aad(200, 'A');

  const auto sender = p256Key();
  const auto recipient = p256Key();
  for (auto _ : state) {
    // Seal: per-message key and its point, agreement, key derivation, nonce, encryption,
    // signature.
    const auto ephemeral = p256Key();
    const auto point = exportPoint(ephemeral.get());
    const auto iv = freshNonce();
    Bytes tag(16);
    const auto ciphertext = gcm(true, concatKdf(ecdh(ephemeral.get(), recipient.get())), iv, plaintext, aad, tag);
    const auto signature = sign(sender.get(), signingInput);
    // Open: signature check, the sender's point read back, agreement, key derivation, decryption.
    check(verify(sender.get(), signingInput, signature));
    const auto received = importPoint(point);
    const auto opened = gcm(false, concatKdf(ecdh(recipient.get(), received.get())), iv, ciphertext, aad, tag);
    benchmark::DoNotOptimize(opened.data());
  }
}
BENCHMARK(bareOpenSsl)->Arg(256)->Arg(65536)->Unit(benchmark::kMicrosecond);

// ---- The viewer's share of a password round trip -------------------------------------------

const CredentialAccount kAccount{"0a1b2c3d-4e5f-4061-8293-a4b5c6d7e8f9", "ada"};
constexpr std::string_view kPassword = "correct horse battery staple";

struct Installations {
  std::shared_ptr<const IdentityKey> viewerKey = installationKey();
  std::shared_ptr<const IdentityKey> hostKey = installationKey();
};

// What the host does in the round trip; not timed.
struct HostEnd {
  std::unique_ptr<NativeChannel> channel;
  std::string offer;
};

HostEnd hostEnd(const Installations& keys, const ChannelIdentity& viewer, const ChannelIdentity& host) {
  HostEnd end{NativeChannel::create(host, viewer, keys.hostKey).value(), {}};
  end.offer = end.channel->offer().value();
  return end;
}

void viewerRoundTrip(benchmark::State& state) {
  const Installations keys;
  const auto now = platform::wallNow();
  const ChannelIdentity viewer{"viewer-device", "membership", keys.viewerKey->publicKey(), IdentityRealm::global, now};
  const ChannelIdentity host{"host-device", "membership", keys.hostKey->publicKey(), IdentityRealm::global, now};
  for (auto _ : state) {
    state.PauseTiming();
    auto h = hostEnd(keys, viewer, host);
    state.ResumeTiming();
    // begin and offer
    std::shared_ptr<NativeChannel> channel = NativeChannel::create(viewer, host, keys.viewerKey).value();
    const auto offer = channel->offer().value();
    check(channel->accept(h.offer).ok());
    const auto confirm = channel->seal({}, "ready").value();

    state.PauseTiming();
    check(h.channel->accept(offer).ok() && h.channel->open(confirm).ok());
    const auto ready = h.channel->seal(encodeBody(kAccount).value().view(), "ready").value();
    state.ResumeTiming();

    ControllerCredentialSession session(channel, true, [](ByteView, const CredentialAccount&) -> Result<void> { return {}; });
    check(session.receive(ready).ok());
    const auto attempt = session.authenticate(asBytes(kPassword), false).value();

    state.PauseTiming();
    const auto opened = h.channel->open(attempt).value();
    const auto asked = decodeBody<AuthenticationAttempt>(opened.body.view()).value();
    const auto verdict =
        h.channel->seal(encodeBody(AuthenticationResult{asked.id, asked.account, true, std::nullopt}).value().view(),
                        "authentication-result")
            .value();
    state.ResumeTiming();

    const auto result = session.receive(verdict).value();
    check(std::get<ControllerCredentialSession::Authenticated>(result).accepted);
  }
}
BENCHMARK(viewerRoundTrip)->Unit(benchmark::kMicrosecond);

// The viewer's OpenSSL operations in that share, over like byte counts: a channel key and its
// point for the offer; the offer signed; the host's identity and channel points read back and
// its offer checked; its own "ready" sealed; the host's "ready" opened; the attempt sealed; the
// verdict opened. Sealing and opening as in bareOpenSsl above.
void bareViewerShare(benchmark::State& state) {
  const auto viewerKey = p256Key();
  const auto hostKey = p256Key();
  const auto hostPoint = exportPoint(hostKey.get());
  const auto hostChannelKey = p256Key();
  const auto hostChannelPoint = exportPoint(hostChannelKey.get());
  const Bytes offerInput(420, 'A');
  const auto hostOffer = sign(hostKey.get(), offerInput);
  const Bytes aad(200, 'A');
  const Bytes signingInput(700, 'A');
  struct Sealed {
    Bytes point;
    Bytes iv;
    Bytes ciphertext;
    Bytes tag = Bytes(16);
    Bytes signature;
  };
  // What the host sends, sealed to the viewer's channel key of each round: made in the round,
  // not timed, as in the channel's benchmark above.
  const auto hostSealed = [&](EVP_PKEY* recipient, std::size_t size) {
    const auto ephemeral = p256Key();
    Sealed sealed;
    sealed.point = exportPoint(ephemeral.get());
    sealed.iv = freshNonce();
    const auto key = concatKdf(ecdh(ephemeral.get(), recipient));
    sealed.ciphertext = gcm(true, key, sealed.iv, Bytes(size, 'B'), aad, sealed.tag);
    sealed.signature = sign(hostKey.get(), signingInput);
    return sealed;
  };
  const auto openFromHost = [&](EVP_PKEY* own, EVP_PKEY* host, Sealed& sealed) {
    check(verify(host, signingInput, sealed.signature));
    const auto ephemeral = importPoint(sealed.point);
    const auto key = concatKdf(ecdh(own, ephemeral.get()));
    const auto opened = gcm(false, key, sealed.iv, sealed.ciphertext, aad, sealed.tag);
    benchmark::DoNotOptimize(opened.data());
  };
  const auto sealToHost = [&](EVP_PKEY* hostChannel, std::size_t size) {
    const auto ephemeral = p256Key();
    const auto point = exportPoint(ephemeral.get());
    const auto iv = freshNonce();
    Bytes tag(16);
    const auto sealed = gcm(true, concatKdf(ecdh(ephemeral.get(), hostChannel)), iv, Bytes(size, 'C'), aad, tag);
    const auto signature = sign(viewerKey.get(), signingInput);
    benchmark::DoNotOptimize(point.data());
    benchmark::DoNotOptimize(sealed.data());
    benchmark::DoNotOptimize(signature.data());
  };
  for (auto _ : state) {
    const auto channelKey = p256Key();
    const auto channelPoint = exportPoint(channelKey.get());
    benchmark::DoNotOptimize(channelPoint.data());
    const auto offer = sign(viewerKey.get(), offerInput);
    benchmark::DoNotOptimize(offer.data());
    const auto host = importPoint(hostPoint);
    const auto hostChannel = importPoint(hostChannelPoint);
    check(verify(host.get(), offerInput, hostOffer));
    sealToHost(hostChannel.get(), 230);

    state.PauseTiming();
    auto ready = hostSealed(channelKey.get(), 330);
    state.ResumeTiming();
    openFromHost(channelKey.get(), host.get(), ready);
    sealToHost(hostChannel.get(), 400);

    state.PauseTiming();
    auto verdict = hostSealed(channelKey.get(), 420);
    state.ResumeTiming();
    openFromHost(channelKey.get(), host.get(), verdict);
  }
}
BENCHMARK(bareViewerShare)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return testkit::bench::runWithRatios(argc, argv,
                                       {{"channel/bare, body bytes", "channelSealAndOpen", "bareOpenSsl"},
                                        {"viewer round trip/bare", "viewerRoundTrip", "bareViewerShare"}});
}
