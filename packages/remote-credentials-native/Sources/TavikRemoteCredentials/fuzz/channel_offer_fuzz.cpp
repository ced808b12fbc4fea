// Channel offer payloads as a channel reads them: whatever the written-form reader takes, the
// shared reader must read as the very same offer, and every text reads the same through the
// offer's reader as through the shared reader alone.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_offer_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto shared = credentials::readOfferJson(text);
  if (const auto written = credentials::readWrittenOfferForm(text); written && written != shared) std::abort();
  if (credentials::ChannelOffer::fromPayload(credentials::ByteView(data, size)) != shared) std::abort();
  return 0;
}
