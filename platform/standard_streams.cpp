// The one definition of preparing the standard streams. Kept apart from the rest of the host
// streams so that a helper that needs only this (the test kit's host stand-in, started once per
// end-to-end case) is built with this file alone, without loading the platform library.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/host_stream.h"

namespace platform {

void prepareStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened < 0 || opened == fd) continue;
    ::dup2(opened, fd);
    ::close(opened);
  }
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace platform
