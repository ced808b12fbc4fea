#pragma once
// The consentcoach process: an accessory application that attaches the permission guide to
// System Settings, reads the host's "update" and "dismiss" lines from standard input and
// writes its events to standard output.

namespace consentcoach {

// Runs until the application terminates; returns its exit status, 0.
int runConsentcoach(int argc, char** argv);

}  // namespace consentcoach
