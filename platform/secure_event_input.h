#pragma once
// Secure event input: while a program has it on (as a focused password field does), the
// characters of the keys typed are kept out of every record other programs or the system could
// read. Calls nest: each enable needs its own disable.

namespace platform::events {

void enableSecureEventInput();
void disableSecureEventInput();
bool isSecureEventInputEnabled();

}  // namespace platform::events
