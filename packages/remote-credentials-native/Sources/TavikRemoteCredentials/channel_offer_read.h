#pragma once
// The two readers behind ChannelOffer::fromPayload, as for the packet (channel_packet_read.h):
// the offer in the very form its writer makes, read without building a JSON value, and any
// other text left to the shared reader. Whatever the first takes, the second reads the same.

#include <optional>
#include <string_view>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_records.h"

namespace credentials {

// The offer in a text of the written form; nullopt for any other text, without judging it.
std::optional<ChannelOffer> readWrittenOfferForm(std::string_view text);
// The offer in any JSON spelling of it; nullopt for a malformed one.
std::optional<ChannelOffer> readOfferJson(std::string_view text);

}  // namespace credentials
