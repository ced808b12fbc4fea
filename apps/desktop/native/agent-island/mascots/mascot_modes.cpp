#include "apps/desktop/native/agent-island/mascots/mascot_modes.h"

#include <cstdio>

namespace notchbar {

// The mascot views are not drawn by this build yet, so neither mode can produce anything;
// both report that instead of pretending to succeed.
bool runMascotExport(const std::string& directory) {
  std::fprintf(stderr, "notchbar: cannot export mascots to %s: mascot rendering is not available\n",
               directory.c_str());
  return false;
}

bool presentMascotPreview() {
  std::fputs("notchbar: cannot open the mascot preview: mascot rendering is not available\n", stderr);
  return false;
}

}  // namespace notchbar
