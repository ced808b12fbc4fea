// Channel packet bodies as the host opens them: the same bytes decoded as every record. A
// record that decodes encodes to bytes that decode to the same record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/packet_bodies.h"

namespace {

template <class Body>
void roundTrip(credentials::ByteView bytes) {
  const auto decoded = credentials::decodeBody<Body>(bytes);
  if (!decoded) return;
  const auto encoded = credentials::encodeBody(*decoded);
  // Text that is not UTF-8 cannot come out of the strict reader, so encoding cannot fail.
  if (!encoded) std::abort();
  const auto again = credentials::decodeBody<Body>(credentials::ByteView(encoded->data(), encoded->size()));
  if (!again || !(*again == *decoded)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const credentials::ByteView bytes(data, size);
  roundTrip<credentials::CredentialAccount>(bytes);
  roundTrip<credentials::AuthenticationAttempt>(bytes);
  roundTrip<credentials::AuthenticationResult>(bytes);
  roundTrip<credentials::AttemptQuery>(bytes);
  roundTrip<credentials::CredentialDesktopRequest>(bytes);
  roundTrip<credentials::CredentialDesktopResponse>(bytes);
  return 0;
}
