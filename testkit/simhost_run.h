#pragma once
// simhost's two ways of running a program: directly as its host (streams, parent, user as the
// options say, with the standard streams relayed), or from inside a temporary signed host bundle.

#include "testkit/simhost_options.h"

namespace testkit::simhost {

// Exit status for simhost's own failures, and for an orphaned program whose status cannot be
// known (no process namespaces on this machine).
inline constexpr int kHostFailure = 125;

int runAsHost(const Options& options);
int runInHostBundle(const Options& options);

}  // namespace testkit::simhost
