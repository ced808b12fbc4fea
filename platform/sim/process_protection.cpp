// The system's own process controls: a process that is not dumpable writes no core dump, and
// only a privileged process may attach to it or open its memory; the core size limit of zero
// keeps children and a later change of the flag from dumping either.

#include "platform/process_protection.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace platform {

bool protectProcessMemory() {
  const rlimit none{0, 0};
  const bool noCore = ::setrlimit(RLIMIT_CORE, &none) == 0;
  const bool notDumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
  return noCore && notDumpable;
}

}  // namespace platform
