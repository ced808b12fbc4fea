#pragma once
// Where this build keeps its programs and assets, and where its checkout is. The paths live in
// one object of their own so that every other test object is the same in every checkout and a
// compiler cache can share it between them.

#include <string>

namespace testkit {

std::string buildBinDir();
std::string sourceDir();

}  // namespace testkit
