#include "testkit/build_paths.h"

namespace testkit {

std::string buildBinDir() { return NATIVE_BIN_DIR; }
std::string sourceDir() { return NATIVE_SOURCE_DIR; }

}  // namespace testkit
