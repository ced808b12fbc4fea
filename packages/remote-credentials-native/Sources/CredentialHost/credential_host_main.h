#pragma once
// keyward's entry: authenticate the caller, take the one storage directory argument, create
// the two role objects, and serve request lines from standard input until it ends; concurrent
// methods run side by side (at most eight, a ninth is refused at once), the rest one at a time
// in arrival order.

#include <string>
#include <vector>

namespace credentials {

// Runs the whole program for `argv` (the program path first); returns its exit status.
int runCredentialHost(const std::vector<std::string>& argv);

}  // namespace credentials
