#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/crypto/aes_gcm.h"

#include <climits>

#include "base/openssl_handles.h"

namespace credentials::crypto {

using namespace base::openssl;
namespace {

bool fitsInt(std::size_t size) { return size <= static_cast<std::size_t>(INT_MAX); }

// Fetched once: looking the cipher up by name for every packet takes the library's locks and
// searches its store each time.
const EVP_CIPHER* aes256Gcm() {
  static const CipherPtr cipher(EVP_CIPHER_fetch(nullptr, "AES-256-GCM", nullptr));
  return cipher.get();
}

// The 12-byte nonce is GCM's own length, so key and nonce go in with the cipher at once.
CipherCtxPtr startCipher(ByteView key, ByteView iv, bool encrypt) {
  const EVP_CIPHER* cipher = aes256Gcm();
  if (cipher == nullptr || key.size() != kAesGcmKeySize || iv.size() != kAesGcmIvSize) return nullptr;
  CipherCtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1) {
    return nullptr;
  }
  return ctx;
}

bool addAad(EVP_CIPHER_CTX* ctx, ByteView aad) {
  if (aad.empty()) return true;
  int unused = 0;
  return fitsInt(aad.size()) && EVP_CipherUpdate(ctx, nullptr, &unused, aad.data(), static_cast<int>(aad.size())) == 1;
}

}  // namespace

std::optional<AesGcmSealed> aesGcmSeal(ByteView key, ByteView iv, ByteView plaintext, ByteView aad) {
  if (!fitsInt(plaintext.size())) return std::nullopt;
  auto ctx = startCipher(key, iv, true);
  if (!ctx || !addAad(ctx.get(), aad)) return std::nullopt;
  AesGcmSealed sealed{Bytes(plaintext.size()), Bytes(kAesGcmTagSize)};
  int written = 0;
  if (!plaintext.empty() && EVP_EncryptUpdate(ctx.get(), sealed.ciphertext.data(), &written, plaintext.data(),
                                              static_cast<int>(plaintext.size())) != 1) {
    return std::nullopt;
  }
  int tail = 0;
  if (EVP_EncryptFinal_ex(ctx.get(), sealed.ciphertext.data() + written, &tail) != 1 ||
      static_cast<std::size_t>(written + tail) != plaintext.size() ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kAesGcmTagSize, sealed.tag.data()) != 1) {
    return std::nullopt;
  }
  return sealed;
}

std::optional<SecretBytes> aesGcmOpen(ByteView key, ByteView iv, ByteView ciphertext, ByteView tag, ByteView aad) {
  if (tag.size() != kAesGcmTagSize || !fitsInt(ciphertext.size())) return std::nullopt;
  auto ctx = startCipher(key, iv, false);
  if (!ctx || !addAad(ctx.get(), aad)) return std::nullopt;
  SecretBytes plaintext(ciphertext.size());
  int written = 0;
  if (!ciphertext.empty() && EVP_DecryptUpdate(ctx.get(), plaintext.data(), &written, ciphertext.data(),
                                               static_cast<int>(ciphertext.size())) != 1) {
    return std::nullopt;
  }
  if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kAesGcmTagSize, const_cast<std::uint8_t*>(tag.data())) != 1) {
    return std::nullopt;
  }
  int tail = 0;
  if (EVP_DecryptFinal_ex(ctx.get(), plaintext.data() + written, &tail) != 1) return std::nullopt;
  return plaintext;
}

}  // namespace credentials::crypto
