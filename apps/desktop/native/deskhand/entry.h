#pragma once
// deskhand's entry: authenticate the caller, pick the mode from the arguments in their fixed
// order, build the run-wide state, answer the Accessibility queries, apply the trust gate, and
// hand over to the mode.

#include <string>
#include <vector>

namespace deskhand {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 2;
inline constexpr int kExitSystemChangeFailed = 3;
inline constexpr int kExitNotAuthenticated = 77;

// Runs the whole program for `argv` (the program path first) and returns its exit status.
// Lines go to standard output.
int runEntry(const std::vector<std::string>& argv);

}  // namespace deskhand
