// stream_report <file>: writes to <file>, as one JSON object, what this process sees of its
// standard streams, its parent and its user. The simhost tests start it to see what simhost
// made.

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/json.h"

namespace {

base::Json describe(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return {{"kind", "closed"}};
  if (S_ISFIFO(info.st_mode)) return {{"kind", "pipe"}};
  if (S_ISCHR(info.st_mode)) return {{"kind", "device"}};
  if (!S_ISSOCK(info.st_mode)) return {{"kind", "other"}};
  struct ucred peer {};
  socklen_t length = sizeof(peer);
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return {{"kind", "socket"}};
  return {{"kind", "socket"}, {"peerPid", peer.pid}, {"peerUid", peer.uid}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::error_code ec;
  const pid_t parent = ::getppid();
  const auto parentExe = std::filesystem::read_symlink("/proc/" + std::to_string(parent) + "/exe", ec);
  base::Json report{{"stdin", describe(0)},  {"stdout", describe(1)},   {"stderr", describe(2)},
                    {"parent", parent},      {"euid", ::geteuid()},     {"parentExe", ec ? "" : parentExe.string()},
                    {"control", std::getenv("SIMDESK_CONTROL_FD") ? std::getenv("SIMDESK_CONTROL_FD") : ""}};
  std::ofstream(argv[1]) << report.dump() << "\n";
  return 0;
}
