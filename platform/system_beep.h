#pragma once
// The system's alert sound, played at the user's alert volume: what an application does to
// say "not like that" without a message, such as at a refused entry. Nothing to manage: the
// call returns at once and the sound plays out on its own. Main thread only.

namespace platform::sound {

void beep();

}  // namespace platform::sound
