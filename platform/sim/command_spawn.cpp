// Starts a child with its standard output and standard error on two pipes and reads both as
// they fill: reading one to its end before the other would leave a child that fills the
// other pipe blocked for ever.

#include "platform/sim/command_spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/sim/unique_descriptor.h"

extern char** environ;

namespace platform::sim {
namespace {

using Descriptor = UniqueDescriptor;

struct Pipe {
  Descriptor read;
  Descriptor write;
};

std::optional<Pipe> makePipe() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  return Pipe{Descriptor(fds[0]), Descriptor(fds[1])};
}

CommandLaunchError launchError(const std::string& path, int error) {
  return CommandLaunchError{"The file \"" + path + "\" could not be started: " + std::strerror(error)};
}

class FileActions {
 public:
  FileActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_{};
};

// Reads both descriptors until each has ended.
void collect(Descriptor& out, Descriptor& err, std::string& outText, std::string& errText) {
  std::array<char, 16384> buffer{};
  while (out.get() >= 0 || err.get() >= 0) {
    std::array<pollfd, 2> fds{pollfd{out.get(), POLLIN, 0}, pollfd{err.get(), POLLIN, 0}};
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    const std::array<std::pair<Descriptor*, std::string*>, 2> streams{std::pair{&out, &outText},
                                                                      std::pair{&err, &errText}};
    for (std::size_t i = 0; i < streams.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
      if (n > 0) {
        streams[i].second->append(buffer.data(), static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        streams[i].first->close();
      }
    }
  }
}

}  // namespace

std::variant<CommandOutput, CommandLaunchError> spawnCommand(const std::string& path,
                                                             const std::vector<std::string>& arguments) {
  auto out = makePipe();
  auto err = makePipe();
  if (!out || !err) return launchError(path, errno);

  FileActions actions;
  ::posix_spawn_file_actions_adddup2(actions.get(), out->write.get(), STDOUT_FILENO);
  ::posix_spawn_file_actions_adddup2(actions.get(), err->write.get(), STDERR_FILENO);

  std::vector<std::string> argvStrings;
  argvStrings.reserve(arguments.size() + 1);
  argvStrings.push_back(path);
  argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& s : argvStrings) argv.push_back(s.data());
  argv.push_back(nullptr);

  pid_t pid = -1;
  const int spawnError = ::posix_spawn(&pid, path.c_str(), actions.get(), nullptr, argv.data(), environ);
  // The child holds its own copies; ours must go so that each pipe ends with the child.
  out->write.close();
  err->write.close();
  if (spawnError != 0) return launchError(path, spawnError);

  CommandOutput result;
  collect(out->read, err->read, result.standardOutput, result.standardError);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return launchError(path, errno);
  }
  if (WIFSIGNALED(status)) {
    result.endedBySignal = true;
    result.terminationStatus = WTERMSIG(status);
  } else {
    result.terminationStatus = WEXITSTATUS(status);
  }
  return result;
}

}  // namespace platform::sim
