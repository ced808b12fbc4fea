#pragma once
// The two readers behind ChannelPacket::fromPayload. The packet's writer always makes one form:
// its members in one order, compact, texts of printable ASCII with only "/" escaped (as "\/").
// The written-form reader takes exactly that text, byte by byte, without building a JSON value
// or copying the body out of it; anything else, valid or not, goes to the shared reader, which
// judges every spelling JSON allows. A text the first reader takes must read as the same packet
// through the second: a packet carries a password, and its meaning may not depend on the path.

#include <optional>
#include <string_view>

#include "packages/remote-credentials-native/Sources/TavikRemoteCredentials/channel_records.h"

namespace credentials {

// The packet in a text of the written form; nullopt for any other text, without judging it.
std::optional<ChannelPacket> readWrittenPacketForm(std::string_view text);
// The packet in any JSON spelling of it; nullopt for a malformed one.
std::optional<ChannelPacket> readPacketJson(std::string_view text);

}  // namespace credentials
