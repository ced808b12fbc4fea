#pragma once
// How many entries each list of a host update may hold. A host names a few displays, a few
// dozen sessions with a few activity lines and avatars each, and a handful of quota chips and
// sound choices. The bounds sit far above that, so no real update meets them, and low enough
// that an update at every bound still costs the island little memory and time. An update
// beyond one is refused whole with an error line, as any other bad input is.

#include <cstddef>

namespace notchbar {

// Frames and per-display states: no Mac drives more displays than this.
inline constexpr std::size_t kMaxHostDisplays = 64;
// Sessions of one state: each is a row of the expanded list.
inline constexpr std::size_t kMaxHostSessions = 500;
// Activity lines of one session, and avatars of one group chat.
inline constexpr std::size_t kMaxHostSessionLines = 200;
inline constexpr std::size_t kMaxHostGroupAvatars = 200;
// Quota chips and sound choices of one state.
inline constexpr std::size_t kMaxHostQuotaItems = 100;
inline constexpr std::size_t kMaxHostSoundChoices = 200;

}  // namespace notchbar
